// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11WorkArea.h"

#include "Ewmh.h"
#include "WorkArea.h"
#include "X11.h"
#include "X11Reply.h"

#include <QGuiApplication>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <string>

namespace platform::xcb {

namespace {

// Sends the request and returns at once; atomOf() waits for the reply. With the two apart, a
// caller can send several requests before it waits for the first answer. The 0 makes the server
// create the atom when it has none by that name, so a property nobody has set yet can still be
// matched later.
xcb_intern_atom_cookie_t internAtom(xcb_connection_t *c, const std::string &name)
{
    return xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.data());
}

xcb_atom_t atomOf(xcb_connection_t *c, xcb_intern_atom_cookie_t cookie)
{
    auto r = replyTo(xcb_intern_atom_reply, c, cookie);
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Reads without deleting the property. The offset and length count 32-bit units, so the reply
// holds at most 4096 values.
xcb_get_property_cookie_t getCardinals(xcb_connection_t *c, xcb_window_t root, xcb_atom_t atom)
{
    // A few thousand values: far more than any desktop states.
    return xcb_get_property(c, 0, root, atom, XCB_ATOM_CARDINAL, 0, 4096);
}

std::vector<uint32_t> cardinals(xcb_connection_t *c, xcb_get_property_cookie_t cookie)
{
    auto r = replyTo(xcb_get_property_reply, c, cookie);
    // A property that is not set gives a reply of type None and format 0 rather than an error, so
    // the type check covers that case as well. The format must be 32 before the data may be read
    // as uint32_t.
    if (!r || r->type != XCB_ATOM_CARDINAL || r->format != 32)
        return {};
    const auto *values = static_cast<const uint32_t *>(xcb_get_property_value(r.get()));
    // The length is in bytes: 16 bytes give 4 values. They are copied out because the reply is
    // freed on return.
    return { values, values + xcb_get_property_value_length(r.get()) / 4 };
}

bool hasRandr(xcb_connection_t *c)
{
    // This reply is cached by xcb and belongs to the connection, so it must not be freed and does
    // not go through replyTo().
    const xcb_query_extension_reply_t *randr = xcb_get_extension_data(c, &xcb_randr_id);
    return randr && randr->present;
}

// Goes from the root to its primary output and from there to the CRTC that shows it. A null
// rectangle comes back where the chain breaks: no primary output is set, the output is switched
// off and has no CRTC, or a request fails.
QRect primaryOutputCrtc(xcb_connection_t *c, xcb_window_t root)
{
    auto primary
        = replyTo(xcb_randr_get_output_primary_reply, c, xcb_randr_get_output_primary(c, root));
    if (!primary || primary->output == XCB_NONE)
        return {};
    auto output = replyTo(xcb_randr_get_output_info_reply, c,
        xcb_randr_get_output_info(c, primary->output, XCB_CURRENT_TIME));
    if (!output || output->crtc == XCB_NONE)
        return {};
    auto crtc = replyTo(xcb_randr_get_crtc_info_reply, c,
        xcb_randr_get_crtc_info(c, output->crtc, XCB_CURRENT_TIME));
    if (!crtc)
        return {};
    return QRect(crtc->x, crtc->y, crtc->width, crtc->height);
}

QRect primaryMonitor(xcb_connection_t *c, xcb_window_t root)
{
    if (hasRandr(c)) {
        auto version = replyTo(xcb_randr_query_version_reply, c,
            xcb_randr_query_version(c, XCB_RANDR_MAJOR_VERSION, XCB_RANDR_MINOR_VERSION));
        // RandR knows monitors since 1.5: a server at 1.4 goes on to the primary output's CRTC
        // below, one at 1.5 or 2.0 is asked for its monitors.
        if (version && (version->major_version > 1 || version->minor_version >= 5)) {
            auto monitors
                = replyTo(xcb_randr_get_monitors_reply, c, xcb_randr_get_monitors(c, root, 1));
            QRect first;
            // Without a reply the iterator is all zeros, so `rem` ends the loop before its first
            // pass and the CRTC is tried next.
            for (auto it = monitors ? xcb_randr_get_monitors_monitors_iterator(monitors.get())
                                    : xcb_randr_monitor_info_iterator_t {};
                 it.rem; xcb_randr_monitor_info_next(&it)) {
                const QRect r(it.data->x, it.data->y, it.data->width, it.data->height);
                if (it.data->primary && !r.isEmpty())
                    return r;
                // Replaced as long as it is empty, so `first` ends up as the first monitor that
                // has an area.
                if (first.isEmpty())
                    first = r;
            }
            if (!first.isEmpty())
                return first;
        }
        const QRect crtc = primaryOutputCrtc(c, root);
        if (!crtc.isEmpty())
            return crtc;
    }
    auto geometry = replyTo(xcb_get_geometry_reply, c, xcb_get_geometry(c, root));
    return geometry ? QRect(0, 0, geometry->width, geometry->height) : QRect();
}

// The current desktop, 0 where none is stated.
uint32_t currentDesktop(xcb_connection_t *c, xcb_window_t root, const xcb_ewmh_connection_t &atoms)
{
    const std::vector<uint32_t> current
        = cardinals(c, getCardinals(c, root, atoms._NET_CURRENT_DESKTOP));
    return current.empty() ? 0 : current.front();
}

xcb_intern_atom_cookie_t perMonitorWorkAreas(xcb_connection_t *c, uint32_t desktop)
{
    return internAtom(c, "_GTK_WORKAREAS_D" + std::to_string(desktop));
}

} // namespace

QRect primaryWorkArea(WId window)
{
    xcb_connection_t *c = connection();
    const xcb_ewmh_connection_t *atoms = ewmh();
    if (!c || !atoms)
        return {};
    // Asked for the root alone: with several X screens, the window's root need not be the first
    // one. A window the server does not know gives no reply, and so a null rectangle.
    auto geometry = replyTo(
        xcb_get_geometry_reply, c, xcb_get_geometry(c, static_cast<xcb_window_t>(window)));
    if (!geometry)
        return {};
    const xcb_window_t root = geometry->root;

    StatedWorkAreas stated;
    stated.currentDesktop = currentDesktop(c, root, *atoms);
    // The desktop has to be known first, as its number is part of the property's name: desktop 2
    // gives _GTK_WORKAREAS_D2.
    const xcb_atom_t perMonitorAtom = atomOf(c, perMonitorWorkAreas(c, stated.currentDesktop));
    // Both property requests go out before either reply is waited for; xcb keeps the replies by
    // their cookies while primaryMonitor() makes its own round trips.
    const auto perMonitor = getCardinals(c, root, perMonitorAtom);
    const auto perDesktop = getCardinals(c, root, atoms->_NET_WORKAREA);
    stated.monitor = primaryMonitor(c, root);
    stated.perMonitor = cardinals(c, perMonitor);
    stated.perDesktop = cardinals(c, perDesktop);
    return platform::xcb::primaryWorkArea(stated);
}

WorkAreaWatch::WorkAreaWatch(QObject *parent)
    : QObject(parent)
    , m_connection(connection())
{
    xcb_connection_t *c = m_connection;
    // Without an X11 connection the watch stays idle: no event filter is installed, and the
    // destructor has none to remove.
    if (!c)
        return;
    // Qt selects these on every root window for its own needs; made sure of here, adding to
    // what it selected, as a selection replaces this connection's earlier one. Qt's RandR
    // selection is the same as this one.
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it)) {
        const xcb_window_t root = it.data->root;
        auto attributes
            = replyTo(xcb_get_window_attributes_reply, c, xcb_get_window_attributes(c, root));
        const uint32_t selected = attributes ? attributes->your_event_mask : 0;
        // Property changes cover the desktop and work-area properties. The MANAGER message is sent
        // to the root under the StructureNotify mask, so it reaches only clients that selected
        // that.
        const uint32_t mask
            = selected | XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        if (mask != selected)
            xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
        if (hasRandr(c)) {
            xcb_randr_select_input(c, root,
                XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE
                    | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE | XCB_RANDR_NOTIFY_MASK_OUTPUT_PROPERTY);
        }
    }
    // The server assigns RandR's event codes at run time. With a base of 89, a screen change
    // arrives as 89 and the other RandR notices as 90.
    if (hasRandr(c))
        m_randrEvents = xcb_get_extension_data(c, &xcb_randr_id)->first_event;
    // A new window manager announces itself with ICCCM's MANAGER message for WM_S<screen>.
    std::vector<xcb_intern_atom_cookie_t> selections;
    // All names are sent before the first reply is awaited, so further screens add no round trips.
    for (int screen = 0, screens = xcb_setup_roots_length(xcb_get_setup(c)); screen < screens;
         ++screen)
        selections.push_back(internAtom(c, "WM_S" + std::to_string(screen)));
    for (const auto cookie : selections)
        m_managerSelections.push_back(atomOf(c, cookie));
    // Done after property changes are selected, so a desktop switch from here on still arrives as
    // an event.
    followCurrentDesktop();
    xcb_flush(c);
    qApp->installNativeEventFilter(this);
}

