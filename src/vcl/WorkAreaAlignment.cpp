// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/WorkAreaAlignment.h"

#include "vcl/X11.h"
#include "vcl/X11Alignment.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace vcl {

namespace {

// Qt's own idea of the work area, in logical pixels: the primary screen's available geometry.
class AvailableGeometryAlignment final : public WorkAreaAlignment
{
public:
    explicit AvailableGeometryAlignment(QWidget *window)
        : WorkAreaAlignment(window)
        , m_window(window)
    {
        connect(qApp, &QGuiApplication::primaryScreenChanged, this,
            &AvailableGeometryAlignment::followPrimaryScreen);
        // The signal tells only of later changes, so the first screen is hooked up by hand.
        followPrimaryScreen();
    }

    void show(const std::function<void()> &show) override
    {
        // Placed while still hidden, so that the window does not appear at its old geometry first.
        take();
        show();
    }

    void take() override
    {
        // With no screen at all, the window keeps the geometry it has.
        if (QScreen *screen = QGuiApplication::primaryScreen())
            m_window->setGeometry(screen->availableGeometry());
    }

private:
    void followPrimaryScreen()
    {
        // Without this, the former primary screen would go on triggering placements. On the first
        // call the connection is still empty and there is nothing to drop.
        disconnect(m_screenConnection);
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            m_screenConnection = connect(screen, &QScreen::availableGeometryChanged, this,
                &AvailableGeometryAlignment::takeIfShown);
        }
        takeIfShown();
    }

    void takeIfShown()
    {
        // A hidden window can wait: show() takes the area that is current by then.
        if (m_window->isVisible())
            take();
    }

    QWidget *const m_window;
    QMetaObject::Connection m_screenConnection;
};

} // namespace

WorkAreaAlignment *WorkAreaAlignment::attach(QWidget *window)
{
    if (x11::connection())
        return new x11::WindowAlignment(window);
    return new AvailableGeometryAlignment(window);
}

} // namespace vcl
