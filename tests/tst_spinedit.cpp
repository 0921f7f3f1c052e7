// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#define QTEST_QPA_MOUSE_HANDLING // mouse events go through the window, as a real click does
#include "Person.h"
#include "vcl/TPanel.h"
#include "vcl/TSpinEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <memory>

using namespace Qt::StringLiterals;
using vcl::TPanel;
using vcl::TSpinEdit;

// A window like the settings window, cut down: two step fields (0..5), an interval field
// (1..1000) and a panel, in that focus order.
class tst_SpinEdit : public QObject
{
    Q_OBJECT

public:
    // How a test leaves the first field. The first four move the focus to another field of the
    // same window and run the exit check; the last four do not, either because the focus leaves
    // the window or because it never moves.
    enum class Leave {
        Tab,
        Backtab,
        ClickOtherField,
        PressOtherFieldsButton,
        HideWindow,
        OtherWindowsField,
        OtherWindowNoField,
        ClickPanel
    };
    Q_ENUM(Leave)
    enum class Arrive { Tab, Backtab, ClickIntoText, ClickOnBorder, PressOwnButton };
    Q_ENUM(Arrive)

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void firstActivationSelectsTheFocusedField();
    void readingValue_data();
    void readingValue();
    void settingValue_data();
    void settingValue();
    void typedKey_data();
    void typedKey();
    void inputMethodCommit_data();
    void inputMethodCommit();
    void controlKeysWorkAsUsual();
    void paste_data();
    void paste();
    void pasteOfOneMebibyte();
    void contextMenuPaste();
    void step_data();
    void step();
    void holdingAButtonRepeats();
    void exitCheck_data();
    void exitCheck();
    void selectionOnArrival_data();
    void selectionOnArrival();
    void returningToTheWindowKeepsSelectionAndText();
    void tabOrderWrapsAndSkipsThePanel();
    void look_data();
    void look();

private:
    // Keys go to the window, not to a field, so the focus decides who receives them. A test must
    // therefore put the focus in place first.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        person::key(m_window->windowHandle(), k, modifiers);
    }
    void type(const QString &text) { person::type(m_window->windowHandle(), text); }
    void pasteText(const QString &text) { person::paste(m_window->windowHandle(), text); }
    void focusOtherWindow(bool withField);

    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<QWidget> m_otherWindow;
    // The fields and the panel are owned by m_window as their parent and are valid from init until
    // cleanup.
    TSpinEdit *m_first = nullptr;
    TSpinEdit *m_second = nullptr;
    TSpinEdit *m_interval = nullptr;
    TPanel *m_panel = nullptr;
};

void tst_SpinEdit::initTestCase()
{
    // The decimal separator a field accepts follows the default locale, so the tests must not
    // depend on the machine's own.
    QLocale::setDefault(QLocale::c());
    QVERIFY2(person::haveClipboard(), "this platform keeps no clipboard, so nothing can be pasted");
}

// Runs before each test. The order of creation sets the tab order: first, second, interval.
// Waiting for activation matters because the focus, and the selection it brings, only arrive once
// the window is active.
void tst_SpinEdit::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->setWindowTitle(u"tst_spinedit"_s);
    m_window->resize(220, 160);
    const auto makeField = [this](int min, int max, int value, QRect geometry) {
        auto *field = new TSpinEdit(m_window.get());
        // The bounds come before the value, because setValue pulls its argument into the current
        // range: with a maximum of 5, a 6 becomes 5.
        field->setMinValue(min);
        field->setMaxValue(max);
        field->setValue(value);
        field->setColor(vcl::clSilver);
        field->setCtl3D(false);
        field->setGeometry(geometry);
        return field;
    };
    m_first = makeField(0, 5, 1, { 112, 24, 41, 22 });
    m_second = makeField(0, 5, 2, { 160, 24, 41, 22 });
    m_interval = makeField(1, 1000, 10, { 112, 96, 89, 22 });
    m_panel = new TPanel(m_window.get());
    m_panel->setCaption(u"übernehmen"_s);
    m_panel->setGeometry(8, 128, 105, 25);
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void tst_SpinEdit::cleanup()
{
    m_otherWindow.reset();
    m_window.reset();
    // typedKey may have left the German locale behind, also when it failed half way.
    QLocale::setDefault(QLocale::c());
}

