// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one place that chooses a back end: X11 where Qt connected to an X server, Wayland where it
// connected to a compositor, Qt's own means wherever the cheaper road is not there or cannot be
// made.

#include "platform/Platform.h"

#include "platform/qt/PaletteFill.h"
#include "platform/qt/ScreenAlignment.h"
#include "platform/wayland/Wayland.h"
#include "platform/wayland/WaylandAlignment.h"
#include "platform/wayland/WaylandFill.h"
#include "platform/xcb/X11.h"
#include "platform/xcb/X11Alignment.h"
#include "platform/xcb/X11Fill.h"

#include <QGuiApplication>

#include <cstdio>

namespace platform {

namespace {

QByteArray g_programName = "farbo2";

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

void initialize(const QByteArray &programName)
{
    g_programName = programName;
    xcb::exitOnLostConnection(programName);
    wayland::leaveTitleBarsOutOfQt(); // before the first window is shown
    wayland::quietenQt();
}

void finish()
{
    wayland::releaseGlobals();
}

ColourFill *attachFill(QWidget *window)
{
    if (xcb::canFillOnServer())
        return new xcb::WindowFill(window);
    if (wayland::canFillOnCompositor()) {
        QString why;
        if (ColourFill *fill = wayland::SurfaceFill::create(window, &why))
            return fill;
        std::fprintf(stderr, "%s: the compositor cannot fill the window: %s; Qt paints it instead\n",
            g_programName.constData(), qPrintable(why));
    }
    // A Wayland compositor shows one frame at a time anyway; painting more is wasted.
    return new qt::PaletteFill(window, onWayland());
}

WorkAreaAlignment *attachAlignment(QWidget *window)
{
    if (xcb::connection())
        return new xcb::WindowAlignment(window);
    if (onWayland())
        return new wayland::MaximizedAlignment(window);
    return new qt::ScreenAlignment(window);
}

void declareFrame(QWidget *window, const Frame &frame)
{
    if (xcb::connection())
        xcb::declareFrame(window->winId(), frame);
}

QRect nativeGeometry(const QWidget *window)
{
    return xcb::connection() ? xcb::windowGeometry(window->winId()) : QRect();
}

bool clientDrawsTitleBars()
{
    return wayland::clientDrawsTitleBars();
}

bool windowsHaveTaskbarEntries()
{
    return xcb::connection() != nullptr;
}

bool suspendScreenSaver(bool suspend)
{
    return xcb::suspendScreenSaver(suspend);
}

} // namespace platform
