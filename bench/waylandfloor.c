// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The benchmark's floor on Wayland: Farbo 2's colour cycle shown with the least work a tick can
// take there. A frameless toplevel shown maximized, as the program's display is, takes the work
// area the compositor gives it and shows a 1 x 1 shared-memory buffer that the compositor scales
// to it (wp_viewporter). A periodic timerfd wakes it (one tick per wake-up, however many periods
// went by); a tick steps the three channels, writes the colour into a buffer the compositor has
// released and commits it: four requests, one write. Nothing is paced by frames: the compositor
// merges what it cannot show.
//   waylandfloor INTERVAL_MS [RED_UP RED_DOWN GREEN_UP GREEN_DOWN BLUE_UP BLUE_DOWN]
// SIGTERM ends it.

#define _GNU_SOURCE // memfd_create

#include "floorcycle.h"
#include "wayland-viewporter-client-protocol.h"
#include "wayland-xdg-shell-client-protocol.h"

#include <wayland-client.h>

#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/timerfd.h>
#include <unistd.h>

// Collects the compositor's globals through listener callbacks into one floor_state, builds the
// buffers and the toplevel from them, then loops over the timer and the display socket. The
// callbacks run only while main dispatches events, on the same thread, so the state needs no lock.
// The order matters: globals before anything made from them, the first configure before the first
// buffer is attached, and a buffer's release before its pixel is written again.
enum { BUFFERS = 3 };

struct buffer {
    struct wl_buffer *buffer;
    uint32_t *pixel;
    // Set once the buffer is committed and cleared by its release event; in between the compositor
    // may still read the pixel, so it must not change.
    int busy;
};

struct floor_state {
    struct wl_compositor *compositor;
    // The version bound, at most 4; it decides which damage request main may send.
    uint32_t compositor_version;
    struct wl_shm *shm;
    struct xdg_wm_base *wm_base;
    struct wp_viewporter *viewporter;
    struct wp_viewport *viewport;
    int width, height; // as the compositor configured the toplevel; 0 until it has
    int configured;
    struct buffer buffers[BUFFERS];
};

static void announce(void *data, struct wl_registry *registry, uint32_t name,
    const char *interface, uint32_t version)
{
    struct floor_state *s = data;
    if (strcmp(interface, wl_compositor_interface.name) == 0) {
        // A surface inherits this version, and wl_surface_damage_buffer came with 4. Binding more
        // than is advertised is a protocol error, so an offer of 3 binds 3 and an offer of 6 binds
        // 4.
        s->compositor_version = version < 4 ? version : 4;
        s->compositor
            = wl_registry_bind(registry, name, &wl_compositor_interface, s->compositor_version);
    }
    else if (strcmp(interface, wl_shm_interface.name) == 0)
        s->shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
    else if (strcmp(interface, xdg_wm_base_interface.name) == 0)
        s->wm_base = wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
    else if (strcmp(interface, wp_viewporter_interface.name) == 0)
        s->viewporter = wl_registry_bind(registry, name, &wp_viewporter_interface, 1);
}

// Has nothing to do, yet must exist: libwayland aborts when an event arrives for a null listener
// entry.
static void withdraw(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data, (void)registry, (void)name;
}

static const struct wl_registry_listener registry_listener = { announce, withdraw };

static void ping(void *data, struct xdg_wm_base *wm_base, uint32_t serial)
{
    (void)data;
    // Without the answer the compositor may take the client for hung. The pong is only queued here
    // and leaves with the next flush.
    xdg_wm_base_pong(wm_base, serial);
}

static const struct xdg_wm_base_listener wm_base_listener = { ping };

static void surface_configure(void *data, struct xdg_surface *surface, uint32_t serial)
{
    struct floor_state *s = data;
    xdg_surface_ack_configure(surface, serial);
    // The toplevel's configure comes before this event, so the size is already stored. The
    // destination is pending surface state: it takes effect with the next commit, which is that of
    // a later tick.
    if (s->width > 0 && s->height > 0)
        wp_viewport_set_destination(s->viewport, s->width, s->height);
    s->configured = 1;
}

static const struct xdg_surface_listener surface_listener = { surface_configure };

static void toplevel_configure(void *data, struct xdg_toplevel *toplevel, int32_t width,
    int32_t height, struct wl_array *states)
{
    struct floor_state *s = data;
    (void)toplevel, (void)states;
    // A zero leaves the size to the client; the last real size, if there was one, then stays in
    // force.
    if (width > 0 && height > 0) {
        s->width = width;
        s->height = height;
    }
}

static void toplevel_close(void *data, struct xdg_toplevel *toplevel)
{
    (void)data, (void)toplevel;
    exit(0);
}

static const struct xdg_toplevel_listener toplevel_listener
    = { .configure = toplevel_configure, .close = toplevel_close };

static void released(void *data, struct wl_buffer *buffer)
{
    (void)buffer;
    ((struct buffer *)data)->busy = 0;
}

static const struct wl_buffer_listener buffer_listener = { released };