// Makes a second window the active one, with or without a field to take the focus. A failed check
// in here returns to the caller only, which then carries on.
void tst_SpinEdit::focusOtherWindow(bool withField)
{
    m_otherWindow = std::make_unique<QWidget>();
    m_otherWindow->setWindowTitle(u"other window"_s);
    m_otherWindow->setGeometry(400, 400, 120, 30);
    auto *field = withField ? new QLineEdit(m_otherWindow.get()) : nullptr;
    m_otherWindow->show();
    m_otherWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_otherWindow.get()));
    QCOMPARE(QApplication::focusWidget(), field);
}

void tst_SpinEdit::firstActivationSelectsTheFocusedField()
{
    QVERIFY(m_first->hasFocus());
    QCOMPARE(m_first->selectedText(), u"1"_s);
    QCOMPARE(m_second->Text(), u"2"_s);
    QCOMPARE(m_interval->Text(), u"10"_s);
}

void tst_SpinEdit::readingValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("in range") << u"500"_s << 500;
    QTest::newRow("above the maximum is not pulled in") << u"2000"_s << 2000;
    QTest::newRow("below the minimum is not pulled in") << u"-3"_s << -3;
    QTest::newRow("hex") << u"$10"_s << 16;
    QTest::newRow("no integer reads the minimum") << u"1.5"_s << 1;
    QTest::newRow("empty reads the minimum") << QString() << 1;
}

// setText takes the text as it is; only reading converts it. 2000 stays 2000 although the maximum
// is 1000, $10 is read as hexadecimal 16, and 1.5 is no integer, so the minimum 1 is returned.
void tst_SpinEdit::readingValue()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    m_interval->setText(text);
    QCOMPARE(m_interval->Text(), text);
    QCOMPARE(m_interval->Value(), expected);
    QCOMPARE(m_interval->property("Value").toInt(), expected);
}

void tst_SpinEdit::settingValue_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("in range") << 3 << u"3"_s;
    QTest::newRow("the maximum") << 5 << u"5"_s;
    QTest::newRow("above the maximum") << 6 << u"5"_s;
    QTest::newRow("below the minimum") << -1 << u"0"_s;
    QTest::newRow("int min") << INT_MIN << u"0"_s;
    QTest::newRow("int max") << INT_MAX << u"5"_s;
}

void tst_SpinEdit::settingValue()
{
    QFETCH(int, value);
    QFETCH(QString, expected);
    m_second->setValue(value);
    QCOMPARE(m_second->Text(), expected);
    // Through the property system, as the form loader sets it.
    m_second->setText(u"x"_s);
    // The text x reads as the minimum 0, so the rows that expect 0 also show that setting a value
    // equal to the one read still rewrites the text.
    QVERIFY(m_second->setProperty("Value", value));
    QCOMPARE(m_second->Text(), expected);
}

void tst_SpinEdit::typedKey_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    const QString c = u"C"_s;
    const QString de = u"de_DE"_s;
    QTest::newRow("digit") << c << int(Qt::Key_7) << u"7"_s << true;
    QTest::newRow("zero") << c << int(Qt::Key_0) << u"0"_s << true;
    QTest::newRow("plus") << c << int(Qt::Key_Plus) << u"+"_s << true;
    QTest::newRow("minus") << c << int(Qt::Key_Minus) << u"-"_s << true;
    QTest::newRow("point in C locale") << c << int(Qt::Key_Period) << u"."_s << true;
    QTest::newRow("comma in C locale") << c << int(Qt::Key_Comma) << u","_s << false;
    QTest::newRow("comma in German locale") << de << int(Qt::Key_Comma) << u","_s << true;
    QTest::newRow("point in German locale") << de << int(Qt::Key_Period) << u"."_s << false;
    QTest::newRow("small letter") << c << int(Qt::Key_A) << u"a"_s << false;
    QTest::newRow("capital letter") << c << int(Qt::Key_X) << u"X"_s << false;
    QTest::newRow("dollar") << c << int(Qt::Key_Dollar) << u"$"_s << false;
    QTest::newRow("space") << c << int(Qt::Key_Space) << u" "_s << false;
    QTest::newRow("asterisk") << c << int(Qt::Key_Asterisk) << u"*"_s << false;
    // Unicode counts this and the next one as decimal digits, and QChar::isDigit would accept
    // them; the field takes ASCII digits only.
    QTest::newRow("arabic-indic digit") << c << int(Qt::Key_unknown) << u"\u0663"_s << false;
    QTest::newRow("fullwidth digit") << c << int(Qt::Key_unknown) << u"\uFF13"_s << false;
    QTest::newRow("zero-width joiner") << c << int(Qt::Key_unknown) << u"\u200D"_s << false;
    // Return and Enter arrive with a carriage return as their text, which must not get into the
    // field, and returnPressed must stay silent.
    QTest::newRow("Return") << c << int(Qt::Key_Return) << u"\r"_s << false;
    QTest::newRow("Enter on the keypad") << c << int(Qt::Key_Enter) << u"\r"_s << false;
}

