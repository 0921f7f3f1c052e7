// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <vcl/TTimer.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>

using namespace Qt::StringLiterals;
using vcl::TTimer;

namespace {

// Times below are QElapsedTimer nanoseconds; the timer works in milliseconds.
constexpr qint64 nsPerMs = 1'000'000;

qint64 remaining(const TTimer &timer)
{
    return static_cast<qint64>(timer.remainingTime().count());
}

enum class Change { Enable, Reenable, SetInterval };
enum class Stop { Disable, IntervalZero, Delete, DeleteLater };

} // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Stop)

class tst_Timer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void propertiesAsAFormSetsThem();
    void neverFires_data();
    void neverFires();
    void firstEventOneIntervalAfterStart_data();
    void firstEventOneIntervalAfterStart();
    void longIntervalsAreArmedInFull_data();
    void longIntervalsAreArmedInFull();
    void slowHandlerNeverNestsAndGetsOneCatchUp();
    void slowHandlerLeavesTheLoopItsTurn();
    void stoppedFromItsOwnHandler_data();
    void stoppedFromItsOwnHandler();
    void withoutKernelTimerWarnsOnceAndStaysStopped();
};

// A form description sets the timer through its property names, with an unsigned interval.
void tst_Timer::propertiesAsAFormSetsThem()
{
    QObject owner;
    auto *timer = new TTimer(&owner);
    QCOMPARE(timer->property("Enabled"), QVariant(true));
    QCOMPARE(timer->property("Interval"), QVariant(1000u));
    // The defaults run the timer at once.
    QVERIFY(remaining(*timer) > 0);
    QVERIFY(remaining(*timer) <= 1000);

    QVERIFY(timer->setProperty("Interval", QVariant(4294967295u)));
    QCOMPARE(timer->Interval(), 4294967295u);
    QVERIFY(timer->setProperty("Enabled", false));
    QCOMPARE(timer->Enabled(), false);
    QCOMPARE(remaining(*timer), qint64(-1));
}

void tst_Timer::neverFires_data()
{
    QTest::addColumn<uint>("interval");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<uint>("thenInterval");
    QTest::addColumn<bool>("thenEnabled");

    QTest::newRow("interval 0, then enabled") << 0u << false << 0u << true;
    QTest::newRow("running, then interval 0") << 10u << true << 0u << true;
    QTest::newRow("disabled, then interval 0 and enabled") << 10u << false << 0u << true;
    QTest::newRow("disabled") << 10u << false << 10u << false;
    QTest::newRow("running, then disabled") << 10u << true << 10u << false;
}

void tst_Timer::neverFires()
{
    QFETCH(uint, interval);
    QFETCH(bool, enabled);
    QFETCH(uint, thenInterval);
    QFETCH(bool, thenEnabled);

    QObject owner;
    auto *timer = new TTimer(&owner);
    timer->setInterval(interval);
    timer->setEnabled(enabled);
    // Without an event loop, a running timer leaves expiries unread; stopping must drop them.
    QThread::msleep(30);
    timer->setInterval(thenInterval);
    timer->setEnabled(thenEnabled);

    QSignalSpy spy(timer, &TTimer::OnTimer);
    QTest::qWait(200);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(remaining(*timer), qint64(-1));
}

void tst_Timer::firstEventOneIntervalAfterStart_data()
{
    QTest::addColumn<uint>("before");
    QTest::addColumn<bool>("runningBefore");
    QTest::addColumn<Change>("change");
    QTest::addColumn<uint>("interval");

    QTest::newRow("enabling, 1 ms") << 1u << false << Change::Enable << 1u;
    QTest::newRow("enabling, 100 ms") << 100u << false << Change::Enable << 100u;
    QTest::newRow("disabling and enabling a running timer")
        << 100u << true << Change::Reenable << 100u;
    QTest::newRow("longer interval while running") << 10u << true << Change::SetInterval << 200u;
    QTest::newRow("shorter interval while running")
        << 3'600'000u << true << Change::SetInterval << 100u;
    QTest::newRow("interval 0 to 100 while enabled") << 0u << true << Change::SetInterval << 100u;
}

