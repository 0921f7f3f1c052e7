// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtWayland.h"

#include <QGuiApplication>
#include <QVersionNumber>
#include <QWindow>

#ifdef FARBO2_QT_WAYLAND_ACCESS
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
// Checked against Qt 6.8.2. The connection is public from Qt 6.5; a window's surface comes
// through the native interface QWaylandWindow, declared in a private header but versioned: Qt
// refuses to hand it out if its revision is not the one compiled here (1).
#include <qpa/qplatformwindow.h>
#include <qpa/qplatformwindow_p.h>
#else
// Checked against Qt 6.4.2: both come only as resources of the platform native interface, named
// by strings, and the signal that the surface is gone is found on Qt's window by name.
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformwindow.h>
#endif
#endif

namespace platform::wayland::fromQt {

std::optional<bool> keepsViewport(bool fractionalScales)
{
    // Qt 6.4 uses no viewports. From Qt 6.5 a window's surface gets one exactly where the
    // compositor offers viewports and fractional scaling, and Qt sizes it to the window (read in
    // Qt's QWaylandWindow and run against Qt 6.8.2). A later Qt may do otherwise.
    const QVersionNumber qt = QVersionNumber::fromString(QLatin1String(qVersion()));
    if (qt.majorVersion() != 6 || qt.minorVersion() < 4 || qt.minorVersion() > 8)
        return std::nullopt;
    return qt.minorVersion() >= 5 && fractionalScales;
}

QSize surfaceSize(QWindow *window)
{
#ifdef FARBO2_QT_WAYLAND_ACCESS
    return window && window->handle() ? window->handle()->geometry().size() : QSize();
#else
    Q_UNUSED(window);
    return {};
#endif
}

#if defined(FARBO2_QT_WAYLAND_ACCESS) && QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)

using QNativeInterface::Private::QWaylandWindow;

wl_display *display()
{
    auto *wayland = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>()
                            : nullptr;
    return wayland ? wayland->display() : nullptr;
}

bool canReachSurface(QWindow *window)
{
    window->create();
    return window->nativeInterface<QWaylandWindow>() != nullptr;
}

wl_surface *surfaceOf(QWindow *window)
{
    auto *wayland = window ? window->nativeInterface<QWaylandWindow>() : nullptr;
    return wayland ? wayland->surface() : nullptr;
}

void onSurfaceLost(QWindow *window, QObject *receiver, const char *slot)
{
    if (auto *wayland = window ? window->nativeInterface<QWaylandWindow>() : nullptr)
        QObject::connect(wayland, SIGNAL(surfaceDestroyed()), receiver, slot, Qt::UniqueConnection);
}

#elif defined(FARBO2_QT_WAYLAND_ACCESS)

wl_display *display()
{
    auto *native = qGuiApp ? QGuiApplication::platformNativeInterface() : nullptr;
    return native ? static_cast<wl_display *>(
               native->nativeResourceForIntegration(QByteArrayLiteral("wl_display")))
                  : nullptr;
}

bool canReachSurface(QWindow *window)
{
    window->create();
    return display() != nullptr;
}

wl_surface *surfaceOf(QWindow *window)
{
    auto *native = QGuiApplication::platformNativeInterface();
    if (!window || !native)
        return nullptr;
    return static_cast<wl_surface *>(
        native->nativeResourceForWindow(QByteArrayLiteral("surface"), window));
}

void onSurfaceLost(QWindow *window, QObject *receiver, const char *slot)
{
    // Qt's Wayland window is a QObject of a private class: its signal is found by name.
    if (auto *platformWindow = window ? dynamic_cast<QObject *>(window->handle()) : nullptr)
        QObject::connect(
            platformWindow, SIGNAL(wlSurfaceDestroyed()), receiver, slot, Qt::UniqueConnection);
}

#else

wl_display *display()
{
    return nullptr;
}
bool canReachSurface(QWindow *)
{
    return false;
}
wl_surface *surfaceOf(QWindow *)
{
    return nullptr;
}
void onSurfaceLost(QWindow *, QObject *, const char *) { }

#endif

} // namespace platform::wayland::fromQt
