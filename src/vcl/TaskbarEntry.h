// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWindow>

namespace vcl {

// The program's own task-bar entry on X11: a window that is always iconic, so that it shows in
// the task bar and nowhere else. Forms keep out of the task bar; this entry stands for them.
// A close request through it emits closeRequested; activating it emits activated and the
// window goes back to its iconic state at once.
class TaskbarEntry : public QWindow
{
    Q_OBJECT

public:
    explicit TaskbarEntry(const QString &title);

Q_SIGNALS:
    void closeRequested();
    void activated();

protected:
    bool event(QEvent *event) override;

private:
    void stayIconic(Qt::WindowState state);
};

} // namespace vcl
