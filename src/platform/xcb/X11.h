// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Platform.h"

#include <QWidget>

struct xcb_connection_t;

// The few X11 requests the forms make over Qt's own X connection. Every function does nothing
// (or answers false or null) when the program does not run on X11.
namespace platform::xcb {

// Qt's connection to the X server; null elsewhere.
xcb_connection_t *connection();

// From now on, a broken connection to the X server (the server died) ends the program at once
// with exit code 1 and one line on stderr, "<programName>: lost the connection to the X server".
// Without it, Xlib may see the loss before Qt does and print its own lines.
void exitOnLostConnection(const QByteArray &programName);

// Keeps a window that is not yet mapped out of task bars and pagers, and tells the window
// manager what it may do with it and which buttons its frame shows (Motif hints): Qt's own
// choice leaves the buttons to the window manager.
void declareFrame(WId window, const Frame &frame);

// Places a top-level window at `geometry` in device pixels, whatever Qt's scale: Qt keeps
// geometry in logical pixels, which cannot express every device rectangle.
void placeWindow(WId window, const QRect &geometry);

// Where a window is on the screen, in device pixels; null when it is gone (or this is not X11).
QRect windowGeometry(WId window);

// Suspends the X server's own screen saver, or lets it run again. False where the server has no
// screen-saver extension (or this is not X11); the request is then never sent, since one the
// server does not know would close Qt's whole connection.
bool suspendScreenSaver(bool suspend);

} // namespace platform::xcb
