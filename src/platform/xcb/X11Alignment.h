// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/WorkAreaAlignment.h"

#include <QAbstractNativeEventFilter>
#include <QRect>
#include <QTimer>

#include <cstdint>

class QWidget;

namespace platform::xcb {

class WorkAreaWatch;

// A window held on the work area as the X desktop states it (primaryWorkArea()), in device
// pixels. Qt's logical geometry cannot express every device rectangle at a fractional scale,
// and the size hints Qt gives the window manager allow only sizes in steps of the scale, which
// window managers keep to; so the native window is configured here, with size hints of its own,
// and Qt learns the result from the X server.
// - show(): the window is mapped where it belongs. Qt shows it inside a window of ours that is
//   never mapped, so that nothing is seen of it; with our size hints in place, it is handed to
//   the root window, which maps it again: that is when the window manager takes it.
// - Taken again on every notice of a change (WorkAreaWatch).
// - Taken back when the window manager (or anyone) moves or resizes the shown window, once the
//   moves have settled. A window manager that puts the window back to the same place three times
//   in a row insists: it keeps it there until the work area changes.
class WindowAlignment final : public WorkAreaAlignment, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit WindowAlignment(QWidget *window);
    ~WindowAlignment() override;

    void show(const std::function<void()> &show) override;
    void take() override;
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    void takeIfShown();
    void takeBack();
    void setSizeHints();
    bool hasOurSizeHints() const;

    QWidget *const m_window;
    WorkAreaWatch *const m_watch;
    std::uint32_t m_holder = 0; // the never-mapped window that Qt shows the window in
    QTimer m_settle; // the window was moved: wait for the moves to end before taking it back
    QRect m_workArea; // the last one taken, device pixels
    QRect m_refused; // where the window manager put the window instead, the last time
    int m_refusals = 0; // how often in a row it put it there
};

} // namespace platform::xcb
