// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Fill.h"

#include "X11.h"

#include <QAbstractEventDispatcher>

#include <xcb/xcb.h>

#include <array>

namespace platform::xcb {

bool canFillOnServer()
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // A shallower root cannot hold eight bits for each of red, green and blue.
    if (!screen || screen->root_depth < 24)
        return false;
    // Looks for the root window's visual among those of every depth and judges by its masks: a
    // 30-bit visual with ten bits per colour passes the depth test but fails here.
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

void ServerFill::fill(WId window, QRgb colour) const
{
    xcb_connection_t *c = m_connection;
    if (!c)
        return;
    const auto w = static_cast<xcb_window_t>(window);
    // Drops the alpha byte: 0xFFFF8000 becomes pixel 0x00FF8000.
    const std::array<uint32_t, 1> pixel { colour & 0xFFFFFF };
    // A new background pixel alone leaves what is on the screen unchanged; the clear that follows
    // paints with it.
    xcb_change_window_attributes(c, w, XCB_CW_BACK_PIXEL, pixel.data());
    xcb_clear_area(c, 0, w, 0, 0, 0, 0); // width and height 0: the whole window
    // The event loop may be about to wait, and unflushed requests could stay in the buffer
    // meanwhile.
    xcb_flush(c);
}

WindowFill::WindowFill(QWidget *window)
    : ColourFill(window)
    , m_window(window)
{
    leavePaintingOut(window); // the X server fills it
    // Several setColour() calls in one pass cost one fill, with the last colour.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
        &WindowFill::show);
}

void WindowFill::show()
{
    // As a 64-bit value, -1 equals no QRgb, so even colour 0 is sent the first time. Without a
    // native window m_shown stays as it is, and a later pass tries again.
    if (m_shown == m_colour || !m_window->testAttribute(Qt::WA_WState_Created))
        return;
    m_fill.fill(m_window->winId(), m_colour);
    m_shown = m_colour;
}

} // namespace platform::xcb