void tst_SpinEdit::typedKey()
{
    QFETCH(QString, locale);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    // The field was built in init under the C locale, so the German rows pass only if the
    // separator is looked up when the key arrives.
    QLocale::setDefault(QLocale(locale));

    QSignalSpy returnPressed(m_first, &QLineEdit::returnPressed);
    m_first->setText(u"12"_s);
    // With the cursor between 1 and 2, an accepted 7 gives 172 and cursor 2; a refused key must
    // leave both the text and the cursor as they were.
    m_first->setCursorPosition(1);
    QTest::sendKeyEvent(QTest::Click, m_window->windowHandle(), Qt::Key(key), text, Qt::NoModifier);
    QCOMPARE(m_first->Text(), accepted ? u"1"_s + text + u"2"_s : u"12"_s);
    QCOMPARE(m_first->cursorPosition(), accepted ? 1 + text.size() : 1);
    QCOMPARE(returnPressed.size(), 0);
}

void tst_SpinEdit::inputMethodCommit_data()
{
    QTest::addColumn<QString>("commit");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("digits") << u"42"_s << true;
    QTest::newRow("sign and digit") << u"-4"_s << true;
    QTest::newRow("letter") << u"a"_s << false;
    // A commit is taken or refused as a whole: 4a leaves 12 unchanged and does not let the 4
    // through.
    QTest::newRow("digit and letter") << u"4a"_s << false;
    QTest::newRow("fullwidth digit") << u"\uFF14"_s << false;
}

void tst_SpinEdit::inputMethodCommit()
{
    QFETCH(QString, commit);
    QFETCH(bool, accepted);
    m_first->setText(u"12"_s);
    m_first->setCursorPosition(1);
    QInputMethodEvent event;
    event.setCommitString(commit);
    // Sent straight to the field, since an input method delivers finished text without a key
    // press, past any filter that only watches keys.
    QApplication::sendEvent(m_first, &event);
    QCOMPARE(m_first->Text(), accepted ? u"1"_s + commit + u"2"_s : u"12"_s);
}

