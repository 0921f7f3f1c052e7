// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A stricter host for the program, preloaded (LD_PRELOAD) or linked into a test, as its
// environment says:
//   FARBO2_SANDBOX_NO_MEMFD=1     memfd_create() fails, as in a sandbox that denies the call;
//   FARBO2_SANDBOX_HIDDEN_GLOBALS=name,name
//                                 the compositor does not offer these globals: a registry never
//                                 announces them, as on a compositor without the protocols;
//   FARBO2_SANDBOX_QT_VERSION=6.99.0
//                                 qVersion() tells this release, as a Qt release the program
//                                 was not checked against would.
// Read on every call, so that a test can change them between its cases.

#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <wayland-client-core.h>
#include <wayland-client-protocol.h>

int memfd_create(const char *name, unsigned int flags)
{
    const char *denied = getenv("FARBO2_SANDBOX_NO_MEMFD");
    if (denied && strcmp(denied, "1") == 0) {
        errno = ENOSYS;
        return -1;
    }
    return (int)syscall(SYS_memfd_create, name, flags);
}

const char *qVersion(void)
{
    const char *version = getenv("FARBO2_SANDBOX_QT_VERSION");
    if (version && *version)
        return version;
    typedef const char *Version(void);
    static Version *next;
    if (!next)
        next = (Version *)dlsym(RTLD_NEXT, "qVersion");
    return next();
}

static int hidden(const char *interface)
{
    const char *list = getenv("FARBO2_SANDBOX_HIDDEN_GLOBALS");
    const size_t length = strlen(interface);
    while (list && *list) {
        const char *end = strchrnul(list, ',');
        if ((size_t)(end - list) == length && strncmp(list, interface, length) == 0)
            return 1;
        list = *end ? end + 1 : end;
    }
    return 0;
}

// A registry's own listener and data, behind ours. Kept in a list for the life of the program:
// a registry lives as long as its connection, and a program makes a few.
struct Listening {
    const struct wl_registry_listener *listener;
    void *data;
    struct Listening *next;
};
static struct Listening *listenings;

static void announce(void *data, struct wl_registry *registry, uint32_t name,
    const char *interface, uint32_t version)
{
    const struct Listening *l = data;
    if (!hidden(interface))
        l->listener->global(l->data, registry, name, interface, version);
}

static void withdraw(void *data, struct wl_registry *registry, uint32_t name)
{
    const struct Listening *l = data;
    l->listener->global_remove(l->data, registry, name);
}

static const struct wl_registry_listener filtered = { announce, withdraw };

int wl_proxy_add_listener(struct wl_proxy *proxy, void (**implementation)(void), void *data)
{
    typedef int AddListener(struct wl_proxy *, void (**)(void), void *);
    static AddListener *next;
    if (!next)
        next = (AddListener *)dlsym(RTLD_NEXT, "wl_proxy_add_listener");
    if (strcmp(wl_proxy_get_class(proxy), wl_registry_interface.name) != 0)
        return next(proxy, implementation, data);
    struct Listening *l = malloc(sizeof *l);
    if (!l)
        return -1;
    l->listener = (const struct wl_registry_listener *)implementation;
    l->data = data;
    l->next = listenings;
    listenings = l;
    return next(proxy, (void (**)(void))&filtered, l);
}
