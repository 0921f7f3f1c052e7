// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

struct xcb_connection_t;

// The few X11 requests the forms make over Qt's own X connection. Every function does nothing
// (or answers false) when the program does not run on X11.
namespace vcl::x11 {

// Qt's connection to the X server; null elsewhere.
xcb_connection_t *connection();

// From now on, a broken connection to the X server (the server died) ends the program at once
// with exit code 1 and one line on stderr, "<programName>: lost the connection to the X server".
// Without it, Xlib may see the loss before Qt does and print its own lines.
void exitOnLostConnection(const QByteArray &programName);

// Keeps a window that is not yet mapped out of task bars and pagers.
void skipTaskbar(WId window);

// What the window manager may do with a window and which buttons its frame shows, as Motif
// hints; Qt's own choice leaves the buttons to the window manager.
enum MotifFunction : uint32_t {
    FuncResize = 2,
    FuncMove = 4,
    FuncMinimize = 8,
    FuncMaximize = 16,
    FuncClose = 32
};
enum MotifDecoration : uint32_t {
    DecorBorder = 2,
    DecorResizeHandle = 4,
    DecorTitle = 8,
    DecorMenu = 16,
    DecorMinimize = 32,
    DecorMaximize = 64
};
void setMotifHints(WId window, uint32_t functions, uint32_t decorations);

// Places a top-level window at `geometry` in device pixels, whatever Qt's scale: Qt keeps
// geometry in logical pixels, which cannot express every device rectangle.
void placeWindow(WId window, const QRect &geometry);

// Where a window is on the screen, in device pixels; null when it is gone (or this is not X11).
QRect windowGeometry(WId window);

// Suspends the X server's own screen saver, or lets it run again. False where the server has no
// screen-saver extension (or this is not X11); the request is then never sent, since one the
// server does not know would close Qt's whole connection.
bool suspendScreenSaver(bool suspend);

} // namespace vcl::x11
