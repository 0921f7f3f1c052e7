// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/X11Alignment.h"

#include "vcl/X11.h"
#include "vcl/X11Reply.h"
#include "vcl/X11WorkArea.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstring>

namespace vcl::x11 {

namespace {

// Each event that starts m_settle again restarts this wait, so takeBack() runs once after a burst,
// not for every step of it.
constexpr int settleMs = 100;
constexpr int insists = 3;

// WM_NORMAL_HINTS (ICCCM 4.1.2.3): the flags we set, and the gravity that places the window
// itself, not a frame, at the given position.
enum : uint32_t { USPosition = 1, USSize = 2, PWinGravity = 512 };
constexpr uint32_t staticGravity = 10;

// Asks the server and waits for the answer; XCB_NONE if the window is gone, which makes show()
// fall back to a plain showing.
xcb_window_t rootOf(xcb_connection_t *c, xcb_window_t window)
{
    const auto geometry = replyTo(xcb_get_geometry_reply, c, xcb_get_geometry(c, window));
    return geometry ? geometry->root : XCB_NONE;
}

} // namespace

WindowAlignment::WindowAlignment(QWidget *window)
    : WorkAreaAlignment(window)
    , m_window(window)
    , m_watch(new WorkAreaWatch(this))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMs);
    connect(&m_settle, &QTimer::timeout, this, &WindowAlignment::takeBack);
    connect(m_watch, &WorkAreaWatch::changed, this, &WindowAlignment::takeIfShown);
    qApp->installNativeEventFilter(this);
}

WindowAlignment::~WindowAlignment()
{
    // The holder is made with bare xcb calls, so Qt does not know of it and it has to be destroyed
    // by hand.
    qApp->removeNativeEventFilter(this);
    if (xcb_connection_t *c = connection(); c && m_holder) {
        xcb_destroy_window(c, m_holder);
        xcb_flush(c);
    }
}

// The window is mapped inside a holder that is itself never mapped, so nothing appears yet. By the
// time it moves to the root window, its place and hints are already set.
void WindowAlignment::show(const std::function<void()> &show)
{
    xcb_connection_t *c = connection();
    const auto window = static_cast<xcb_window_t>(m_window->winId());
    const QRect area = primaryWorkArea(window);
    const xcb_window_t root = c ? rootOf(c, window) : XCB_NONE;
    if (area.isEmpty() || root == XCB_NONE) {
        show();
        return;
    }
    // setSizeHints() below builds the hints from m_workArea, so it must be set first.
    m_workArea = area;
    m_refusals = 0;
    // Made at the first showing and kept for later ones, until the destructor.
    if (!m_holder) {
        m_holder = xcb_generate_id(c);
        const uint32_t overrideRedirect = 1;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, m_holder, root, 0, 0, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
            &overrideRedirect);
    }
    xcb_reparent_window(c, window, m_holder, 0, 0);
    placeWindow(window, area);
    show(); // Qt gives its own size hints and maps the window, inside the holder
    // Must come after show(), or Qt's hints would replace ours, and before the move to the root,
    // when the window manager reads them.
    setSizeHints();
    // Mapped when it was taken away, the window is mapped again on the root window: with the
    // root's redirection, that asks the window manager, which now reads our hints.
    xcb_reparent_window(c, window, root, int16_t(area.x()), int16_t(area.y()));
    xcb_flush(c);
}

// The property as 18 32-bit words: flags first (1 + 2 + 512 = 515), then x, y, width and height,
// and the gravity last. Words without a flag stay 0.
std::array<uint32_t, 18> WindowAlignment::sizeHints() const
{
    std::array<uint32_t, 18> hints {};
    hints[0] = USPosition | USSize | PWinGravity;
    hints[1] = static_cast<uint32_t>(m_workArea.x());
    hints[2] = static_cast<uint32_t>(m_workArea.y());
    hints[3] = static_cast<uint32_t>(m_workArea.width());
    hints[4] = static_cast<uint32_t>(m_workArea.height());
    hints[17] = staticGravity;
    return hints;
}

void WindowAlignment::setSizeHints()
{
    xcb_connection_t *c = connection();
    if (!c || m_workArea.isEmpty())
        return;
    const auto hints = sizeHints();
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(m_window->winId()),
        XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, hints.size(), hints.data());
}

// Writing the hints causes a property event that starts m_settle again; this comparison ends that
// circle, as the next takeBack() finds them in place. Without a connection it answers true, since
// nothing could be written.
bool WindowAlignment::hasOurSizeHints() const
{
    xcb_connection_t *c = connection();
    if (!c)
        return true;
    const auto cookie = xcb_get_property(c, 0, static_cast<xcb_window_t>(m_window->winId()),
        XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18);
    const auto reply = replyTo(xcb_get_property_reply, c, cookie);
    const auto hints = sizeHints();
    return reply && reply->format == 32
        && xcb_get_property_value_length(reply.get()) == int(sizeof hints)
        && std::memcmp(xcb_get_property_value(reply.get()), hints.data(), sizeof hints) == 0;
}

void WindowAlignment::take()
{
    const WId window = m_window->winId();
    const QRect area = primaryWorkArea(window);
    if (area.isEmpty())
        return;
    m_workArea = area;
    // A new work area gets the full number of attempts again.
    m_refusals = 0;
    setSizeHints();
    placeWindow(window, area);
}

void WindowAlignment::takeIfShown()
{
    if (m_window->isVisible())
        take();
}

void WindowAlignment::takeBack()
{
    if (!m_window->isVisible() || m_workArea.isEmpty())
        return;
    if (!hasOurSizeHints())
        setSizeHints(); // Qt gave its own when it placed the window itself
    const QRect now = windowGeometry(m_window->winId());
    // An empty rectangle means there is no window left to place.
    if (now.isEmpty() || now == m_workArea) {
        m_refusals = 0;
        return;
    }
    // Counts how often the same wrong geometry comes back in a row; a different one starts again
    // at 1.
    m_refusals = now == m_refused ? m_refusals + 1 : 1;
    m_refused = now;
    // With insists at 3, the first and second sighting of a geometry each place the window again;
    // at the third it is left where it is.
    if (m_refusals >= insists)
        return;
    placeWindow(m_window->winId(), m_workArea);
}

bool WindowAlignment::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // Before the native window exists, winId() would create it from within the filter.
    if (eventType != "xcb_generic_event_t" || !m_window->testAttribute(Qt::WA_WState_Created))
        return false;
    const auto window = static_cast<xcb_window_t>(m_window->winId());
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks events sent by another client. Window managers report moves that way too,
    // so it is masked off to let those count.
    switch (event->response_type & 0x7F) {
    case XCB_CONFIGURE_NOTIFY:
        if (reinterpret_cast<const xcb_configure_notify_event_t *>(event)->window == window)
            m_settle.start();
        break;
    case XCB_PROPERTY_NOTIFY: {
        const auto *e = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (e->window == window && e->atom == XCB_ATOM_WM_NORMAL_HINTS && m_window->isVisible())
            m_settle.start();
        break;
    }
    default:
        break;
    }
    // The events are only observed; Qt must still get them to keep its own geometry right.
    return false;
}

} // namespace vcl::x11
