// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaylandFill.h"

#include "QtWayland.h"
#include "Wayland.h"
#include "wayland-single-pixel-buffer-v1-client-protocol.h"
#include "wayland-viewporter-client-protocol.h"

#include <QAbstractEventDispatcher>
#include <QEvent>
#include <QPlatformSurfaceEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

namespace platform::wayland {

namespace {

// Where the compositor makes single-pixel buffers, a colour is one of them: it knows the buffer
// is one colour and fills the window with it, reading no memory. Elsewhere a buffer is in shared
// memory, and what a compositor draws quickly differs:
// - A compositor that draws with QPainter (KWin without OpenGL) fills the window with one
//   colour when a buffer of one pixel is shown whole; a larger one it scales as an image, at
//   some 1.6 times the cost, even where a viewport shows one pixel of it.
// - wlroots' pixman renderer (sway 1.7 without a GPU) rounds the scale of a viewport up in its
//   fixed point and samples past the part shown: a whole 1 x 1 buffer left the last rows of a
//   tall window black. A square of 3 x 3 pixels with the middle one shown finds the same colour
//   there.
// Of the compositors known, only KWin offers fractional scaling without single-pixel buffers (the
// wlroots releases that offer fractional scaling make single-pixel buffers too). Where the
// compositor offers fractional scaling, the buffer is the middle pixel alone, shown whole;
// elsewhere the whole square, its middle shown.
constexpr int Side = 3;
constexpr int Middle = Side / 2;
constexpr std::size_t Pixels = Side * Side;
constexpr std::size_t BufferSize = Pixels * sizeof(std::uint32_t);

// How often the compositor is asked whether it still draws the window, and how long it may take
// to answer before the colours wait for it.
constexpr qint64 FrameCheckMs = 250;
constexpr qint64 FrameStallMs = 250;

// An 8-bit channel as the 32-bit one of a single-pixel buffer: 0xFF becomes 0xFFFFFFFF.
std::uint32_t wide(int channel)
{
    return static_cast<std::uint32_t>(channel) * 0x01010101u;
}

} // namespace

bool canFillOnCompositor()
{
    const Globals *g = globals();
    return g && g->compositor && g->subcompositor && g->viewporter
        && (g->singlePixelBuffers || g->shm);
}

SurfaceFill *SurfaceFill::create(QWidget *window, QString *why)
{
    // Made apart from the window first: it becomes the window's child only once it works.
    auto fill = std::unique_ptr<SurfaceFill>(new SurfaceFill(window));
    const std::optional<bool> qtViewport = fromQt::keepsViewport(globals()->fractionalScales);
    fill->m_onQtSurface
        = qtViewport.has_value() && window->windowFlags().testFlag(Qt::FramelessWindowHint);
    fill->m_qtViewport = fill->m_onQtSurface && *qtViewport;
    if (!fill->m_singlePixels)
        *why = fill->createBuffers();
    window->winId(); // Qt's window, which tells whether its surfaces can be had
    if (why->isEmpty() && !fromQt::canReachSurface(window->windowHandle()))
        *why = QStringLiteral("Qt does not hand out the window's Wayland surface");
    if (!why->isEmpty())
        return nullptr;
    if (fill->m_onQtSurface)
        leavePaintingOut(window);
    fill->setParent(window);
    window->installEventFilter(fill.get());
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
        fill.get(), &SurfaceFill::show);
    return fill.release();
}

SurfaceFill::SurfaceFill(QWidget *window)
    : m_window(window)
    , m_singlePixels(globals()->singlePixelBuffers)
    , m_onePixel(globals()->fractionalScales)
{
    for (Buffer &b : m_buffers)
        b.fill = this;
    m_later.setSingleShot(true);
    connect(&m_later, &QTimer::timeout, this, &SurfaceFill::show);
}

SurfaceFill::~SurfaceFill()
{
    tearDown();
    for (Buffer &b : m_buffers) {
        if (b.buffer)
            wl_buffer_destroy(b.buffer);
    }
    if (m_pixels)
        ::munmap(m_pixels, m_buffers.size() * BufferSize);
}

QString SurfaceFill::createBuffers()
{
    const auto failed = [](const char *call) {
        return QStringLiteral("%1 failed (%2)")
            .arg(QLatin1String(call), QString::fromLocal8Bit(std::strerror(errno)));
    };
    // One pool for the buffers: a buffer the compositor still reads is never written.
    const std::size_t size = m_buffers.size() * BufferSize;
    const int fd = ::memfd_create("farbo2-fill", MFD_CLOEXEC);
    if (fd < 0)
        return failed("memfd_create");
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        const QString why = failed("ftruncate");
        ::close(fd);
        return why;
    }
    void *pixels = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        const QString why = failed("mmap");
        ::close(fd);
        return why;
    }
    m_pixels = pixels;
    wl_shm_pool *pool = wl_shm_create_pool(globals()->shm, fd, static_cast<int32_t>(size));
    for (std::size_t i = 0; i < m_buffers.size(); ++i) {
        Buffer &b = m_buffers[i];
        b.pixels = static_cast<std::uint32_t *>(m_pixels) + i * Pixels;
        const auto offset = static_cast<int32_t>(i * BufferSize);
        const auto stride = static_cast<int32_t>(Side * sizeof(std::uint32_t));
        const auto middle = static_cast<int32_t>((Middle * Side + Middle) * sizeof(std::uint32_t));
        b.buffer = m_onePixel
            ? wl_shm_pool_create_buffer(pool, offset + middle, 1, 1, stride, WL_SHM_FORMAT_XRGB8888)
            : wl_shm_pool_create_buffer(pool, offset, Side, Side, stride, WL_SHM_FORMAT_XRGB8888);
        wl_buffer_add_listener(b.buffer, bufferListener(), &b);
    }
    wl_shm_pool_destroy(pool); // the buffers keep the memory
    ::close(fd);
    return {};
}

