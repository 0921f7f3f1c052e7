// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

namespace platform {

// Keeps a top-level window on the primary screen's work area while it is shown. One is attached
// to a window by attachAlignment().
// - show() shows the hidden window through `show` (Qt's own showing), placed so that it is
//   mapped where it belongs: the first frame is already right.
// - take() puts the shown window on the work area now.
// - While the window is shown, it takes the work area again whenever that changes, also when
//   another screen becomes the primary one.
// - release() leaves the window to its own geometry again, before the alignment goes.
class WorkAreaAlignment : public QObject
{
public:
    virtual void show(const std::function<void()> &show) = 0;
    virtual void take() = 0;
    virtual void release() { }

protected:
    using QObject::QObject;
};

} // namespace platform
