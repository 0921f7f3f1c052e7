// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct wl_compositor;
struct wl_display;
struct wl_shm;
struct wl_subcompositor;
struct wp_viewporter;

// What the forms need of the Wayland compositor beyond Qt: its globals for a fill of our own, and
// the choice that keeps OpenGL out of a program that draws none. Every function does nothing (or
// answers null) when the program does not run on Wayland, or where this build cannot reach Qt's
// connection (QtWayland.h).
namespace platform::wayland {

// The compositor's globals, bound once on Qt's own connection; their events are dispatched by
// Qt's event loop, on this thread. A global the compositor lacks is null.
struct Globals
{
    wl_display *display = nullptr;
    wl_compositor *compositor = nullptr;
    wl_subcompositor *subcompositor = nullptr;
    wp_viewporter *viewporter = nullptr;
    wl_shm *shm = nullptr;
    bool serverDecorations = false; // the compositor draws title bars (xdg-decoration)
};

// Null where the program does not run on Wayland (or before the application object exists).
const Globals *globals();

// To be called once the application object exists and before any window is shown. Qt 6.4 starts
// OpenGL (EGL, and with it a whole driver stack) as soon as it asks whether it may draw a title
// bar itself, whatever the window. Where the compositor draws title bars, Qt has none to draw, so
// it is told not to ask. Where it does not (GNOME, weston), Qt's own title bar needs that start.
void preferServerDecorations();

} // namespace platform::wayland
