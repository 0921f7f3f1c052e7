// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QRect>
#include <QWindow>

#include <cstdint>
#include <vector>

struct xcb_connection_t;

// The primary monitor's work area as the X desktop states it, and the notice that it changed.
// Nothing here places windows.
namespace platform::xcb {

// The primary monitor of the screen that `window` is on (RandR: the primary monitor, else the
// first; the primary output's CRTC where the server knows no monitors; else the whole screen),
// cut to what the window manager states as the work area, in device pixels. Null where the
// program does not run on X11.
QRect primaryWorkArea(WId window);

// Emits changed() when something that primaryWorkArea() reads may have changed: the work-area
// properties or the current desktop on the root window, the screen's RandR configuration (its
// size, outputs, CRTCs, the primary) or the window manager. Several notices that come together
// give one signal, from the event loop.
class WorkAreaWatch : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit WorkAreaWatch(QObject *parent = nullptr);
    ~WorkAreaWatch() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

Q_SIGNALS:
    void changed();

private:
    void followCurrentDesktop();
    void notice();

    xcb_connection_t *const m_connection;
    std::uint8_t m_randrEvents = 0; // the first RandR event code; 0 without RandR
    std::vector<std::uint32_t> m_managerSelections; // WM_S<screen>, a window manager's own
    std::uint32_t m_perMonitorWorkAreas = 0; // _GTK_WORKAREAS_D<current desktop>
    bool m_noticePending = false;
};

} // namespace platform::xcb
