// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/X11.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
// Xlib last: its macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace vcl::x11 {
namespace {

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

char g_lostConnectionLine[256] = "lost the connection to the X server\n";

int lostConnection(Display *)
{
    // Called inside Xlib with its lock held: nothing may touch the connection again, and exit()
    // would run destructors that do, so the program ends here and now.
    std::fputs(g_lostConnectionLine, stderr);
    std::_Exit(1);
}

} // namespace

void exitOnLostConnection(const QByteArray &programName)
{
    if (!connection())
        return;
    std::snprintf(g_lostConnectionLine, sizeof g_lostConnectionLine,
        "%s: lost the connection to the X server\n", programName.constData());
    // Replaces Qt's handler, which prints a line and then lets Xlib print two more.
    XSetIOErrorHandler(lostConnection);
}

bool canFillOnServer()
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen || screen->root_depth < 24)
        return false;
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            if (v.data->visual_id == screen->root_visual)
                return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xFF0000
                    && v.data->green_mask == 0x00FF00 && v.data->blue_mask == 0x0000FF;
        }
    }
    return false;
}

ServerFill::ServerFill()
    : m_connection(connection())
{
}

void ServerFill::fill(WId window, TColor colour) const
{
    xcb_connection_t *c = m_connection;
    if (!c)
        return;
    const auto w = static_cast<xcb_window_t>(window);
    const QColor q = toQColor(colour);
    const std::array<uint32_t, 1> pixel { static_cast<uint32_t>(q.rgb() & 0xFFFFFF) };
    xcb_change_window_attributes(c, w, XCB_CW_BACK_PIXEL, pixel.data());
    xcb_clear_area(c, 0, w, 0, 0, 0, 0); // width and height 0: the whole window
    xcb_flush(c);
}

void setMotifHints(WId window, uint32_t functions, uint32_t decorations)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    const xcb_atom_t hints = atom(c, "_MOTIF_WM_HINTS");
    constexpr uint32_t hasFunctions = 1, hasDecorations = 2;
    const std::array<uint32_t, 5> value { hasFunctions | hasDecorations, functions, decorations, 0,
        0 };
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window), hints, hints,
        32, value.size(), value.data());
}

void skipTaskbar(WId window)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    const auto w = static_cast<xcb_window_t>(window);
    const xcb_atom_t skip = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    // Qt merges its own states into what is already there when it maps the window.
    xcb_change_property(
        c, XCB_PROP_MODE_APPEND, w, atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1, &skip);
}

} // namespace vcl::x11
