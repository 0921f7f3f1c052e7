// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11.h"

#include "Ewmh.h"
#include "X11Reply.h"

#include <QGuiApplication>
#include <QPointer>

#include <xcb/screensaver.h>
#include <xcb/xcb.h>
// Xlib last: its macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace platform::xcb {

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

namespace {

// The atoms of the application object's connection, kept as its child: a later application
// object (tests make several) has a connection of its own.
class EwmhAtoms : public QObject
{
public:
    explicit EwmhAtoms(xcb_connection_t *c)
        : QObject(qApp)
    {
        valid = xcb_ewmh_init_atoms_replies(&atoms, xcb_ewmh_init_atoms(c, &atoms), nullptr);
    }
    ~EwmhAtoms() override
    {
        if (valid)
            xcb_ewmh_connection_wipe(&atoms);
    }

    xcb_ewmh_connection_t atoms {};
    bool valid = false;
};

xcb_atom_t motifHintsAtom(xcb_connection_t *c)
{
    static constexpr char name[] = "_MOTIF_WM_HINTS";
    const auto reply = replyTo(
        xcb_intern_atom_reply, c, xcb_intern_atom(c, 0, sizeof name - 1, name));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// What the window manager may do with a window and which buttons its frame shows, as Motif
// hints (no library of the field covers them).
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

std::array<uint32_t, 5> motifHints(const Frame &frame)
{
    constexpr uint32_t hasFunctions = 1, hasDecorations = 2;
    // Frameless: nothing the user could move or resize it with; a close request from the
    // desktop still reaches the window.
    if (frame.frameless)
        return { hasFunctions | hasDecorations, FuncClose, 0, 0, 0 };
    uint32_t functions = FuncMove;
    uint32_t decorations = DecorBorder | DecorTitle;
    if (frame.sizeable) {
        functions |= FuncResize;
        decorations |= DecorResizeHandle;
    }
    if (frame.closeButton) {
        functions |= FuncClose;
        decorations |= DecorMenu;
    }
    if (frame.minimizeButton) {
        functions |= FuncMinimize;
        decorations |= DecorMinimize;
    }
    if (frame.maximizeButton) {
        functions |= FuncMaximize;
        decorations |= DecorMaximize;
    }
    return { hasFunctions | hasDecorations, functions, decorations, 0, 0 };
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

const xcb_ewmh_connection_t *ewmh()
{
    static QPointer<EwmhAtoms> atoms;
    xcb_connection_t *c = connection();
    if (!c)
        return nullptr;
    if (!atoms)
        atoms = new EwmhAtoms(c);
    return atoms->valid ? &atoms->atoms : nullptr;
}

void exitOnLostConnection(const QByteArray &programName)
{
    if (!connection())
        return;
    std::snprintf(g_lostConnectionLine, sizeof g_lostConnectionLine,
        "%s: lost the connection to the X server\n", programName.constData());
    // Replaces Qt's handler, which prints a line and then lets Xlib print two more.
    XSetIOErrorHandler(lostConnection);
}

void declareFrame(WId window, const Frame &frame)
{
    xcb_connection_t *c = connection();
    const xcb_ewmh_connection_t *atoms = ewmh();
    if (!c || !atoms)
        return;
    const auto w = static_cast<xcb_window_t>(window);
    // Qt merges its own states into what is already there when it maps the window.
    xcb_change_property(c, XCB_PROP_MODE_APPEND, w, atoms->_NET_WM_STATE, XCB_ATOM_ATOM, 32, 1,
        &atoms->_NET_WM_STATE_SKIP_TASKBAR);
    const xcb_atom_t hints = motifHintsAtom(c);
    const auto value = motifHints(frame);
    xcb_change_property(
        c, XCB_PROP_MODE_REPLACE, w, hints, hints, 32, value.size(), value.data());
}

void placeWindow(WId window, const QRect &geometry)
{
    xcb_connection_t *c = connection();
    if (!c || geometry.isEmpty())
        return;
    const std::array<uint32_t, 4> values { static_cast<uint32_t>(geometry.x()),
        static_cast<uint32_t>(geometry.y()), static_cast<uint32_t>(geometry.width()),
        static_cast<uint32_t>(geometry.height()) };
    xcb_configure_window(c, static_cast<xcb_window_t>(window),
        XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH
            | XCB_CONFIG_WINDOW_HEIGHT,
        values.data());
    xcb_flush(c);
}

QRect windowGeometry(WId window)
{
    xcb_connection_t *c = connection();
    if (!c)
        return {};
    const auto w = static_cast<xcb_window_t>(window);
    // A window that is gone has no geometry, and that is all.
    const auto size = replyTo(xcb_get_geometry_reply, c, xcb_get_geometry(c, w));
    if (!size)
        return {};
    // The window manager's frame is its parent: the position on the screen is the root's.
    const auto origin = replyTo(
        xcb_translate_coordinates_reply, c, xcb_translate_coordinates(c, w, size->root, 0, 0));
    if (!origin)
        return {};
    return QRect(origin->dst_x, origin->dst_y, size->width, size->height);
}

bool suspendScreenSaver(bool suspend)
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    // A request of an extension the server lacks would close Qt's whole connection.
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(c, &xcb_screensaver_id);
    if (!extension || !extension->present)
        return false;
    xcb_screensaver_suspend(c, suspend ? 1 : 0);
    xcb_flush(c);
    return true;
}

} // namespace platform::xcb
