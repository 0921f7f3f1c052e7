// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TTimer.h"

#include "vcl/Handler.h"
#include "vcl/TApplication.h"

#include <QCoreApplication>
#include <QEvent>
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

// Posted to the timer itself for an expiry that came while its handler ran.
const QEvent::Type CatchUp = static_cast<QEvent::Type>(QEvent::registerEventType());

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
    fire();
}

bool TTimer::event(QEvent *event)
{
    if (event->type() != CatchUp)
        return QObject::event(event);
    m_catchUpPosted = false;
    // Void if the timer was re-armed or an expiry has run the handler since.
    if (m_expiredMeanwhile && !m_inHandler && running())
        fire();
    return true;
}

void TTimer::fire()
{
    if (Application && Application->Terminated())
        return; // the loop is about to stop: nothing more starts
    const QPointer<TTimer> alive(this);
    m_expiredMeanwhile = false;
    m_inHandler = true;
    runHandler([this] { Q_EMIT OnTimer(); });
    if (!alive)
        return; // the handler deleted the timer
    m_inHandler = false;
    // The noted expiry runs the handler again, but only after the event loop has had its turn:
    // run here and now, a handler slower than the interval would chain for ever.
    if (m_expiredMeanwhile && running() && !m_catchUpPosted) {
        m_catchUpPosted = true;
        QCoreApplication::postEvent(this, new QEvent(CatchUp));
    }
}

} // namespace vcl
