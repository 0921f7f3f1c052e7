// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Program.h"

#include <algorithm>

#include <QLineEdit>
#include <QProcess>

// Drives the settings window (Form2) and the colour window (Form1) in process, through a Program
// object that each of these tests builds for itself. Form1 and Form2 are globals, used here only
// while a Program is alive. A test shows the settings and then applies them, either with
// clickPanel(), which leaves the timer running, or with applyWithTimerParked(), after which it
// makes ticks by calling Timer1Timer() itself. Tests about ending the program pass their clicks to
// run() and look at the close counters afterwards. Two tests need no Program: one checks a title
// function, the other starts the real binary.
class tst_Windows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsWithTheSettingsWindow();
    void tabCyclesThroughTheFields();
    void applyHandsOverTheInterval_data();
    void applyHandsOverTheInterval();
    void applyKeepsTheFocusedFieldAsItStands();
    void firstTickComesOneIntervalLater();
    void ticksReadTheFieldsLiveAndShowTheColour();
    void leftClickEndsTheProgram();
    void otherClicksDoNothing_data();
    void otherClicksDoNothing();
    void closingEitherWindowEndsTheProgram_data();
    void closingEitherWindowEndsTheProgram();
    void titleFor_data();
    void titleFor();
    void noDisplayIsOneLineAndExitCode1();
};