void tst_SpinEdit::controlKeysWorkAsUsual()
{
    // The text is selected on arrival, so typing replaces it.
    type(u"+-42"_s);
    QCOMPARE(m_first->Text(), u"+-42"_s);
    key(Qt::Key_Backspace);
    QCOMPARE(m_first->Text(), u"+-4"_s);
    key(Qt::Key_Home);
    key(Qt::Key_Delete);
    QCOMPARE(m_first->Text(), u"-4"_s);
    key(Qt::Key_Right);
    key(Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(m_first->selectedText(), u"4"_s);
    // Shortcuts must pass the filter that refuses typed letters: Ctrl+X cuts although a plain X is
    // rejected. Undo then brings back the cut 4.
    key(Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(m_first->Text(), u"-"_s);
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_first->Text(), u"-4"_s);
    key(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(m_first->selectedText(), u"-4"_s);
}

void tst_SpinEdit::paste_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("value");

    // Pasting is not filtered the way typing is: abc lands in the field and reads as the minimum
    // 0. Spaces before a number are skipped, so two spaces and $1F read as 31, but one space after
    // it makes the text no integer.
    QTest::newRow("letters") << u"abc"_s << 0;
    QTest::newRow("digits") << u"4"_s << 4;
    QTest::newRow("above the maximum") << u"77"_s << 77;
    QTest::newRow("leading spaces and hex") << u"  $1F"_s << 31;
    QTest::newRow("trailing space") << u"3 "_s << 0;
    QTest::newRow("tab and line feed") << u"\t3\n"_s << 0;
    QTest::newRow("non-ASCII digit") << u"\u0663"_s << 0;
}

void tst_SpinEdit::paste()
{
    QFETCH(QString, pasted);
    QFETCH(int, value);
    QVERIFY(m_first->hasSelectedText());
    pasteText(pasted);
    // QLineEdit shows a line feed as a space but keeps it in its text.
    QCOMPARE(m_first->Text(), pasted);
    QCOMPARE(m_first->Value(), value);
}

// 1,048,576 nines do not fit an int, so the field reads as its minimum 0 and stepping up gives 1.
// The repaint calls are there because they paint at once, which puts the drawing inside the
// measured span.
void tst_SpinEdit::pasteOfOneMebibyte()
{
    const QString huge(1 << 20, u'9');
    QElapsedTimer clock;
    clock.start();
    pasteText(huge);
    m_window->repaint();
    const qint64 pasteMs = clock.restart();
    QCOMPARE(m_first->Text().size(), huge.size());
    QCOMPARE(m_first->Value(), 0);
    key(Qt::Key_Up);
    m_window->repaint();
    const qint64 stepMs = clock.restart();
    QCOMPARE(m_first->Text(), u"1"_s);
    m_first->setText(huge);
    key(Qt::Key_Tab);
    const qint64 exitMs = clock.elapsed();
    QCOMPARE(m_first->Text().size(), huge.size()); // it reads as the minimum, which is in range
    qInfo(
        "1 MiB paste and repaint: %lld ms; step from it: %lld ms; set text and exit check: %lld ms",
        pasteMs, stepMs, exitMs);
    // About a second on an idle machine (Qt lays the whole line out); the bound only catches a
    // hang.
    QVERIFY2(pasteMs < 30'000, "pasting 1 MiB took longer than thirty seconds");
}

void tst_SpinEdit::contextMenuPaste()
{
    QGuiApplication::clipboard()->setText(u"ab"_s);
    m_first->setText(u"12"_s);
    m_first->setSelection(1, 1);
    // The menu opens without blocking, so the test can pick it up as the active popup;
    // qobject_cast gives null if nothing or something else popped up.
    QTest::mouseClick(m_first, Qt::RightButton);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    const QList<QAction *> actions = menu->actions();
    // The text is matched by its beginning because a shortcut may follow it, and in English, so no
    // translation may be loaded.
    const auto paste = std::find_if(actions.cbegin(), actions.cend(), [](const QAction *a) {
        return a->text().startsWith(u"&Paste"_s); // Qt 6.4 gives the actions no object names
    });
    QVERIFY(paste != actions.cend() && (*paste)->isEnabled());
    (*paste)->trigger();
    // Triggering an action from code does not close the menu, so it is closed here to send the
    // focus back to the field.
    menu->close();
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(m_first->Text(), u"1ab"_s);
    // The focus coming back from the menu is no arrival: nothing gets selected.
    QVERIFY(m_first->hasFocus());
    QCOMPARE(m_first->selectedText(), QString());
    QCOMPARE(m_first->cursorPosition(), 3);
}

void tst_SpinEdit::step_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("expected");

    struct Case
    {
        const char *name;
        int min;
        int max;
        QString text;
        bool up;
        QString expected;
    };
    // The outcome is the value read, plus or minus 1, pulled into the range: 300 goes to 5 in
    // either direction, and $A becomes 11 in decimal. Text that is no integer starts from the
    // minimum, so abc with a minimum of 1 steps up to 2. At INT_MAX and INT_MIN the step must not
    // overflow.
    const Case cases[] = {
        { "in range, up", 0, 5, u"3"_s, true, u"4"_s },
        { "in range, down", 0, 5, u"3"_s, false, u"2"_s },
        { "at the maximum, up", 0, 5, u"5"_s, true, u"5"_s },
        { "at the minimum, down", 0, 5, u"0"_s, false, u"0"_s },
        { "above the maximum, up", 0, 5, u"300"_s, true, u"5"_s },
        { "above the maximum, down", 0, 5, u"300"_s, false, u"5"_s },
        { "below the minimum, up", 0, 5, u"-7"_s, true, u"0"_s },
        { "below the minimum, down", 0, 5, u"-7"_s, false, u"0"_s },
        { "hex, up", 1, 1000, u"$A"_s, true, u"11"_s },
        { "no integer steps from the minimum, up", 1, 1000, u"abc"_s, true, u"2"_s },
        { "no integer steps from the minimum, down", 1, 1000, u"1.5"_s, false, u"1"_s },
        { "empty, up", 0, 5, QString(), true, u"1"_s },
        { "int max, up, no wrap", 0, INT_MAX, u"2147483647"_s, true, u"2147483647"_s },
        { "int min, down, no wrap", INT_MIN, 0, u"-2147483648"_s, false, u"-2147483648"_s },
    };
    for (const bool byButton : { false, true }) {
        for (const Case &c : cases) {
            QTest::addRow("%s, by %s", c.name, byButton ? "button" : "key")
                << byButton << c.min << c.max << c.text << c.up << c.expected;
        }
    }
}

void tst_SpinEdit::step()
{
    QFETCH(bool, byButton);
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(QString, text);
    QFETCH(bool, up);
    QFETCH(QString, expected);

    m_second->setMinValue(minValue);
    m_second->setMaxValue(maxValue);
    m_second->setText(text);
    if (byButton) {
        // The focus stays in another field until the press.
        QVERIFY(m_first->hasFocus());
        // The click has to do both jobs, moving the focus to the second field and stepping it.
        QTest::mouseClick(up ? m_second->upButton() : m_second->downButton(), Qt::LeftButton);
    } else {
        key(Qt::Key_Tab);
        QVERIFY(m_second->hasFocus());
        key(up ? Qt::Key_Up : Qt::Key_Down);
    }
    QCOMPARE(m_second->Text(), expected);
    QVERIFY(m_second->hasFocus());
    QCOMPARE(m_second->selectedText(), expected);
    // The first field lost the focus on the way, but its 1 is in range, so a change here would
    // mean that the step hit the wrong field.
    QCOMPARE(m_first->Text(), u"1"_s);
}

void tst_SpinEdit::holdingAButtonRepeats()
{
    QSignalSpy focusChanges(qApp, &QApplication::focusChanged);
    QTest::mousePress(m_interval->upButton(), Qt::LeftButton);
    // The press moves the focus and selects, the step waits for the click.
    QVERIFY(m_interval->hasFocus());
    QCOMPARE(m_interval->selectedText(), u"10"_s);
    QTest::qWait(900);
    QTest::mouseRelease(m_interval->upButton(), Qt::LeftButton);
    // The first repeat comes after 300 ms, then one every 100 ms; the release adds one more.
    const int value = m_interval->Value();
    // Repeats from 300 ms to 900 ms are at most seven, and the release adds one, so 10 can grow to
    // 18. The lower limit of 13 leaves room for a slow machine whose timer falls behind.
    QVERIFY2(value >= 13 && value <= 18, qPrintable(m_interval->Text()));
    QCOMPARE(m_interval->selectedText(), m_interval->Text());
    // One change only, from the first field to this one: the button did not take the focus even
    // for a moment.
    QCOMPARE(focusChanges.size(), 1);
    QVERIFY(!m_interval->upButton()->hasFocus());
}

void tst_SpinEdit::exitCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Leave>("way");
    QTest::addColumn<QString>("expected");

    struct Case
    {
        const char *name;
        QString text;
        QString checked;
    };
    // The last entry is the text after the exit check. Values out of range are replaced by the
    // nearer bound in decimal, so $FF, which is 255, becomes 5. Text that is no integer reads as
    // the minimum, which is in range, and therefore stays as typed.
    const Case cases[] = {
        { "above the maximum", u"300"_s, u"5"_s },
        { "below the minimum", u"-2"_s, u"0"_s },
        { "hex above the maximum", u"$FF"_s, u"5"_s },
        { "in range", u"3"_s, u"3"_s },
        { "no integer", u"abc"_s, u"abc"_s },
        { "decimal fraction", u"2.5"_s, u"2.5"_s },
        { "empty", QString(), QString() },
    };
    const std::pair<Leave, const char *> checking[] = {
        { Leave::Tab, "Tab" },
        { Leave::Backtab, "Shift+Tab" },
        { Leave::ClickOtherField, "click into another field" },
        { Leave::PressOtherFieldsButton, "press on another field's button" },
    };
    for (const auto &[way, wayName] : checking) {
        for (const Case &c : cases)
            QTest::addRow("%s, %s", wayName, c.name) << c.text << way << c.checked;
    }
    const std::pair<Leave, const char *> notChecking[] = {
        { Leave::HideWindow, "hiding the window" },
        { Leave::OtherWindowsField, "focus to a field of another window" },
        { Leave::OtherWindowNoField, "activating another window without a field" },
        { Leave::ClickPanel, "click on the panel" },
    };
    for (const auto &[way, wayName] : notChecking) {
        // These two are texts the check would rewrite, so finding them unchanged proves that it
        // did not run. They are picked by index and must stay at the head of the table.
        for (const Case &c : { cases[0], cases[1] })
            QTest::addRow("%s, %s", wayName, c.name) << c.text << way << c.text;
    }
}

