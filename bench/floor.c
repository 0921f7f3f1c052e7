// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The benchmark's floor: Farbo 2's colour cycle shown with the least work a tick can take on
// X11. A periodic timerfd wakes it (one tick per wake-up, however many periods went by); a tick
// steps the three channels, sets the window's background pixel and lets the server clear the
// window with it. The window is frameless (override-redirect) over the work area.
//   floor INTERVAL_MS [RED_UP RED_DOWN GREEN_UP GREEN_DOWN BLUE_UP BLUE_DOWN]
// A left click ends it, as it ends Farbo 2; so does SIGTERM.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/timerfd.h>
#include <unistd.h>

struct channel {
    uint8_t level;
    int falling;
    int up, down;
};

static void step(struct channel *c)
{
    // Only the low 8 bits of a step count, and the level wraps, as in the program.
    c->level = (uint8_t)(c->falling ? c->level - c->down : c->level + c->up);
    if (c->level > 250)
        c->falling = 1;
    if (c->level < 5)
        c->falling = 0;
}

// The primary work area from _NET_WORKAREA, or the whole screen where no window manager says.
static XRectangle work_area(Display *dpy)
{
    XRectangle area = { 0, 0, (unsigned short)DisplayWidth(dpy, DefaultScreen(dpy)),
        (unsigned short)DisplayHeight(dpy, DefaultScreen(dpy)) };
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = NULL;
    if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), XInternAtom(dpy, "_NET_WORKAREA", False),
            0, 4, False, XA_CARDINAL, &type, &format, &count, &after, &data)
            == Success
        && format == 32 && count >= 4) {
        const long *v = (const long *)data; // Xlib hands 32-bit items back as longs
        area = (XRectangle) { (short)v[0], (short)v[1], (unsigned short)v[2], (unsigned short)v[3] };
    }
    if (data)
        XFree(data);
    return area;
}

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 8) {
        fprintf(stderr, "usage: floor INTERVAL_MS [R_UP R_DOWN G_UP G_DOWN B_UP B_DOWN]\n");
        return 2;
    }
    const long interval = strtol(argv[1], NULL, 10);
    int steps[6] = { 1, 2, 4, 3, 2, 5 };
    for (int i = 0; argc == 8 && i < 6; i++)
        steps[i] = atoi(argv[2 + i]);
    struct channel red = { 0, 0, steps[0], steps[1] }, green = { 0, 0, steps[2], steps[3] },
                   blue = { 0, 0, steps[4], steps[5] };

    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "floor: cannot open the display\n");
        return 1;
    }
    const XRectangle area = work_area(dpy);
    XSetWindowAttributes attributes = { .background_pixel = 0,
        .override_redirect = True,
        .event_mask = ButtonPressMask | ButtonReleaseMask };
    const Window window = XCreateWindow(dpy, DefaultRootWindow(dpy), area.x, area.y, area.width,
        area.height, 0, CopyFromParent, InputOutput, CopyFromParent,
        CWBackPixel | CWOverrideRedirect | CWEventMask, &attributes);
    XStoreName(dpy, window, "floor");
    XMapRaised(dpy, window);
    XFlush(dpy);

    // A relative start, then the kernel keeps the period from expiry to expiry: no drift.
    const int timer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    const struct itimerspec period = { { interval / 1000, interval % 1000 * 1000000L },
        { interval / 1000, interval % 1000 * 1000000L } };
    if (timer < 0 || interval <= 0 || timerfd_settime(timer, 0, &period, NULL) != 0) {
        fprintf(stderr, "floor: cannot start a timer of %ld ms\n", interval);
        return 1;
    }

    struct pollfd fds[2] = { { timer, POLLIN, 0 }, { ConnectionNumber(dpy), POLLIN, 0 } };
    for (int pressed = 0;;) {
        while (XPending(dpy)) {
            XEvent event;
            XNextEvent(dpy, &event);
            if (event.type == ButtonPress && event.xbutton.button == Button1)
                pressed = 1;
            else if (event.type == ButtonRelease && event.xbutton.button == Button1 && pressed)
                goto done;
        }
        if (poll(fds, 2, -1) < 0)
            continue;
        uint64_t expiries;
        if ((fds[0].revents & POLLIN) && read(timer, &expiries, sizeof expiries) == sizeof expiries) {
            step(&red);
            step(&green);
            step(&blue);
            // A TrueColor visual of depth 24 takes the pixel as 0xRRGGBB.
            XSetWindowBackground(dpy, window,
                (unsigned long)red.level << 16 | (unsigned long)green.level << 8 | blue.level);
            XClearWindow(dpy, window);
            XFlush(dpy);
        }
    }
done:
    XCloseDisplay(dpy);
    return 0;
}
