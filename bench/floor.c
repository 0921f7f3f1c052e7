// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The benchmark's floor: Farbo 2's colour cycle shown with the least work a tick can take on
// X11. A periodic timerfd wakes it (one tick per wake-up, however many periods went by); a tick
// steps the three channels, sets the window's background pixel and lets the server clear the
// window with it: two requests, one write. The window is frameless (override-redirect) over the
// work area. It speaks xcb, since Xlib's XFlush also tries to read after every write.
//   floor INTERVAL_MS [RED_UP RED_DOWN GREEN_UP GREEN_DOWN BLUE_UP BLUE_DOWN]
// A left click ends it, as it ends Farbo 2; so does SIGTERM.

#include "floorcycle.h"

#include <xcb/xcb.h>

#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/timerfd.h>
#include <unistd.h>

// The primary work area from _NET_WORKAREA, or the whole screen where no window manager says.
static xcb_rectangle_t work_area(xcb_connection_t *c, const xcb_screen_t *screen)
{
    xcb_rectangle_t area = { 0, 0, screen->width_in_pixels, screen->height_in_pixels };
    const char name[] = "_NET_WORKAREA";
    xcb_intern_atom_reply_t *atom
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), NULL);
    if (!atom)
        return area;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, screen->root, atom->atom, XCB_ATOM_CARDINAL, 0, 4), NULL);
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 16) {
        const uint32_t *v = xcb_get_property_value(reply);
        area = (xcb_rectangle_t) { (int16_t)v[0], (int16_t)v[1], (uint16_t)v[2], (uint16_t)v[3] };
    }
    free(reply);
    free(atom);
    return area;
}

int main(int argc, char **argv)
{
    long interval;
    struct cycle cycle;
    if (!read_arguments(argc, argv, &interval, &cycle))
        return 2;

    int screen_number;
    xcb_connection_t *c = xcb_connect(NULL, &screen_number);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "floor: cannot open the display\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screen_number; i++)
        xcb_screen_next(&screens);
    const xcb_screen_t *screen = screens.data;
    const xcb_rectangle_t area = work_area(c, screen);
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t attributes[] = { 0, 1,
        XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE };
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, area.x, area.y, area.width,
        area.height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
        XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, attributes);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
        strlen("floor"), "floor");
    xcb_map_window(c, window);
    xcb_flush(c);

    const int timer = start_timer("floor", interval);
    if (timer < 0)
        return 1;

    struct pollfd fds[2] = { { timer, POLLIN, 0 }, { xcb_get_file_descriptor(c), POLLIN, 0 } };
    for (int pressed = 0, done = 0; !done && !xcb_connection_has_error(c);) {
        // The socket is read only when poll() saw something there.
        xcb_generic_event_t *event;
        while (!done
            && (event = (fds[1].revents & POLLIN) ? xcb_poll_for_event(c)
                                                  : xcb_poll_for_queued_event(c))) {
            const int type = event->response_type & 0x7f;
            const int left = ((xcb_button_press_event_t *)event)->detail == 1;
            if (type == XCB_BUTTON_PRESS && left)
                pressed = 1;
            else if (type == XCB_BUTTON_RELEASE && left && pressed)
                done = 1;
            free(event);
        }
        if (done || poll(fds, 2, -1) < 0)
            continue;
        uint64_t expiries;
        if ((fds[0].revents & POLLIN) && read(timer, &expiries, sizeof expiries) == sizeof expiries) {
            // A TrueColor visual of depth 24 takes the pixel as 0xRRGGBB.
            const uint32_t pixel = tick(&cycle);
            xcb_change_window_attributes(c, window, XCB_CW_BACK_PIXEL, &pixel);
            xcb_clear_area(c, 0, window, 0, 0, 0, 0); // width and height 0: the whole window
            xcb_flush(c);
        }
    }
    xcb_disconnect(c);
    return 0;
}