void tst_SpinEdit::exitCheck()
{
    QFETCH(QString, text);
    QFETCH(Leave, way);
    QFETCH(QString, expected);

    m_first->setText(text);
    // Selects the first character only, unlike the select-all on arrival, so the panel case can
    // tell whether the field was left and entered again.
    m_first->setSelection(0, 1);
    const QString selectedBefore = m_first->selectedText();
    QVERIFY(m_first->hasFocus());
    QSignalSpy clicks(m_panel, &TPanel::OnClick);
    switch (way) {
    case Leave::Tab:
        key(Qt::Key_Tab);
        QVERIFY(m_second->hasFocus());
        break;
    case Leave::Backtab:
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(m_interval->hasFocus());
        break;
    case Leave::ClickOtherField:
        QTest::mouseClick(m_interval, Qt::LeftButton);
        QVERIFY(m_interval->hasFocus());
        break;
    case Leave::PressOtherFieldsButton:
        // The press moves the focus, which runs the check on the first field, and the click then
        // steps the second field from 2 to 1.
        QTest::mouseClick(m_second->downButton(), Qt::LeftButton);
        QVERIFY(m_second->hasFocus());
        QCOMPARE(m_second->Text(), u"1"_s);
        break;
    case Leave::HideWindow:
        m_window->hide();
        // The window system may report the lost activation later, so this polls instead of
        // checking once.
        QTRY_VERIFY(!m_window->isActiveWindow());
        break;
    case Leave::OtherWindowsField:
    case Leave::OtherWindowNoField:
        focusOtherWindow(way == Leave::OtherWindowsField);
        break;
    case Leave::ClickPanel:
        QTest::mouseClick(m_panel, Qt::LeftButton);
        QCOMPARE(clicks.size(), 1);
        QVERIFY(m_first->hasFocus());
        QCOMPARE(m_first->selectedText(), selectedBefore);
        break;
    }
    QCOMPARE(m_first->Text(), expected);
}

