// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct wl_compositor;
struct wl_display;
struct wl_shm;
struct wl_subcompositor;
struct wp_single_pixel_buffer_manager_v1;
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
    wp_single_pixel_buffer_manager_v1 *singlePixelBuffers = nullptr;
    bool serverDecorations = false; // the compositor draws title bars (xdg-decoration)
    bool fractionalScales = false; // the compositor offers wp_fractional_scale_manager_v1
};

// Null where the program does not run on Wayland (or before the application object exists).
const Globals *globals();

// Lets the globals go, before the application object goes.
void releaseGlobals();

// To be called once the application object exists and before any window is shown: Qt is told
// to draw no title bars. Where the compositor draws them (xdg-decoration: KDE, sway), Qt has none
// to draw; where it does not (GNOME, weston), the form library draws its own, as the form
// declares it (Qt's own always shows an icon and three buttons). It also spares the start of
// OpenGL (EGL, and with it a whole driver stack) that Qt 6.4 makes as soon as it asks whether it
// may draw a title bar itself. Left alone where the user has set Qt's switch for it.
void leaveTitleBarsOutOfQt();

// To be called once the application object exists. Qt 6.8's text-input support warns on stderr
// whenever a window with text fields goes on GNOME 48 ("Got leave event for surface 0x0"), of an
// order of events that is harmless: that category's warnings are left out (QT_LOGGING_RULES can
// still show them).
void quietenQt();

// True where the program runs on Wayland, the compositor leaves title bars to its clients and
// Qt draws none (leaveTitleBarsOutOfQt()).
bool clientDrawsTitleBars();

} // namespace platform::wayland