WorkAreaWatch::~WorkAreaWatch()
{
    if (m_connection)
        qApp->removeNativeEventFilter(this);
}

void WorkAreaWatch::followCurrentDesktop()
{
    // Of the per-monitor work areas, only the current desktop's are read.
    const xcb_ewmh_connection_t *atoms = ewmh();
    // Follows the desktop stated on the first screen's root.
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    if (atoms && screen) {
        m_perMonitorWorkAreas = atomOf(m_connection,
            perMonitorWorkAreas(m_connection, currentDesktop(m_connection, screen->root, *atoms)));
    }
}

bool WorkAreaWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    const xcb_ewmh_connection_t *atoms = ewmh();
    if (eventType != "xcb_generic_event_t" || !atoms)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks an event another client sent with SendEvent, as window managers do with
    // MANAGER. Unmasked, a client message (33) would arrive as 161 and match nothing here.
    const int type = event->response_type & 0x7F;
    if (type == XCB_PROPERTY_NOTIFY) {
        const xcb_atom_t atom = reinterpret_cast<const xcb_property_notify_event_t *>(event)->atom;
        // The atom is renewed first, so later changes to the new desktop's own property are
        // recognised.
        if (atom == atoms->_NET_CURRENT_DESKTOP)
            followCurrentDesktop();
        if (atom == atoms->_NET_WORKAREA || atom == atoms->_NET_CURRENT_DESKTOP
            || atom == atoms->_NET_SUPPORTING_WM_CHECK || atom == m_perMonitorWorkAreas)
            notice();
    } else if (type == XCB_CLIENT_MESSAGE) {
        const auto *e = reinterpret_cast<const xcb_client_message_event_t *>(event);
        // The second data value of a MANAGER message names the selection that was taken; other
        // selections, such as a system tray's, are passed over.
        if (e->format == 32 && e->type == atoms->MANAGER
            && std::find(m_managerSelections.cbegin(), m_managerSelections.cend(),
                   e->data.data32[1])
                != m_managerSelections.cend())
            notice();
    } else if (m_randrEvents && type == m_randrEvents + XCB_RANDR_SCREEN_CHANGE_NOTIFY) {
        notice();
    } else if (m_randrEvents && type == m_randrEvents + XCB_RANDR_NOTIFY) {
        const auto *e = reinterpret_cast<const xcb_randr_notify_event_t *>(event);
        // Output property events are selected too, but lead to no notice.
        if (e->subCode == XCB_RANDR_NOTIFY_CRTC_CHANGE
            || e->subCode == XCB_RANDR_NOTIFY_OUTPUT_CHANGE)
            notice();
    }
    return false; // Qt takes every event too
}

void WorkAreaWatch::notice()
{
    if (m_noticePending)
        return;
    // Of three properties changed in a row, the first queues the call and the other two return at
    // the check above.
    m_noticePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the signal, so a change noticed while a slot runs queues another one.
            m_noticePending = false;
            Q_EMIT changed();
        },
        Qt::QueuedConnection);
}

} // namespace platform::xcb
