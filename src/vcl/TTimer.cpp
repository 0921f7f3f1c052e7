// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TTimer.h"

#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>

#include <sys/timerfd.h>
#include <unistd.h>

namespace vcl {

namespace {

timespec toTimespec(std::uint32_t ms)
{
    return { static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1'000'000L };
}

} // namespace

TTimer::TTimer(QObject *parent)
    : QObject(parent)
{
    // QTimer is no use here: it takes an int, and it reschedules from the time it is handled.
    m_fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd < 0) {
        qWarning("vcl::TTimer: cannot create a kernel timer (%s); the timer will never fire",
            qPrintable(qt_error_string(errno)));
        return;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TTimer::expired);
    rearm();
}

TTimer::~TTimer()
{
    if (m_fd < 0)
        return;
    // The event dispatcher must let go of the descriptor before it is closed.
    m_notifier->setEnabled(false);
    ::close(m_fd);
}

void TTimer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    rearm();
}

void TTimer::setInterval(std::uint32_t interval)
{
    if (interval == m_interval)
        return;
    m_interval = interval;
    rearm();
}

std::chrono::milliseconds TTimer::remainingTime() const
{
    using namespace std::chrono;
    itimerspec setting {};
    if (!running() || ::timerfd_gettime(m_fd, &setting) != 0)
        return milliseconds(-1);
    return duration_cast<milliseconds>(
        seconds(setting.it_value.tv_sec) + nanoseconds(setting.it_value.tv_nsec));
}

void TTimer::rearm()
{
    if (m_fd < 0)
        return;
    // A zero value disarms. A relative start puts the first expiry one full interval from now;
    // the kernel then keeps the period from expiry to expiry. Setting the timer also drops any
    // expiries not read yet, so nothing of the old setting fires late.
    itimerspec setting {};
    if (m_enabled && m_interval != 0)
        setting.it_value = setting.it_interval = toTimespec(m_interval);
    if (::timerfd_settime(m_fd, 0, &setting, nullptr) != 0)
        qWarning(
            "vcl::TTimer: cannot set the kernel timer (%s)", qPrintable(qt_error_string(errno)));
    m_expiredMeanwhile = false;
    m_notifier->setEnabled(running());
}

void TTimer::expired()
{
    std::uint64_t expiries = 0;
    // Nothing to read if the timer was re-armed or stopped since the loop found it ready.
    if (::read(m_fd, &expiries, sizeof expiries) != static_cast<ssize_t>(sizeof expiries))
        return;

    // However many periods went by, they make one event: a late handler is not replayed.
    // The handler pumps events itself, so an expiry can turn up inside it: that one is only
    // noted, and gives one more event once the handler has returned; the handler never runs
    // inside itself. (A flag rather than switching the notifier off and on around the handler,
    // which would cost every tick a wake-up of the event dispatcher.)
    if (m_inHandler) {
        m_expiredMeanwhile = true;
        return;
    }
    const QPointer<TTimer> alive(this);
    do {
        m_expiredMeanwhile = false;
        m_inHandler = true;
        Q_EMIT OnTimer();
        if (!alive)
            return;
        m_inHandler = false;
    } while (m_expiredMeanwhile && running());
}

} // namespace vcl
