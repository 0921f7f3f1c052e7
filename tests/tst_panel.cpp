// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#define QTEST_QPA_MOUSE_HANDLING // mouse events go through the window, as a real click does
#include "vcl/TPanel.h"
#include "vcl/TSpinEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using vcl::TPanel;
using vcl::TSpinEdit;

// Exercises a clickable panel beside a spin field in a real window: which mouse actions count as a
// click, that clicking takes no focus, and how the panel is painted. init builds a fresh window
// before each test and waits until it is active, since the focus checks mean nothing before that;
// cleanup deletes it together with both children. Clicks are counted by a signal spy on OnClick,
// while the painting is read back pixel by pixel from a grabbed image.
class tst_Panel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void click_data();
    void click();
    void clickLeavesTheFocusedFieldAlone();
    void look();

private:
    std::unique_ptr<QWidget> m_window;
    TSpinEdit *m_field = nullptr;
    TPanel *m_panel = nullptr;
};

void tst_Panel::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(220, 160);
    m_field = new TSpinEdit(m_window.get());
    m_field->setMinValue(1);
    m_field->setMaxValue(1000);
    m_field->setValue(10);
    m_field->setGeometry(112, 96, 89, 22);
    m_panel = new TPanel(m_window.get());
    // setProperty returns true only for a declared property whose type fits, so these two lines
    // also prove that Caption and Color can be set by name.
    QVERIFY(m_panel->setProperty("Caption", u"übernehmen"_s));
    QVERIFY(m_panel->setProperty("Color", vcl::clMedGray));
    m_panel->setGeometry(8, 128, 105, 25);
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QVERIFY(m_field->hasFocus());
}

void tst_Panel::cleanup()
{
    // The children go with the window, so m_field and m_panel dangle until the next init.
    m_window.reset();
}

void tst_Panel::click_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("releaseAt"); // relative to the panel; null is its centre
    QTest::addColumn<int>("clicks");

    QTest::newRow("left") << Qt::LeftButton << QPoint() << 1;
    // The panel is 105 by 25, so its last pixel is (104, 24), and x = 105 or y = 25 is already
    // outside.
    QTest::newRow("left, released on the bottom right pixel")
        << Qt::LeftButton << QPoint(104, 24) << 1;
    QTest::newRow("left, released just right of it") << Qt::LeftButton << QPoint(105, 12) << 0;
    QTest::newRow("left, released just below it") << Qt::LeftButton << QPoint(50, 25) << 0;
    QTest::newRow("left, released outside the window") << Qt::LeftButton << QPoint(-100, -300) << 0;
    QTest::newRow("right") << Qt::RightButton << QPoint() << 0;
    QTest::newRow("middle") << Qt::MiddleButton << QPoint() << 0;
}

void tst_Panel::click()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, releaseAt);
    QFETCH(int, clicks);

    QSignalSpy spy(m_panel, &TPanel::OnClick);
    QTest::mousePress(m_panel, button);
    QCOMPARE(spy.size(), 0); // the click comes with the release
    // QPoint(0, 0) is null too, so a row cannot ask for the top left pixel: it would get the
    // centre.
    QTest::mouseRelease(m_panel, button, Qt::NoModifier, releaseAt);
    QCOMPARE(spy.size(), clicks);

    // A later ordinary click still counts, whatever went before.
    QTest::mouseClick(m_panel, Qt::LeftButton);
    QCOMPARE(spy.size(), clicks + 1);
}

void tst_Panel::clickLeavesTheFocusedFieldAlone()
{
    // Text outside the field's bounds, partly selected: the exit check would rewrite it.
    m_field->setText(u"-5"_s);
    m_field->setSelection(1, 1);
    QSignalSpy clicks(m_panel, &TPanel::OnClick);
    QSignalSpy focusChanges(qApp, &QApplication::focusChanged);

    QTest::mouseClick(m_panel, Qt::LeftButton);

    QCOMPARE(clicks.size(), 1);
    // The spy would also show a focus that left and came straight back, which hasFocus alone would
    // miss.
    QCOMPARE(focusChanges.size(), 0);
    QVERIFY(m_field->hasFocus());
    QCOMPARE(m_field->Text(), u"-5"_s);
    QCOMPARE(m_field->selectedText(), u"5"_s);
    QCOMPARE(m_field->Value(), -5);
}

void tst_Panel::look()
{
    const QImage image = m_panel->grab().toImage();
    const int w = image.width();
    const int h = image.height();
    const QColor face = vcl::toQColor(vcl::clMedGray);

    // A raised bevel one pixel wide, then the face: no inner bevel.
    const auto colourAt = [&image](int x, int y) { return image.pixelColor(x, y).name(); };
    QCOMPARE(colourAt(0, h / 2), u"#ffffff"_s);
    QCOMPARE(colourAt(w / 2, 0), u"#ffffff"_s);
    QCOMPARE(colourAt(w - 1, h / 2), u"#808080"_s);
    QCOMPARE(colourAt(w / 2, h - 1), u"#808080"_s);
    // The two corners where light meets dark belong to the dark edges.
    QCOMPARE(colourAt(w - 1, 0), u"#808080"_s);
    QCOMPARE(colourAt(0, h - 1), u"#808080"_s);
    for (const QPoint p :
        { QPoint(1, 1), QPoint(w - 2, h - 2), QPoint(1, h / 2), QPoint(w - 2, h / 2) })
        QCOMPARE(colourAt(p.x(), p.y()), face.name());

    // The caption's ink, centred both ways.
    QRect ink;
    for (int y = 1; y < h - 1; ++y) {
        for (int x = 1; x < w - 1; ++x) {
            // Any pixel that differs from the face counts, so the soft edges of glyphs do too. The
            // loops skip the bevel, which would otherwise make the rectangle as big as the panel.
            if (image.pixelColor(x, y).rgb() != face.rgb())
                ink |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY2(!ink.isEmpty(),
        "the caption left no ink: no font draws here (is fonts-liberation2 there?)");
    const QPointF inkCentre = QRectF(ink).center();
    QVERIFY2(qAbs(inkCentre.x() - w / 2.0) <= 2, qPrintable(QString::number(inkCentre.x())));
    // Glyphs sit unevenly in their line (accents, no descenders), so allow the line's slack.
    const QFontMetrics metrics(m_panel->font());
    QVERIFY2(qAbs(inkCentre.y() - h / 2.0) <= metrics.height() / 4.0 + 1,
        qPrintable(QString::number(inkCentre.y())));
    // Half the text's advance is enough to tell a whole caption from a few stray or clipped
    // letters.
    QVERIFY(ink.width() > metrics.horizontalAdvance(u"übernehmen"_s) / 2);
}

QTEST_MAIN(tst_Panel)
#include "tst_panel.moc"
