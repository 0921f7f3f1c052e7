// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenAlignment.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform::qt {

// Places the window by Qt's available geometry, listening to the application for a change of
// primary screen and to that screen for a change of its area.
ScreenAlignment::ScreenAlignment(QWidget *window)
    : WorkAreaAlignment(window)
    , m_window(window)
{
    connect(qApp, &QGuiApplication::primaryScreenChanged, this,
        &ScreenAlignment::followPrimaryScreen);
    followPrimaryScreen();
}

void ScreenAlignment::show(const std::function<void()> &show)
{
    take();
    show();
}

void ScreenAlignment::take()
{
    if (QScreen *screen = QGuiApplication::primaryScreen())
        m_window->setGeometry(screen->availableGeometry());
}

void ScreenAlignment::followPrimaryScreen()
{
    // Without this, a former primary screen would still trigger moves. On the first call there is
    // no connection to drop.
    disconnect(m_screenConnection);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        m_screenConnection = connect(
            screen, &QScreen::availableGeometryChanged, this, &ScreenAlignment::takeIfShown);
    }
    takeIfShown();
}

void ScreenAlignment::takeIfShown()
{
    // A hidden window is left alone, since show() places it anyway.
    if (m_window->isVisible())
        take();
}

} // namespace platform::qt
