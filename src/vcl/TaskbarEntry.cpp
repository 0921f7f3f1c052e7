// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/TaskbarEntry.h"

#include <QTimer>

namespace vcl {

TaskbarEntry::TaskbarEntry(const QString &title)
{
    setTitle(title);
    setFlags(Qt::Window | Qt::FramelessWindowHint);
    setGeometry(0, 0, 1, 1);
    connect(this, &QWindow::windowStateChanged, this, &TaskbarEntry::stayIconic);
}

bool TaskbarEntry::event(QEvent *event)
{
    if (event->type() == QEvent::Close) {
        event->ignore(); // the entry lives as long as the program
        Q_EMIT closeRequested();
        return true;
    }
    return QWindow::event(event);
}

void TaskbarEntry::stayIconic(Qt::WindowState state)
{
    if (state == Qt::WindowMinimized || !isVisible())
        return;
    Q_EMIT activated();
    // Back to the task bar once the window manager has finished restoring it.
    QTimer::singleShot(0, this, [this] { setWindowState(Qt::WindowMinimized); });
}

} // namespace vcl
