// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Wayland.h"

#include "QtWayland.h"
#include "wayland-single-pixel-buffer-v1-client-protocol.h"
#include "wayland-viewporter-client-protocol.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

namespace platform::wayland {

namespace {

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

template<typename T>
T *bind(wl_registry *registry, uint32_t name, const wl_interface *interface, uint32_t version)
{
    return static_cast<T *>(wl_registry_bind(registry, name, interface, version));
}

void announce(
    void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    auto *g = static_cast<Globals *>(data);
    if (!g->compositor && std::strcmp(interface, wl_compositor_interface.name) == 0)
        g->compositor = bind<wl_compositor>(
            registry, name, &wl_compositor_interface, std::min<uint32_t>(version, 4));
    else if (!g->subcompositor && std::strcmp(interface, wl_subcompositor_interface.name) == 0)
        g->subcompositor = bind<wl_subcompositor>(registry, name, &wl_subcompositor_interface, 1);
    else if (!g->viewporter && std::strcmp(interface, wp_viewporter_interface.name) == 0)
        g->viewporter = bind<wp_viewporter>(registry, name, &wp_viewporter_interface, 1);
    else if (!g->shm && std::strcmp(interface, wl_shm_interface.name) == 0)
        g->shm = bind<wl_shm>(registry, name, &wl_shm_interface, 1);
    else if (!g->singlePixelBuffers
        && std::strcmp(interface, wp_single_pixel_buffer_manager_v1_interface.name) == 0)
        g->singlePixelBuffers = bind<wp_single_pixel_buffer_manager_v1>(
            registry, name, &wp_single_pixel_buffer_manager_v1_interface, 1);
    else if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
        g->serverDecorations = true;
    else if (std::strcmp(interface, "wp_fractional_scale_manager_v1") == 0)
        g->fractionalScales = true; // Qt's, not ours: it decides whether Qt keeps a viewport
}

void withdraw(void *, wl_registry *, uint32_t) { }

const wl_registry_listener registryListener = { announce, withdraw };

// Binds on a queue of our own, so that the round trip dispatches nothing of Qt's; the globals
// then move to the default queue, which Qt dispatches on this thread.
Globals bindGlobals()
{
    Globals g;
    g.display = fromQt::display();
    if (!g.display)
        return g;
    wl_event_queue *queue = wl_display_create_queue(g.display);
    auto *wrapped = static_cast<wl_display *>(wl_proxy_create_wrapper(g.display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(wrapped), queue);
    wl_registry *registry = wl_display_get_registry(wrapped);
    wl_registry_add_listener(registry, &registryListener, &g);
    wl_display_roundtrip_queue(g.display, queue);
    for (void *proxy : { static_cast<void *>(g.compositor), static_cast<void *>(g.subcompositor),
             static_cast<void *>(g.viewporter), static_cast<void *>(g.shm),
             static_cast<void *>(g.singlePixelBuffers) }) {
        if (proxy)
            wl_proxy_set_queue(static_cast<wl_proxy *>(proxy), nullptr);
    }
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(wrapped);
    wl_event_queue_destroy(queue);
    return g;
}

// The globals for the life of the application object, as its child. Children go before the
// platform integration, so the connection is still there when they are let go; the check only
// guards against an order Qt does not promise.
class GlobalsHolder : public QObject
{
public:
    explicit GlobalsHolder(QObject *application)
        : QObject(application)
        , globals(onWayland() ? bindGlobals() : Globals {})
    { }
    ~GlobalsHolder() override
    {
        if (!globals.display || fromQt::display() != globals.display)
            return;
        if (globals.compositor)
            wl_compositor_destroy(globals.compositor);
        if (globals.subcompositor)
            wl_subcompositor_destroy(globals.subcompositor);
        if (globals.viewporter)
            wp_viewporter_destroy(globals.viewporter);
        if (globals.shm)
            wl_shm_destroy(globals.shm);
        if (globals.singlePixelBuffers)
            wp_single_pixel_buffer_manager_v1_destroy(globals.singlePixelBuffers);
    }

    const Globals globals;
};

// Bound once per application object, on its connection, and kept as its child: a later
// application object (tests make several) has a connection of its own.
QPointer<GlobalsHolder> g_holder;

} // namespace

const Globals *globals()
{
    if (!g_holder) {
        if (!QCoreApplication::instance())
            return nullptr;
        g_holder = new GlobalsHolder(QCoreApplication::instance());
    }
    return g_holder->globals.display ? &g_holder->globals : nullptr;
}

void releaseGlobals()
{
    // While the application object still answers for its connection: as its child, the holder
    // goes only once the application object can no longer say which connection it had.
    delete g_holder;
}

void leaveTitleBarsOutOfQt()
{
    if (globals() && !qEnvironmentVariableIsSet("QT_WAYLAND_DISABLE_WINDOWDECORATION"))
        qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
}

void quietenQt()
{
    if (globals())
        QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.wayland.textinput.warning=false"));
}

bool clientDrawsTitleBars()
{
    const Globals *g = globals();
    return g && !g->serverDecorations
        && qEnvironmentVariableIntValue("QT_WAYLAND_DISABLE_WINDOWDECORATION") != 0;
}

} // namespace platform::wayland