void tst_Timer::firstEventOneIntervalAfterStart()
{
    QFETCH(uint, before);
    QFETCH(bool, runningBefore);
    QFETCH(Change, change);
    QFETCH(uint, interval);

    QObject owner;
    auto *timer = new TTimer(&owner);
    timer->setInterval(before);
    timer->setEnabled(runningBefore);
    QThread::msleep(30); // a short interval leaves expiries of the old setting unread

    QElapsedTimer clock;
    QList<qint64> at;
    connect(timer, &TTimer::OnTimer, &owner, [&] { at.append(clock.nsecsElapsed()); });
    clock.start();
    switch (change) {
    case Change::Enable:
        timer->setEnabled(true);
        break;
    case Change::Reenable:
        timer->setEnabled(false);
        timer->setEnabled(true);
        break;
    case Change::SetInterval:
        timer->setInterval(interval);
        break;
    }

    QTRY_VERIFY_WITH_TIMEOUT(at.size() >= 3, 10'000);
    timer->setEnabled(false);
    // Each event no sooner than its place on the new grid: nothing of the old setting, no
    // event right away.
    for (qsizetype k = 0; k < 3; ++k)
        QVERIFY2(at[k] >= (k + 1) * qint64(interval) * nsPerMs,
            qPrintable(u"event %1 after %2 ns"_s.arg(k + 1).arg(at[k])));
}

void tst_Timer::longIntervalsAreArmedInFull_data()
{
    QTest::addColumn<uint>("interval");

    QTest::newRow("a day past the int range") << 2'233'883'648u;
    QTest::newRow("longest, as -1 in a field") << uint(std::uint32_t(-1));
}

void tst_Timer::longIntervalsAreArmedInFull()
{
    QFETCH(uint, interval);

    QObject owner;
    auto *timer = new TTimer(&owner);
    QSignalSpy spy(timer, &TTimer::OnTimer);
    timer->setInterval(interval);

    const qint64 left = remaining(*timer);
    QVERIFY2(left > qint64(interval) - 60'000 && left <= qint64(interval),
        qPrintable(u"%1 ms left"_s.arg(left)));
    QTest::qWait(100);
    QCOMPARE(spy.count(), 0);
}

// The display's handler pumps events at its end. However slow it is, the timer must not run it
// inside itself; the periods it missed make one event, and the grid of expiries stays.
void tst_Timer::slowHandlerNeverNestsAndGetsOneCatchUp()
{
    constexpr qint64 interval = 200;
    constexpr qint64 period = interval * nsPerMs;

    QObject owner;
    auto *timer = new TTimer(&owner);
    timer->setEnabled(false);
    timer->setInterval(std::uint32_t(interval));

    QElapsedTimer clock;
    QList<qint64> at;
    int depth = 0;
    int maxDepth = 0;
    bool pumped = false;
    qint64 returned = -1;
    qint64 askedAt = -1;
    qint64 left = -1;
    qint64 startedBefore = -1;
    qint64 startedAfter = -1;
    const auto phase = [&](qint64 t) { return (t - startedAfter) % period; };

    connect(timer, &TTimer::OnTimer, &owner, [&] {
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        at.append(clock.nsecsElapsed());
        if (at.size() == 1) {
            QMetaObject::invokeMethod(
                &owner, [&] { pumped = true; }, Qt::QueuedConnection);
            // Busy for five periods, pumping while expiries are waiting, and then up to
            // early in a period, so that the next expiry is well ahead.
            while (clock.nsecsElapsed() < 6 * period || phase(clock.nsecsElapsed()) < period / 10
                || phase(clock.nsecsElapsed()) > period * 3 / 10) {
                QThread::msleep(5);
                QCoreApplication::processEvents();
            }
            returned = clock.nsecsElapsed();
        } else if (at.size() == 2) {
            askedAt = clock.nsecsElapsed();
            left = remaining(*timer);
        }
        --depth;
    });
    clock.start();
    startedBefore = clock.nsecsElapsed();
    timer->setEnabled(true);
    startedAfter = clock.nsecsElapsed();

    QTRY_VERIFY_WITH_TIMEOUT(at.size() >= 3, 10'000);
    timer->setEnabled(false);

    QCOMPARE(maxDepth, 1);
    QVERIFY(pumped);
    // The first expiry after the slow handler returned; nothing can be due before it.
    const qint64 k = (returned - startedAfter) / period + 1;
    const qint64 nextDue = startedBefore + k * period;
    QVERIFY(nextDue > returned);
    const auto beforeNextDue
        = std::count_if(at.cbegin() + 1, at.cend(), [&](qint64 t) { return t < nextDue; });
    QCOMPARE(beforeNextDue, 1);
    // The catch-up event sees the old grid: the period counts from the expiry, not from now.
    const qint64 dueAfterAsking = startedAfter + ((askedAt - startedAfter) / period + 1) * period;
    QVERIFY2(left * nsPerMs <= dueAfterAsking - askedAt,
        qPrintable(u"%1 ms left, grid says %2 ns"_s.arg(left).arg(dueAfterAsking - askedAt)));
}

// A handler slower than the interval always finds the next expiry waiting in its own pump. The
// catch-up event it gets must still wait for the loop's turn: what was queued before it runs
// first, so that chained events never starve the loop.
void tst_Timer::slowHandlerLeavesTheLoopItsTurn()
{
    constexpr int interval = 10;
    QObject owner;
    auto *timer = new TTimer(&owner);
    timer->setInterval(interval);
    QString order;
    QEventLoop loop;
    connect(timer, &TTimer::OnTimer, &owner, [&] {
        order += u't';
        if (order.count(u't') == 3) {
            timer->setEnabled(false);
            loop.quit();
            return;
        }
        QThread::msleep(2 * interval);
        QCoreApplication::processEvents(); // finds the expiry
        QMetaObject::invokeMethod(
            &owner, [&] { order += u'l'; }, Qt::QueuedConnection);
    });
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
    loop.exec();
    QCOMPARE(order, u"tltlt"_s);
}

void tst_Timer::stoppedFromItsOwnHandler_data()
{
    QTest::addColumn<Stop>("stop");
    QTest::addColumn<bool>("atOnce");

    QTest::newRow("disabled") << Stop::Disable << true;
    QTest::newRow("interval set to 0") << Stop::IntervalZero << true;
    QTest::newRow("deleted") << Stop::Delete << true;
    // Deferred deletion leaves the timer running until the loop gets to it.
    QTest::newRow("deleted later") << Stop::DeleteLater << false;
}

void tst_Timer::stoppedFromItsOwnHandler()
{
    QFETCH(Stop, stop);
    QFETCH(bool, atOnce);

    QObject owner;
    QPointer<TTimer> timer = new TTimer(&owner);
    timer->setInterval(10);
    int events = 0;
    connect(timer, &TTimer::OnTimer, &owner, [&] {
        if (++events > 1)
            return;
        QThread::msleep(30); // expiries are waiting when it stops
        switch (stop) {
        case Stop::Disable:
            timer->setEnabled(false);
            break;
        case Stop::IntervalZero:
            timer->setInterval(0);
            break;
        case Stop::Delete:
            delete timer.data();
            break;
        case Stop::DeleteLater:
            timer->deleteLater();
            break;
        }
        QCoreApplication::processEvents();
    });

    QTRY_VERIFY_WITH_TIMEOUT(events >= 1, 10'000);
    QTest::qWait(200);
    if (atOnce)
        QCOMPARE(events, 1);
    if (stop == Stop::Delete || stop == Stop::DeleteLater) {
        QVERIFY(timer.isNull());
    } else {
        QCOMPARE(remaining(*timer), qint64(-1));
    }
}

void tst_Timer::withoutKernelTimerWarnsOnceAndStaysStopped()
{
    QObject owner;
    const QRegularExpression expected(u"cannot create a kernel timer"_s);
    QTest::ignoreMessage(QtWarningMsg, expected);
    QTest::failOnWarning(QRegularExpression(u".*"_s));

    // No descriptor left to create the timerfd with.
    rlimit saved {};
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit none = saved;
    none.rlim_cur = 0;
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &none), 0);
    auto *timer = new TTimer(&owner);
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &saved), 0);

    QSignalSpy spy(timer, &TTimer::OnTimer);
    timer->setInterval(10);
    timer->setEnabled(false);
    timer->setEnabled(true);
    QTest::qWait(100);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(remaining(*timer), qint64(-1));
    QCOMPARE(timer->Enabled(), true);
}

QTEST_GUILESS_MAIN(tst_Timer)
#include "tst_timer.moc"