void SurfaceFill::show()
{
    if (m_colour == m_shown || !m_surface)
        return;
    const Pace now = pace();
    if (now == Pace::Hold)
        return;
    if (m_onQtSurface)
        prepareQtSurface();
    wl_buffer *buffer = nullptr;
    Buffer *held = nullptr; // one of ours in shared memory, busy until the compositor lets go
    if (m_singlePixels) {
        buffer = wp_single_pixel_buffer_manager_v1_create_u32_rgba_buffer(m_singlePixels,
            wide(qRed(m_colour)), wide(qGreen(m_colour)), wide(qBlue(m_colour)), wide(0xFF));
    } else {
        const auto free = std::find_if(m_buffers.begin(), m_buffers.end(),
            [](const Buffer &b) { return !b.busy; });
        if (free == m_buffers.end())
            return; // the next release shows the latest colour
        held = &*free;
        std::fill_n(held->pixels, Pixels, m_colour & 0xFFFFFF);
        buffer = held->buffer;
    }
    wl_surface_attach(m_surface, buffer, 0, 0);
    wl_surface_damage(m_surface, 0, 0, INT32_MAX, INT32_MAX);
    if (now == Pace::ColourAskingForAFrame) {
        m_frame = wl_surface_frame(m_surface);
        wl_callback_add_listener(m_frame, frameListener(), this);
        m_asked.start();
    }
    wl_surface_commit(m_surface);
    if (held) {
        held->busy = true;
    } else {
        // A single-pixel buffer has no memory of ours that could change: the commit gave the
        // compositor its colour, and a buffer dropped now is not released (weston, wlroots). Its
        // id comes back with the compositor's next message, so this costs no message of its own;
        // mutter releases the buffers it drew at its next frame, in one message for them all.
        wl_buffer_destroy(buffer);
    }
    sendSoon();
    m_shown = m_colour;
    m_sent.start();
    m_refreshNs = refreshPeriodNs();
    m_later.stop();
}

SurfaceFill::Pace SurfaceFill::pace()
{
    // Each colour costs the compositor's release of a buffer anyway: frames pace them.
    if (!m_singlePixels)
        return m_frame ? Pace::Hold : Pace::ColourAskingForAFrame;
    // The output's refresh period as the last colour went out: the pace below needs one out.
    const qint64 refresh = m_refreshNs;
    // Not drawn for a while: frameDone() shows the latest colour once the compositor draws again.
    if (m_frame && m_asked.hasExpired(FrameStallMs))
        return Pace::Hold;
    if (m_sent.isValid() && m_sent.nsecsElapsed() < refresh / 2) {
        // The next tick shows it, as a rule; this one if the ticks are slower than a refresh.
        if (!m_later.isActive())
            m_later.start(static_cast<int>(refresh / 1'000'000) + 1);
        return Pace::Hold;
    }
    const bool check = !m_frame && (!m_answered.isValid() || m_answered.hasExpired(FrameCheckMs));
    return check ? Pace::ColourAskingForAFrame : Pace::Colour;
}

qint64 SurfaceFill::refreshPeriodNs() const
{
    const QScreen *screen = m_window->screen();
    const qreal hertz = screen ? screen->refreshRate() : 0;
    return qRound64(1e9 / (hertz >= 1 ? hertz : 60)); // a screen that does not say: 60 Hz
}

void SurfaceFill::sendSoon()
{
    // Qt sends what is queued on its connection whenever its event loop wakes or is about to
    // wait; a wake-up makes sure that happens now. Flushing the connection from here instead
    // raced with Qt's event thread: now and then the program hung in Qt's teardown at the end.
    QAbstractEventDispatcher::instance()->wakeUp();
}

void SurfaceFill::exposed()
{
    // Called while Qt paints its surface. A surface of Qt's other than the one we know is a new
    // one.
    wl_surface *parent = fromQt::surfaceOf(m_window->windowHandle());
    if (parent != m_parent || !m_surface) {
        tearDown();
        m_parent = parent;
        build();
    }
    if (m_onQtSurface) {
        // Qt exposes a window once it has answered the compositor's configure; the answer takes
        // effect with the surface's next commit, which is ours. It goes once the paint is over:
        // Qt may still attach a buffer of its own after an expose (it does so under Qt Test).
        m_shown = -1;
        sendSoon();
    } else {
        show(); // a sub-surface made now is in the commit of Qt's that follows this paint
    }
}

