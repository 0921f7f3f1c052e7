// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "vcl/Graphics.h"

#include <QWidget>

struct xcb_connection_t;

// The few X11 requests the forms make over Qt's own X connection. Every function does nothing
// (or answers false) when the program does not run on X11.
namespace vcl::x11 {

// True when the program runs on X11 with a TrueColor visual of at least 24 bits, where a
// window's background pixel is simply 0x00RRGGBB.
bool canFillOnServer();

// Makes the X server fill windows with a colour (their background pixel), now and on every
// expose, without a round trip through Qt's painting. Made once per form, it keeps the X
// connection: looking that up through Qt costs more than the fill's two requests.
class ServerFill
{
public:
    ServerFill(); // on the application's X connection; fill() does nothing elsewhere
    void fill(WId window, TColor colour) const;

private:
    xcb_connection_t *m_connection;
};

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

} // namespace vcl::x11