void tst_Windows::startsWithTheSettingsWindow()
{
    Program p;
    QCOMPARE(p.app().MainForm(), Form2);
    // The program's own picture in each size it comes in; the form library's default font.
    QList<QSize> iconSizes = QApplication::windowIcon().availableSizes();
    // Sorted by width so that the comparison does not depend on the order in which the icon lists
    // its sizes.
    std::sort(
        iconSizes.begin(), iconSizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    QCOMPARE(iconSizes, (QList<QSize> { { 32, 32 }, { 48, 48 } }));
    QCOMPARE(QApplication::font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(QApplication::font().pointSize(), 8);
    QVERIFY(!Form1->isVisible());
    QVERIFY(!Form1->ui->Timer1->Enabled());
    QCOMPARE(Form1->ui->Timer1->Interval(), 10u);
    QCOMPARE(Form1->Color(), vcl::clBlack);
    QCOMPARE(Form1->rotWert + Form1->gruenWert + Form1->blauWert, 0);
    QVERIFY(!Form1->rotRueckw && !Form1->gruenRueckw && !Form1->blauRueckw);

    QVERIFY(p.showSettings());
    QCOMPARE(Form2->windowTitle(), QStringLiteral("Einstellungen"));
    QCOMPARE(Form2->size(), QSize(218, 162));
    QCOMPARE(QPoint(Form2->Left(), Form2->Top()), QPoint(179, 241));
    QCOMPARE(Form2->Color(), vcl::clMedGray);
    QCOMPARE(p.settings().Panel1->Caption(), QStringLiteral("übernehmen"));
    QCOMPARE(p.settings().Label6->text(), QStringLiteral("Rückw"));

    // In this order the fields hold the rising and falling step of red, green and blue, then the
    // timer interval.
    const QList<vcl::TSpinEdit *> fields { p.settings().SpinEdit1, p.settings().SpinEdit2,
        p.settings().SpinEdit3, p.settings().SpinEdit4, p.settings().SpinEdit5,
        p.settings().SpinEdit6, p.settings().SpinEdit7 };
    QStringList texts;
    for (vcl::TSpinEdit *f : fields)
        texts << f->Text();
    QCOMPARE(texts, QString::fromLatin1("1 2 4 3 2 5 10").split(QLatin1Char(' ')));
    QCOMPARE(QApplication::focusWidget(), p.settings().SpinEdit1);
    // The whole text is selected when the field gets the focus, so typing replaces the old number
    // instead of adding to it.
    QCOMPARE(p.settings().SpinEdit1->selectedText(), QStringLiteral("1"));

    // Every caption fits the size its label was designed with.
    for (QLabel *label : Form2->findChildren<QLabel *>())
        QVERIFY2(label->sizeHint().width() <= label->width() + 2, qPrintable(label->text()));
}

void tst_Windows::tabCyclesThroughTheFields()
{
    Program p;
    QVERIFY(p.showSettings());
    // The focus starts on SpinEdit1, so the first Tab leads to SpinEdit2 and the seventh has to
    // wrap round to SpinEdit1.
    const QList<vcl::TSpinEdit *> order { p.settings().SpinEdit2, p.settings().SpinEdit3,
        p.settings().SpinEdit4, p.settings().SpinEdit5, p.settings().SpinEdit6,
        p.settings().SpinEdit7, p.settings().SpinEdit1 };
    for (vcl::TSpinEdit *next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // Backwards from SpinEdit1 the cycle wraps the other way, to the last field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), p.settings().SpinEdit7);
}

void tst_Windows::applyHandsOverTheInterval_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("interval");
    QTest::newRow("one second") << "1000" << 1000u;
    QTest::newRow("emptied field reads its minimum") << "" << 1u;
    QTest::newRow("zero, kept while focused") << "0" << 0u;
    QTest::newRow("above the maximum, kept while focused") << "2000" << 2000u;
    // The interval is unsigned: -1 keeps its 32 bits and becomes 4294967295.
    QTest::newRow("minus one is the longest interval") << "-1" << 4294967295u;
    // A leading $ marks hexadecimal. This value has only the top bit set, so it shows that the
    // sign bit gets through to the interval unchanged.
    QTest::newRow("hex bit pattern") << "$80000000" << 2147483648u;
}

void tst_Windows::applyHandsOverTheInterval()
{
    QFETCH(QString, text);
    QFETCH(uint, interval);
    Program p;
    QVERIFY(p.showSettings());
    // The field must hold the focus when the panel is clicked. Leaving it would pull the text into
    // its bounds, and the rows with 0 and 2000 would no longer test what they say.
    p.settings().SpinEdit7->setFocus(Qt::TabFocusReason);
    p.settings().SpinEdit7->setText(text);

    Program::clickPanel();
    QCOMPARE(Form1->ui->Timer1->Interval(), interval);
    QVERIFY(Form1->ui->Timer1->Enabled());
    QVERIFY(!Form2->isVisible());
    QVERIFY(Form1->isVisible());
    QCOMPARE(p.settings().SpinEdit7->Text(), text); // no exit check ran
    QCOMPARE(Form1->Color(), vcl::clBlack);
}

void tst_Windows::applyKeepsTheFocusedFieldAsItStands()
{
    Program p;
    QVERIFY(p.showSettings());
    // A field left by Tab is pulled into its bounds ...
    p.settings().SpinEdit3->setFocus(Qt::TabFocusReason);
    // Focus by Tab has selected the old 4, so the field now reads 9, above its upper bound of 5.
    QTest::keyClicks(p.settings().SpinEdit3, QStringLiteral("9"));
    QTest::keyClick(p.settings().SpinEdit3, Qt::Key_Tab);
    QCOMPARE(p.settings().SpinEdit3->Text(), QStringLiteral("5"));
    // ... the focused one is not, since the panel takes no focus.
    p.settings().SpinEdit1->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(p.settings().SpinEdit1, QStringLiteral("9"));
    Program::applyWithTimerParked();
    QCOMPARE(p.settings().SpinEdit1->Text(), QStringLiteral("9"));

    // The timer is parked, so this is the first and only tick. It starts from black, which makes
    // the colour equal to the three rising steps.
    Form1->Timer1Timer();
    QCOMPARE(Form1->Color(), 0x020509); // red 9, green 5, blue 2
}

void tst_Windows::firstTickComesOneIntervalLater()
{
    Program p;
    QVERIFY(p.showSettings());
    // 400 ms leaves a wide margin over the 150 ms wait below, during which no tick may have come.
    p.settings().SpinEdit7->setText(QStringLiteral("400"));
    Program::clickPanel();
    QTest::qWait(150);
    QCOMPARE(Form1->Color(), vcl::clBlack);
    QCOMPARE(Form1->rotWert, 0);

    QTRY_VERIFY_WITH_TIMEOUT(Form1->rotWert > 0, 10000);
    // Red rises by 1 per tick with the default steps: its level counts the ticks.
    cycle::Cycle expected({ 1, 2, 4, 3, 2, 5 });
    // On a slow machine more than one tick may have passed before the check, so the expected
    // colour is replayed for as many ticks as red shows rather than fixed to the first one.
    for (int i = 0; i < Form1->rotWert; ++i)
        expected.tick();
    QCOMPARE(Form1->Color(), expected.colour());
}

void tst_Windows::ticksReadTheFieldsLiveAndShowTheColour()
{
    Program p;
    QVERIFY(p.showSettings());
    Program::applyWithTimerParked();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));

    // Three channels change, the window's palette once: what Qt paints is the colour after blue.
    struct PaletteChanges : QObject
    {
        int count = 0;
        // Counts palette changes on their way to the window. Returning false passes each event on,
        // so the window still reacts to it.
        bool eventFilter(QObject *, QEvent *event) override
        {
            count += event->type() == QEvent::PaletteChange;
            return false;
        }
    } paletteChanges;
    // Installed only after the settings were applied, so that palette changes from showing the
    // window are not counted.
    Form1->installEventFilter(&paletteChanges);
    Form1->Timer1Timer();
    QCOMPARE(Form1->Color(), 0x020401);
    QCOMPARE(paletteChanges.count, 1);
    p.settings().SpinEdit1->setText(QStringLiteral("x10")); // 16
    p.settings().SpinEdit3->setText(QStringLiteral("abc")); // reads as 0
    Form1->Timer1Timer();
    // The second tick uses the new texts: red 1 + 16 = 17 = $11, green 4 + 0 = 4, blue 2 + 2 = 4.
    // Steps copied at apply time would have given red 2 and green 8.
    QCOMPARE(Form1->Color(), 0x040411);
    QCOMPARE(paletteChanges.count, 2);

    // Looks at a rendered pixel as well, since the Color property alone does not prove what is
    // painted.
    const QImage shown = Form1->grab().toImage();
    QCOMPARE(
        shown.pixelColor(shown.width() / 2, shown.height() / 2), vcl::toQColor(Form1->Color()));
}

