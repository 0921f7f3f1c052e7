// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <chrono>
#include <cstdint>

class QSocketNotifier;

namespace vcl {

// The form library's periodic timer, on a Linux timerfd watched by the GUI event loop.
// - It runs while Enabled and Interval != 0; an interval of 0 never fires.
// - Changing Enabled or Interval re-arms it: the first event comes one full interval later.
// - Intervals are unsigned 32-bit milliseconds and are waited in full, up to about 49.7 days.
// - Expiries lie on the grid start + k * Interval, whatever the handler's duration (no drift).
// - However late the loop is, one OnTimer per wake-up; missed periods are dropped, not replayed.
// - No re-entrancy: while OnTimer runs (and pumps events), this timer delivers nothing; its
//   handler may disable or delete the timer. An expiry that came meanwhile gives one more event
//   after the handler has returned, through the event loop: the loop always gets control back
//   between two events, however slow the handler is.
// - Once the application has taken the program's end (TApplication::Terminated()), no further
//   OnTimer starts.
// - An error escaping the handler leaves the timer as it was: the next expiry runs it again.
// - If the kernel timer cannot be created, it warns once and never fires; it throws nothing.
// It knows nothing about what the handler does; the windows connect OnTimer themselves.
class TTimer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(uint Interval READ Interval WRITE setInterval)

public:
    explicit TTimer(QObject *parent = nullptr);
    ~TTimer() override;

    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Milliseconds.
    std::uint32_t Interval() const { return m_interval; }
    void setInterval(std::uint32_t interval);

    // Time left until the next expiry, as the kernel holds it; -1 ms while the timer is stopped.
    std::chrono::milliseconds remainingTime() const;

Q_SIGNALS:
    void OnTimer();

protected:
    bool event(QEvent *event) override;

private:
    bool running() const { return m_fd >= 0 && m_enabled && m_interval != 0; }
    void rearm();
    void expired();
    void fire();

    bool m_enabled = true;
    std::uint32_t m_interval = 1000;
    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    bool m_inHandler = false;
    bool m_expiredMeanwhile = false;
    bool m_catchUpPosted = false; // the event for an expiry noted during the handler
};

} // namespace vcl
