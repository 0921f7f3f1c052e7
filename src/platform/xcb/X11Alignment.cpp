// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Alignment.h"

#include "X11.h"
#include "X11Reply.h"
#include "X11WorkArea.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

#include <cstdlib>
#include <cstring>

namespace platform::xcb {

namespace {

// Each notice of a change restarts the timer, so takeBack() runs 100 ms after the last of a burst,
// not once per step of a move.
constexpr int settleMs = 100;
// The third settling in a row at the same wrong place ends the contest: counts 1 and 2 place the
// window again, count 3 leaves it there.
constexpr int insists = 3;

// WM_NORMAL_HINTS for `area`: position and size as the user's own, and the gravity that places
// the window itself, not a frame, at the position.
xcb_size_hints_t sizeHintsFor(const QRect &area)
{
    // Zeroed first, because hasOurSizeHints() compares the whole structure byte by byte, unset
    // fields included.
    xcb_size_hints_t hints {};
    xcb_icccm_size_hints_set_position(&hints, 1, area.x(), area.y());
    xcb_icccm_size_hints_set_size(&hints, 1, area.width(), area.height());
    xcb_icccm_size_hints_set_win_gravity(&hints, XCB_GRAVITY_STATIC);
    return hints;
}

xcb_window_t rootOf(xcb_connection_t *c, xcb_window_t window)
{
    // The geometry reply names the root of the window's screen. A window that is gone gives
    // XCB_NONE, and show() then falls back to Qt's plain showing.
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
    // The filter sees the events of the whole application, so nativeEventFilter() has to pick out
    // those of this window.
    qApp->installNativeEventFilter(this);
}

WindowAlignment::~WindowAlignment()
{
    qApp->removeNativeEventFilter(this);
    if (xcb_connection_t *c = connection(); c && m_holder) {
        xcb_destroy_window(c, m_holder);
        xcb_flush(c);
    }
}

void WindowAlignment::show(const std::function<void()> &show)
{
    xcb_connection_t *c = connection();
    // winId() creates the native window if there is none yet; the requests below need its id
    // before Qt maps it.
    const auto window = static_cast<xcb_window_t>(m_window->winId());
    const QRect area = primaryWorkArea(window);
    const xcb_window_t root = c ? rootOf(c, window) : XCB_NONE;
    if (area.isEmpty() || root == XCB_NONE) {
        show();
        return;
    }
    m_workArea = area;
    m_refusals = 0;
    // Made at the first show and kept for later ones, until the destructor destroys it.
    if (!m_holder) {
        m_holder = xcb_generate_id(c);
        const uint32_t overrideRedirect = 1;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, m_holder, root, 0, 0, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
            &overrideRedirect);
    }
    // This must come before show(): a map request inside the holder does not go to the window
    // manager, which would otherwise read Qt's hints first.
    xcb_reparent_window(c, window, m_holder, 0, 0);
    placeWindow(window, area);
    show(); // Qt gives its own size hints and maps the window, inside the holder
    // After show(), which would overwrite these hints, and before the window goes to the root,
    // where the window manager reads them.
    setSizeHints();
    // Mapped when it was taken away, the window is mapped again on the root window: with the
    // root's redirection, that asks the window manager, which now reads our hints.
    xcb_reparent_window(c, window, root, int16_t(area.x()), int16_t(area.y()));
    xcb_flush(c);
}

void WindowAlignment::setSizeHints()
{
    xcb_connection_t *c = connection();
    if (!c || m_workArea.isEmpty())
        return;
    xcb_size_hints_t hints = sizeHintsFor(m_workArea);
    xcb_icccm_set_wm_normal_hints(c, static_cast<xcb_window_t>(m_window->winId()), &hints);
}

// Asks the X server, a round trip. Without a connection it answers true, so that nothing is
// written; a failed read counts as hints that are not ours.
bool WindowAlignment::hasOurSizeHints() const
{
    xcb_connection_t *c = connection();
    if (!c)
        return true;
    xcb_size_hints_t stated {};
    xcb_generic_error_t *error = nullptr;
    const bool read = xcb_icccm_get_wm_normal_hints_reply(c,
        xcb_icccm_get_wm_normal_hints(c, static_cast<xcb_window_t>(m_window->winId())), &stated,
        &error);
    std::free(error);
    const xcb_size_hints_t ours = sizeHintsFor(m_workArea);
    return read && std::memcmp(&stated, &ours, sizeof ours) == 0;
}

void WindowAlignment::take()
{
    const WId window = m_window->winId();
    const QRect area = primaryWorkArea(window);
    // With no area stated, the last one taken stays in force.
    if (area.isEmpty())
        return;
    m_workArea = area;
    // A fresh area gives the window manager a fresh count of refusals.
    m_refusals = 0;
    // Hints go before the placement, so that a window manager that checks sizes against them finds
    // the new ones.
    setSizeHints();
    placeWindow(window, area);
}

void WindowAlignment::takeIfShown()
{
    // A hidden window needs nothing here, since show() reads the work area anew.
    if (m_window->isVisible())
        take();
}

void WindowAlignment::takeBack()
{
    if (!m_window->isVisible() || m_workArea.isEmpty())
        return;
    // Written only when they differ: each write brings a property notice that starts the timer
    // again, so writing every time would repeat without end.
    if (!hasOurSizeHints())
        setSizeHints(); // Qt gave its own when it placed the window itself
    const QRect now = windowGeometry(m_window->winId());
    if (now.isEmpty() || now == m_workArea) {
        m_refusals = 0;
        return;
    }
    // Only the same place counts on; a window found at another wrong place starts again at 1.
    m_refusals = now == m_refused ? m_refusals + 1 : 1;
    m_refused = now;
    if (m_refusals >= insists)
        return;
    placeWindow(m_window->winId(), m_workArea);
}

bool WindowAlignment::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // The attribute is tested before winId(), which would otherwise create a native window from
    // within the filter.
    if (eventType != "xcb_generic_event_t" || !m_window->testAttribute(Qt::WA_WState_Created))
        return false;
    const auto window = static_cast<xcb_window_t>(m_window->winId());
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks events sent by another client. Window managers send configure notices that
    // way, so it is masked off to let them count too.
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
    // Qt still has to handle these events itself, so none is swallowed.
    return false;
}

} // namespace platform::xcb
