// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/WorkAreaAlignment.h"

#include <QElapsedTimer>
#include <QTimer>

class QWidget;

namespace platform::wayland {

// A window held on the work area where only the compositor knows it (Wayland tells clients
// nothing of panels): shown maximized, with no fixed size, it gets exactly the work area from the
// compositor and follows it as panels change and outputs come and go.
// - When the user or the compositor takes the maximized state away, it asks for it again a moment
//   later, by showing the window anew, maximized from its first frame: asked of a shown window,
//   some compositors (GNOME 43 with Qt 6.4) keep the window's earlier geometry. A compositor that
//   never gave the state (sway tiles its windows instead) is not asked again; one that takes it
//   away three times in a row, each time within a moment of being asked, insists: it is left
//   alone until the screens change.
// - A minimized or full-screen window is left as it is.
class MaximizedAlignment final : public WorkAreaAlignment
{
    Q_OBJECT

public:
    explicit MaximizedAlignment(QWidget *window);

    void show(const std::function<void()> &show) override;
    void take() override;
    void release() override; // no longer maximized

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void askAgain();
    void screensChanged();

    QWidget *const m_window;
    QTimer m_again; // the state was taken away: ask again once things have settled
    QElapsedTimer m_lastAsked; // when it was last asked for again
    int m_tries = 0; // asked again, each soon after the last, this many times in a row
    bool m_askingAgain = false; // the window is shown anew for it
    bool m_given = false; // the compositor has maximized the window since it was shown
};

} // namespace platform::wayland
