// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/xcb/WorkArea.h"

#include <QTest>

// Checks how the usable area of the primary monitor is worked out from what a window manager
// states, using plain numbers and no X connection. Each row gives the monitor, the current desktop
// and two flat lists in which four numbers make one rectangle: x, y, width, height. The single
// test function packs a row into StatedWorkAreas and compares the result. The rows expect a
// fitting per-monitor area to win, then the current desktop's area cut to the monitor, and the
// whole monitor if neither is usable.
class tst_WorkArea : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void primaryWorkArea_data();
    void primaryWorkArea();
};

using List = QList<quint32>;

void tst_WorkArea::primaryWorkArea_data()
{
    QTest::addColumn<QRect>("monitor");
    QTest::addColumn<quint32>("currentDesktop");
    QTest::addColumn<List>("perMonitor");
    QTest::addColumn<List>("perDesktop");
    QTest::addColumn<QRect>("expected");

    // Two monitors of different sizes side by side: left at the origin, right beside it.
    const QRect left(0, 0, 1024, 768), right(1024, 0, 1280, 1024);

    QTest::newRow("no window manager") << right << 0u << List {} << List {} << right;
    QTest::newRow("one monitor, a panel at the bottom")
        << left << 0u << List {} << List { 0, 0, 1024, 735 } << QRect(0, 0, 1024, 735);
    QTest::newRow("per-monitor areas, panel on the primary")
        << right << 0u << List { 0, 0, 1024, 768, 1024, 0, 1280, 991 } << List {}
        << QRect(1024, 0, 1280, 991);
    // The left monitor's area is the second in the list, so areas must be matched by position on
    // the screen, not by index.
    QTest::newRow("per-monitor areas in another order than the monitors")
        << left << 0u << List { 1024, 0, 1280, 991, 0, 32, 1024, 736 } << List {}
        << QRect(0, 32, 1024, 736);
    // The first area reaches 76 pixels into the right monitor (1024 to 1100), yet the second,
    // which covers far more of it, is expected.
    QTest::newRow("the neighbour's area reaching into the primary")
        << right << 0u << List { 0, 0, 1100, 768, 1024, 0, 1280, 991 } << List {}
        << QRect(1024, 0, 1280, 991);
    // Had the desktop's area been applied as well, the height would be 735 instead of the full
    // 1024.
    QTest::newRow("panel on the other monitor, per-monitor areas stated")
        << right << 0u << List { 0, 0, 1024, 735, 1024, 0, 1280, 1024 } << List { 0, 0, 2304, 735 }
        << right;
    QTest::newRow("work area spanning both monitors is cut to the primary")
        << right << 0u << List {} << List { 0, 32, 2304, 735 } << QRect(1024, 32, 1280, 735);
    // Desktop 2 takes the third group of four, the numbers from index 8 on.
    QTest::newRow("current desktop not 0")
        << left << 2u << List {} << List { 0, 0, 1024, 768, 0, 0, 1024, 700, 40, 0, 984, 768 }
        << QRect(40, 0, 984, 768);
    QTest::newRow("current desktop beyond the list")
        << left << 3u << List {} << List { 0, 0, 1024, 700, 0, 0, 1024, 700 } << left;
    QTest::newRow("per-monitor list of odd length: the desktop's work area instead")
        << left << 0u << List { 0, 0, 1024, 735, 1024 } << List { 0, 0, 1024, 700 }
        << QRect(0, 0, 1024, 700);
    QTest::newRow("work-area list of odd length")
        << left << 0u << List {} << List { 0, 0, 1024, 735, 0 } << left;
    // The only per-monitor area ends at x = 1024, just where this monitor begins, so the desktop's
    // area is used and cut to 1280 by 900.
    QTest::newRow("per-monitor areas all beside the monitor")
        << right << 0u << List { 0, 0, 1024, 735 } << List { 0, 0, 2304, 900 }
        << QRect(1024, 0, 1280, 900);
    QTest::newRow("work area beside the monitor")
        << right << 0u << List {} << List { 0, 0, 1024, 735 } << right;
    QTest::newRow("work area without area")
        << left << 0u << List {} << List { 0, 0, 0, 700 } << left;
    // X keeps window widths in 16 bits, at most 65535, so 70000 makes the entry unusable.
    QTest::newRow("work area wider than X can hold")
        << left << 0u << List {} << List { 0, 0, 70000, 700 } << left;
    QTest::newRow("no monitor") << QRect() << 0u << List {} << List { 0, 0, 1024, 700 } << QRect();
}

void tst_WorkArea::primaryWorkArea()
{
    QFETCH(QRect, monitor);
    QFETCH(quint32, currentDesktop);
    QFETCH(List, perMonitor);
    QFETCH(List, perDesktop);
    QFETCH(QRect, expected);

    const platform::xcb::StatedWorkAreas stated { monitor, currentDesktop,
        { perMonitor.begin(), perMonitor.end() }, { perDesktop.begin(), perDesktop.end() } };
    QCOMPARE(platform::xcb::primaryWorkArea(stated), expected);
}

// Needs no display: the function under test works on numbers alone.
QTEST_GUILESS_MAIN(tst_WorkArea)
#include "tst_workarea.moc"
