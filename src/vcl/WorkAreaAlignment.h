// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace vcl {

// Keeps a top-level window on the primary screen's work area while it is shown: what a form
// attaches for Align alClient. On X11 the work area is the one the desktop states, taken to the
// device pixel; elsewhere it is Qt's available geometry of the primary screen (Wayland states
// none, so that is the whole output).
// - show() shows the hidden window through `show` (Qt's own showing), placed so that it is
//   mapped where it belongs: the first frame is already right.
// - take() puts the shown window on the work area now.
// - While the window is shown, it takes the work area again whenever that changes, also when
//   another screen becomes the primary one.
class WorkAreaAlignment : public QObject
{
    Q_OBJECT

public:
    // The platform's alignment for `window`, owned by it.
    static WorkAreaAlignment *attach(QWidget *window);

    virtual void show(const std::function<void()> &show) = 0;
    virtual void take() = 0;

protected:
    using QObject::QObject;
};

} // namespace vcl