void tst_Windows::leftClickEndsTheProgram()
{
    Program p;
    // The panel click has to come first: Form1 is hidden until the settings are applied.
    p.run([] {
        Program::clickPanel();
        QTest::mouseClick(Form1, Qt::LeftButton, {}, QPoint(10, 10));
    });
    QVERIFY(p.app().Terminated());
    QCOMPARE(p.form1Closes, 1);
    QCOMPARE(p.form2Closes, 2); // once from Form1's close handler, once from the click
    QVERIFY(!Form1->isVisible());
    QVERIFY(!Form2->isVisible());
}

void tst_Windows::otherClicksDoNothing_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("releaseOutside");
    QTest::newRow("right click") << int(Qt::RightButton) << false;
    QTest::newRow("middle click") << int(Qt::MiddleButton) << false;
    QTest::newRow("left press released outside") << int(Qt::LeftButton) << true;
}

void tst_Windows::otherClicksDoNothing()
{
    QFETCH(int, button);
    QFETCH(bool, releaseOutside);
    Program p;
    QVERIFY(p.showSettings());
    Program::applyWithTimerParked();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));

    const auto b = static_cast<Qt::MouseButton>(button);
    QTest::mousePress(Form1, b, {}, QPoint(10, 10));
    // Press and release are sent separately so that the release can fall at (-5, -5), outside the
    // window. A left press that ends there must not count as a click.
    QTest::mouseRelease(Form1, b, {}, releaseOutside ? QPoint(-5, -5) : QPoint(10, 10));
    // Gives anything the click may have queued a chance to run before the checks that nothing
    // happened.
    QCoreApplication::processEvents();
    QVERIFY(!p.app().Terminated());
    QVERIFY(Form1->isVisible());
    QCOMPARE(p.form1Closes + p.form2Closes, 0);
}

void tst_Windows::closingEitherWindowEndsTheProgram_data()
{
    QTest::addColumn<bool>("afterApply");
    QTest::newRow("settings, before apply") << false;
    QTest::newRow("display, after apply") << true;
}

void tst_Windows::closingEitherWindowEndsTheProgram()
{
    QFETCH(bool, afterApply);
    Program p;
    p.run([afterApply] {
        if (afterApply)
            Program::clickPanel();
        // QWidget::close() takes the road of a close request from the desktop.
        (afterApply ? static_cast<QWidget *>(Form1) : Form2)->close();
    });
    QVERIFY(p.app().Terminated());
    QCOMPARE(p.form1Closes, afterApply ? 1 : 0);
    // One close of Form2 in both cases: directly before apply, and through Form1's close handler
    // after it.
    QCOMPARE(p.form2Closes, 1);
    QCOMPARE(Form1->isVisible(), false);
    QCOMPARE(Form2->isVisible(), !afterApply); // closing the main form does not hide it
}

// The rows fix the order of the rules: directories are dropped, the name is cut at its first full
// stop, and what is left keeps its first letter and has the others lowered. FARBO2.tar.gz becomes
// FARBO2 and then Farbo2; .hidden has nothing before its full stop and gives an empty title.
void tst_Windows::titleFor_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("installed") << "/usr/bin/farbo2"
                               << "farbo2";
    QTest::newRow("first letter kept, rest lowered") << "/opt/Farbo_2.EXE"
                                                     << "Farbo_2";
    QTest::newRow("cut at the first full stop") << "/x/FARBO2.tar.gz"
                                                << "Farbo2";
    QTest::newRow("umlaut lowered") << "GRÜN"
                                    << "Grün";
    QTest::newRow("dot first") << "/x/.hidden"
                               << "";
}

void tst_Windows::titleFor()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(vcl::TApplication::titleFor(path), title);
}

void tst_Windows::noDisplayIsOneLineAndExitCode1()
{
    QProcess farbo2;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With both display variables gone and the xcb platform forced, the child finds no display
    // even when the tests run on a desktop.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    farbo2.setProcessEnvironment(env);
    farbo2.start(QStringLiteral(FARBO2_BIN), {});
    QVERIFY(farbo2.waitForFinished(20000));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(farbo2.exitStatus(), QProcess::NormalExit);
    QCOMPARE(farbo2.exitCode(), 1);
    const QByteArray err = farbo2.readAllStandardError();
    // Exactly one newline: further messages on stderr would fail the test too.
    QCOMPARE(err.count('\n'), 1);
    QVERIFY2(err.startsWith("farbo2: cannot open a window:"), err.constData());
}

// This main creates no application object, because the tests get theirs along with Program and Qt
// allows just one at a time.
QTEST_APPLESS_MAIN(tst_Windows)
#include "tst_windows.moc"