void SurfaceFill::build()
{
    const Globals *g = globals();
    if (!m_parent)
        return;
    m_shown = -1;
    if (m_onQtSurface) {
        m_surface = m_parent;
        if (!m_qtViewport)
            createViewport();
        m_size = QSize();
    } else {
        m_surface = wl_compositor_create_surface(g->compositor);
        m_subsurface = wl_subcompositor_get_subsurface(g->subcompositor, m_surface, m_parent);
        wl_subsurface_set_desync(m_subsurface); // our commits show without waiting for Qt's
        const QMargins frame = m_window->windowHandle()->frameMargins(); // Qt's title bar, if any
        wl_subsurface_set_position(m_subsurface, frame.left(), frame.top());
        wl_region *nothing = wl_compositor_create_region(g->compositor);
        wl_surface_set_input_region(m_surface, nothing);
        wl_region_destroy(nothing);
        createViewport();
        fitToWindow();
    }
    QWindow *w = m_window->windowHandle();
    w->installEventFilter(this);
    fromQt::onSurfaceLost(w, this, SLOT(tearDown()));
}

void SurfaceFill::createViewport()
{
    m_viewport = wp_viewporter_get_viewport(globals()->viewporter, m_surface);
    const int shown = m_singlePixels || m_onePixel ? 0 : Middle; // the pixel shown, in x and y
    wp_viewport_set_source(m_viewport, wl_fixed_from_int(shown), wl_fixed_from_int(shown),
        wl_fixed_from_int(1), wl_fixed_from_int(1));
}

void SurfaceFill::fitToWindow()
{
    const int width = std::max(1, m_window->width());
    const int height = std::max(1, m_window->height());
    wp_viewport_set_destination(m_viewport, width, height);
    // Opaque: the compositor need not draw what lies beneath.
    wl_region *all = wl_compositor_create_region(globals()->compositor);
    wl_region_add(all, 0, 0, width, height);
    wl_surface_set_opaque_region(m_surface, all);
    wl_region_destroy(all);
}

void SurfaceFill::prepareQtSurface()
{
    // Qt sets a buffer scale on its surface where it keeps no viewport; ours are scaled by the
    // viewport alone. Qt never attaches a buffer of its own here, so the scale is ours to set.
    if (!m_qtViewport && wl_proxy_get_version(reinterpret_cast<wl_proxy *>(m_surface)) >= 3)
        wl_surface_set_buffer_scale(m_surface, 1);
    // Qt's size, as Qt answered the last configure: the commit that follows takes both.
    const QSize size = fromQt::surfaceSize(m_window->windowHandle());
    if (m_viewport && size != m_size && !size.isEmpty()) {
        wp_viewport_set_destination(m_viewport, size.width(), size.height());
        m_size = size;
    }
}

void SurfaceFill::tearDown()
{
    if (m_frame) {
        wl_callback_destroy(m_frame);
        m_frame = nullptr;
    }
    if (m_viewport)
        wp_viewport_destroy(m_viewport);
    if (m_subsurface)
        wl_subsurface_destroy(m_subsurface);
    if (m_surface && m_surface != m_parent)
        wl_surface_destroy(m_surface);
    m_viewport = nullptr;
    m_subsurface = nullptr;
    m_surface = nullptr;
    m_parent = nullptr;
    // A buffer attached to the destroyed surface is released with it; the compositor may not
    // say so.
    for (Buffer &b : m_buffers)
        b.busy = false;
}

bool SurfaceFill::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        if (watched != m_window || !m_surface)
            break;
        if (m_onQtSurface) {
            // Qt may resize while it answers a configure, before the answer is sent: a commit
            // now would give the compositor a surface of the new size in the old state.
            m_shown = -1;
            sendSoon();
        } else {
            fitToWindow();
            wl_surface_commit(m_surface);
            sendSoon();
        }
        break;
    case QEvent::Hide:
        // Qt takes the buffer away and ends the surface's role; a commit of ours in between
        // would leave a buffer on a surface that Qt shows anew (a protocol error).
        if (watched == m_window && m_onQtSurface)
            tearDown();
        break;
    case QEvent::PlatformSurface:
        if (static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType()
            == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
            tearDown();
        break;
    default:
        break;
    }
    return ColourFill::eventFilter(watched, event);
}

void SurfaceFill::frameDone(void *data, wl_callback *callback, std::uint32_t)
{
    auto *fill = static_cast<SurfaceFill *>(data);
    wl_callback_destroy(callback);
    fill->m_frame = nullptr;
    fill->m_answered.start();
    fill->show(); // the latest colour, if it is not the one shown
}

void SurfaceFill::released(void *data, wl_buffer *)
{
    auto *b = static_cast<Buffer *>(data);
    b->busy = false;
    b->fill->show(); // in case every buffer was held when a colour was due
}

const wl_callback_listener *SurfaceFill::frameListener()
{
    static const wl_callback_listener listener = { frameDone };
    return &listener;
}

const wl_buffer_listener *SurfaceFill::bufferListener()
{
    static const wl_buffer_listener listener = { released };
    return &listener;
}

} // namespace platform::wayland
