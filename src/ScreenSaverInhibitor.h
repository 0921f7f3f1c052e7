// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <optional>

class QDBusPendingCallWatcher;
class QWidget;

// Keeps the screen from blanking while its parent window is shown. It asks the desktop's
// org.freedesktop.ScreenSaver service on the session bus for an inhibition; where no such service
// answers and the program runs on X11, it suspends the X server's own screen saver instead. Hiding
// or destroying the window releases either. It watches the window itself, so attaching it is all
// a window has to do. A missing bus or service is no error: nothing is printed, and nothing ever
// waits on the bus, so a hung service cannot hold up the program's end. An Inhibit still
// unanswered at the end is left to the service, which drops the inhibitions of a program that
// leaves the bus.
class ScreenSaverInhibitor final : public QObject
{
    Q_OBJECT

public:
    explicit ScreenSaverInhibitor(QWidget *window);
    ~ScreenSaverInhibitor() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void inhibit();
    void release();
    void inhibitFinished(QDBusPendingCallWatcher *call);
    void suspendX11ScreenSaver(bool suspend);

    QWidget *const m_window;
    bool m_wanted = false; // the window is shown
    QDBusPendingCallWatcher *m_pendingInhibit = nullptr;
    std::optional<uint> m_cookie;
    bool m_x11Suspended = false;
};
