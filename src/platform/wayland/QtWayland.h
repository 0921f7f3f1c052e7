// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

#include <optional>

struct wl_display;
struct wl_surface;

class QObject;
class QWindow;

// Qt's own Wayland connection and a window's surface. Qt gives them out by other means in each
// release; this is the one place that knows them. Where the build found none (see
// CMakeLists.txt), everything here answers null.
namespace platform::wayland::fromQt {

// Qt's connection to the compositor; null where Qt runs elsewhere.
wl_display *display();

// True where Qt will give out the surfaces of `window` once they exist; creates the native
// window.
bool canReachSurface(QWindow *window);

// Qt's surface of a shown window; null before it exists.
wl_surface *surfaceOf(QWindow *window);

// The size of Qt's surface of a window that Qt draws no title bar on: the window's geometry as
// Qt's platform window holds it. Qt sets it in the same call in which it answers the
// compositor's configure, before any of our code runs; QWidget's size may follow later.
QSize surfaceSize(QWindow *window);

// Whether Qt keeps a viewport of its own on its windows' surfaces (a surface takes one only):
// `fractionalScales` says whether the compositor offers fractional scaling. Empty for a Qt
// release this was not checked against.
std::optional<bool> keepsViewport(bool fractionalScales);

// Connects `slot` of `receiver` (a SLOT() string) to Qt's notice that it lets go of the window's
// surface: hidden, or its role changed. Once per receiver and window.
void onSurfaceLost(QWindow *window, QObject *receiver, const char *slot);

} // namespace platform::wayland::fromQt
