// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/FramePace.h"

#include <QTest>

// Checks when a frame interval counts as waiting for the display: it must lie close to a multiple
// of the refresh period, such as two or three, but not one. The table is in microseconds, which
// the test slot multiplies by 1000 before the call.
class tst_FramePace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void waitsForRefresh_data();
    void waitsForRefresh();
};

void tst_FramePace::waitsForRefresh_data()
{
    QTest::addColumn<qint64>("intervalUs");
    QTest::addColumn<qint64>("refreshUs");
    QTest::addColumn<bool>("waits");

    constexpr qint64 Hz60 = 16'667;
    QTest::newRow("keeping up: one refresh") << Hz60 << Hz60 << false;
    QTest::newRow("every other refresh") << 2 * Hz60 << Hz60 << true;
    QTest::newRow("every other refresh, the answer 3 ms late") << 2 * Hz60 + 3'000 << Hz60 << true;
    QTest::newRow("every other refresh, the answer 3 ms early") << 2 * Hz60 - 3'000 << Hz60 << true;
    QTest::newRow("every third refresh") << 3 * Hz60 << Hz60 << true;
    QTest::newRow("slow by its own drawing: 46 frames a second") << qint64(21'700) << Hz60 << false;
    // 28.6 ms is 4.7 ms short of two refreshes and does not count, while the row 3 ms early does,
    // so the tolerance lies between the two.
    QTest::newRow("slow by its own drawing: 35 frames a second") << qint64(28'600) << Hz60 << false;
    QTest::newRow("two and a half refreshes") << qint64(41'700) << Hz60 << false;
    QTest::newRow("every other refresh at 120 Hz") << qint64(16'667) << qint64(8'333) << true;
    // A refresh period of 0 stands for unknown and gives false, even though the interval is not 0.
    QTest::newRow("an output that does not say") << 2 * Hz60 << qint64(0) << false;
    QTest::newRow("no interval") << qint64(0) << Hz60 << false;
}

void tst_FramePace::waitsForRefresh()
{
    QFETCH(qint64, intervalUs);
    QFETCH(qint64, refreshUs);
    QFETCH(bool, waits);
    QCOMPARE(platform::wayland::waitsForRefresh(intervalUs * 1000, refreshUs * 1000), waits);
}

QTEST_APPLESS_MAIN(tst_FramePace)
#include "tst_framepace.moc"