void tst_SpinEdit::selectionOnArrival_data()
{
    QTest::addColumn<Arrive>("way");
    QTest::addColumn<QString>("selected");

    QTest::newRow("by Tab") << Arrive::Tab << u"123"_s;
    QTest::newRow("by Shift+Tab, wrapping") << Arrive::Backtab << u"123"_s;
    QTest::newRow("by a mouse press into the text") << Arrive::ClickIntoText << QString();
    QTest::newRow("by a mouse press on the border") << Arrive::ClickOnBorder << u"123"_s;
    // The press selects 123 on arrival, the click steps it to 124 and selects the new text.
    QTest::newRow("by a press on its own button") << Arrive::PressOwnButton << u"124"_s;
}

void tst_SpinEdit::selectionOnArrival()
{
    QFETCH(Arrive, way);
    QFETCH(QString, selected);

    m_interval->setText(u"123"_s);
    TSpinEdit *field = m_interval;
    QPoint clickPos;
    switch (way) {
    case Arrive::Tab:
        m_second->setFocus();
        key(Qt::Key_Tab);
        break;
    case Arrive::Backtab:
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case Arrive::ClickIntoText:
        // Into the second digit, nearer its left edge.
        clickPos
            = QPoint(field->textRect().left() + field->fontMetrics().horizontalAdvance(u"1"_s) + 4,
                field->height() / 2);
        QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, clickPos);
        break;
    case Arrive::ClickOnBorder:
        // x = 0 lies on the frame, outside the text area, so the click places no cursor and the
        // select-all of the arrival stays.
        QTest::mouseClick(
            m_interval, Qt::LeftButton, Qt::NoModifier, QPoint(0, m_interval->height() / 2));
        break;
    case Arrive::PressOwnButton:
        QTest::mouseClick(m_interval->upButton(), Qt::LeftButton);
        break;
    }
    QVERIFY(field->hasFocus());
    QCOMPARE(field->selectedText(), selected);
    if (way == Arrive::ClickIntoText) {
        // A click into the text puts the cursor where the mouse is. The check after it makes sure
        // that this is between two digits, since a cursor simply left at 0 or 3 could otherwise
        // match by chance.
        QCOMPARE(field->cursorPosition(), field->cursorPositionAt(clickPos));
        QVERIFY(field->cursorPosition() > 0 && field->cursorPosition() < 3);
    }
}

