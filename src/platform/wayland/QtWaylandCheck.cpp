// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Configure check: does this Qt offer, in a form QtWayland.cpp was checked against, its Wayland
// connection and a window's surface?
#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformwindow_p.h>

using QNativeInterface::Private::QWaylandWindow;
static_assert(QNativeInterface::Private::TypeInfo<QWaylandWindow>::revision() == 1);

int main()
{
    auto *app = qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>();
    auto *window = QWindow().nativeInterface<QWaylandWindow>();
    QObject::connect(window, &QWaylandWindow::surfaceDestroyed, [] { });
    return app->display() && window->surface();
}
#elif QT_VERSION >= QT_VERSION_CHECK(6, 4, 0)
#include <QGuiApplication>
#include <qpa/qplatformnativeinterface.h>

int main()
{
    return QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("wl_display")
        != nullptr;
}
#else
#error "no checked way to Qt's Wayland surfaces"
#endif