// Puts all the pixels in one shared file: 3 buffers of 4 bytes make 12, with the buffers at
// offsets 0, 4 and 8. Needs s->shm bound; returns 0 on failure. The mapping stays for the life of
// the process, since the ticks write through it.
static int create_buffers(struct floor_state *s)
{
    const size_t size = BUFFERS * sizeof(uint32_t);
    const int fd = memfd_create("waylandfloor", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, (off_t)size) != 0)
        return 0;
    uint32_t *pixels = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED)
        return 0;
    struct wl_shm_pool *pool = wl_shm_create_pool(s->shm, fd, (int32_t)size);
    for (int i = 0; i < BUFFERS; i++) {
        s->buffers[i].pixel = pixels + i;
        s->buffers[i].buffer = wl_shm_pool_create_buffer(pool, (int32_t)(i * sizeof(uint32_t)),
            1, 1, (int32_t)sizeof(uint32_t), WL_SHM_FORMAT_XRGB8888);
        wl_buffer_add_listener(s->buffers[i].buffer, &buffer_listener, &s->buffers[i]);
    }
    // The buffers keep the pool's memory alive, and the mapping outlasts its descriptor, so both
    // handles can go now.
    wl_shm_pool_destroy(pool);
    close(fd);
    return 1;
}

int main(int argc, char **argv)
{
    long interval;
    struct cycle cycle;
    if (!read_arguments(argc, argv, &interval, &cycle))
        return 2;

    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "waylandfloor: cannot connect to the Wayland display\n");
        return 1;
    }
    struct floor_state s = { 0 };
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &s);
    // Returns once the server has answered everything sent so far, so every global has been
    // announced by then.
    wl_display_roundtrip(display);
    if (!s.compositor || !s.shm || !s.wm_base || !s.viewporter || !create_buffers(&s)) {
        fprintf(stderr, "waylandfloor: the compositor lacks xdg-shell, wl_shm or viewporter\n");
        return 1;
    }
    xdg_wm_base_add_listener(s.wm_base, &wm_base_listener, &s);

    struct wl_surface *surface = wl_compositor_create_surface(s.compositor);
    s.viewport = wp_viewporter_get_viewport(s.viewporter, surface);
    struct xdg_surface *xdg_surface = xdg_wm_base_get_xdg_surface(s.wm_base, surface);
    xdg_surface_add_listener(xdg_surface, &surface_listener, &s);
    struct xdg_toplevel *toplevel = xdg_surface_get_toplevel(xdg_surface);
    xdg_toplevel_add_listener(toplevel, &toplevel_listener, &s);
    xdg_toplevel_set_title(toplevel, "floor");
    xdg_toplevel_set_app_id(toplevel, "waylandfloor");
    xdg_toplevel_set_maximized(toplevel);
    // This commit, with no buffer attached, asks for the first configure; attaching a buffer
    // before that is acknowledged is a protocol error.
    wl_surface_commit(surface);
    while (!s.configured && wl_display_dispatch(display) >= 0) {
    }

    const int timer = start_timer("waylandfloor", interval);
    if (timer < 0)
        return 1;

    struct pollfd fds[2] = { { timer, POLLIN, 0 }, { wl_display_get_fd(display), POLLIN, 0 } };
    for (;;) {
        // Fails while events are still queued. They must be dispatched first, or poll() could
        // sleep on events that were already read from the socket.
        while (wl_display_prepare_read(display) != 0)
            wl_display_dispatch_pending(display);
        // Sends what the last round queued, a tick's requests and any pong, before sleeping. A
        // successful prepare_read must be paired with a read or a cancel on each path.
        if (wl_display_flush(display) < 0 || poll(fds, 2, -1) < 0) {
            wl_display_cancel_read(display);
            break;
        }
        if (fds[1].revents & POLLIN) {
            if (wl_display_read_events(display) < 0)
                break;
        } else {
            wl_display_cancel_read(display);
        }
        // Comes before the tick so that a release just read frees its buffer in time for this
        // colour.
        wl_display_dispatch_pending(display);
        uint64_t expiries;
        if ((fds[0].revents & POLLIN) && read(timer, &expiries, sizeof expiries) == sizeof expiries) {
            // Steps the cycle even if no buffer turns out to be free, so the colours keep pace
            // with the ticks.
            const uint32_t colour = tick(&cycle);
            struct buffer *free_buffer = NULL;
            for (int i = 0; i < BUFFERS && !free_buffer; i++)
                if (!s.buffers[i].busy)
                    free_buffer = &s.buffers[i];
            if (!free_buffer)
                continue; // the compositor holds them all: this tick's colour is merged away
            *free_buffer->pixel = colour;
            wl_surface_attach(surface, free_buffer->buffer, 0, 0);
            // The newer request counts in buffer pixels, here 1 x 1. The older one counts in
            // surface units, so the largest extent covers the window at whatever size it is scaled
            // to.
            if (s.compositor_version >= 4)
                wl_surface_damage_buffer(surface, 0, 0, 1, 1);
            else
                wl_surface_damage(surface, 0, 0, INT32_MAX, INT32_MAX);
            wl_surface_commit(surface);
            free_buffer->busy = 1;
        }
    }
    wl_display_disconnect(display);
    return 0;
}