void tst_SpinEdit::returningToTheWindowKeepsSelectionAndText()
{
    m_first->setText(u"300"_s);
    // The middle 0 is selected and 300 is out of range, so both a select-all and an exit check
    // would show after the trip to the other window.
    m_first->setSelection(1, 1);
    focusOtherWindow(true);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QVERIFY(m_first->hasFocus());
    QCOMPARE(m_first->Text(), u"300"_s);
    QCOMPARE(m_first->selectedText(), u"0"_s);
    QCOMPARE(m_first->selectionStart(), 1);

    // The next move inside the window is an exit again.
    key(Qt::Key_Tab);
    QCOMPARE(m_first->Text(), u"5"_s);
    QCOMPARE(m_second->selectedText(), u"2"_s);
}

void tst_SpinEdit::tabOrderWrapsAndSkipsThePanel()
{
    const QList<TSpinEdit *> order { m_second, m_interval, m_first, m_second };
    // Starting from the first field, four Tabs go to second, interval, first and second. The panel
    // was created last, so it would show up between interval and first if it took Tab.
    for (TSpinEdit *next : order) {
        key(Qt::Key_Tab);
        QVERIFY(next->hasFocus());
        QCOMPARE(next->selectedText(), next->Text());
    }
    for (TSpinEdit *previous : { m_first, m_interval }) {
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(previous->hasFocus());
    }
}

void tst_SpinEdit::look_data()
{
    QTest::addColumn<bool>("ctl3D");
    QTest::newRow("flat") << false;
    QTest::newRow("3-D") << true;
}

void tst_SpinEdit::look()
{
    QFETCH(bool, ctl3D);
    m_interval->setCtl3D(ctl3D);
    m_interval->setColor(0x0000FF); // red
    m_interval->setText(QString());
    const QImage image = m_interval->grab().toImage();
    // Image pixels are compared with widget coordinates below, which needs a device pixel ratio of
    // 1.
    const int w = image.width();
    const int h = image.height();
    const QPalette pal = m_interval->palette();
    const auto colourAt = [&image](int x, int y) { return image.pixelColor(x, y).name(); };
    // The 3-D frame is two pixels wide: Dark outside and Shadow inside on the left, Light along
    // the bottom. The flat one is a single black pixel with the background right next to it.
    if (ctl3D) {
        QCOMPARE(colourAt(0, h / 2), pal.color(QPalette::Dark).name());
        QCOMPARE(colourAt(w / 2, 0), pal.color(QPalette::Dark).name());
        QCOMPARE(colourAt(1, h / 2), pal.color(QPalette::Shadow).name());
        QCOMPARE(colourAt(w / 2, h - 1), pal.color(QPalette::Light).name());
    } else {
        for (const QPoint p :
            { QPoint(0, h / 2), QPoint(w / 2, 0), QPoint(w / 2, h - 1), QPoint(w - 1, h / 2) })
            QCOMPARE(colourAt(p.x(), p.y()), u"#000000"_s);
        QCOMPARE(colourAt(1, h / 2), u"#ff0000"_s);
    }
    // The editor's background, left of the buttons.
    QCOMPARE(colourAt(m_interval->upButton()->x() - 3, h / 2), u"#ff0000"_s);

    // The field is 89 by 22. When flat, its buttons are 15 wide and end at x = 87, so they start
    // at 73 and the text area ends at 72. Together they fill rows 1 to 20 without a gap.
    const int frame = ctl3D ? 2 : 1;
    const QRect up = m_interval->upButton()->geometry();
    const QRect down = m_interval->downButton()->geometry();
    QCOMPARE(up.width(), 15);
    QCOMPARE(down.width(), 15);
    QCOMPARE(up.right(), w - 1 - frame);
    QCOMPARE(up.top(), frame);
    QCOMPARE(down.top(), up.bottom() + 1);
    QCOMPARE(down.bottom(), h - 1 - frame);
    QCOMPARE(m_interval->textRect().right(), up.left() - 1);
}

QTEST_MAIN(tst_SpinEdit)
#include "tst_spinedit.moc"
