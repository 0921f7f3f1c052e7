// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ColourFill.h"

#include <QElapsedTimer>
#include <QSize>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>

struct wl_buffer;
struct wl_buffer_listener;
struct wl_callback;
struct wl_callback_listener;
struct wl_subsurface;
struct wl_surface;
struct wp_single_pixel_buffer_manager_v1;
struct wp_viewport;

namespace platform::wayland {

// True when the program runs on Wayland, this build reaches Qt's connection, and the compositor
// offers what SurfaceFill needs (sub-surfaces, viewports, single-pixel buffers or shared memory).
bool canFillOnCompositor();

// The colour of a window shown by the compositor from a buffer of that colour (a single-pixel
// buffer where the compositor makes them, else one pixel or a small square in shared memory),
// scaled to the window by a viewport.
// - The buffer goes on Qt's own surface of a frameless window, and Qt paints nothing: the
//   compositor then draws one surface, however it composes. Qt's surface may carry a viewport of
//   Qt's, which sizes it to the window; else the fill puts one of its own there. Where Qt's use
//   of viewports is not known (a Qt release this was not checked against), or the window has a
//   frame, the buffer goes on a sub-surface of our own over Qt's surface instead, and Qt still
//   paints its surface when it is exposed or resized (a toplevel needs a buffer to be mapped).
//   The sub-surface is built at that paint, so that Qt's commit right after takes it in, and
//   built again on every new surface of Qt's; it takes no input, so the pointer reaches the
//   window beneath it.
// - Kept to a pace, for the compositor's messages: each one wakes Qt's readers and then the main
//   thread. A colour in shared memory costs one anyway (its buffer's release), so frames pace
//   those: a colour goes out once the compositor has answered the frame callback of the one
//   before (one sent besides, for a compositor slower than its output to find waiting, cost KWin
//   and weston a release each and showed no more frames). A single-pixel buffer, dropped at its
//   commit, costs none of its own (weston, wlroots; mutter lets go of those it drew at its next
//   frame, in one message for them all): there a frame callback per colour would cost the
//   program more than the colour, so the clock paces them, at most two per refresh of the output
//   (every frame finds one waiting, whatever its phase), one held back going out with the next
//   due or a refresh later at the latest; and the compositor is asked for a frame a few times a
//   second, one left unanswered for a while (the window not drawn: hidden, or the compositor
//   stalled) holding the colours back until then.
class SurfaceFill final : public ColourFill
{
    Q_OBJECT

public:
    // The fill for `window`, owned by it; null, with the reason in `why`, where it cannot be
    // made (no shared memory for its pixels where it needs them, no way to Qt's surface of the
    // window).
    static SurfaceFill *create(QWidget *window, QString *why);
    ~SurfaceFill() override;

    void setColour(QRgb colour) override { m_colour = colour; }
    void show() override;
    void exposed() override;
    bool replacesPainting() const override { return m_onQtSurface; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void tearDown();

private:
    explicit SurfaceFill(QWidget *window);
    QString createBuffers(); // what failed; empty on success
    void sendSoon();
    enum class Pace { Hold, Colour, ColourAskingForAFrame };
    Pace pace(); // what may go out now
    qint64 refreshPeriodNs() const;

    struct Buffer
    {
        SurfaceFill *fill = nullptr;
        wl_buffer *buffer = nullptr;
        std::uint32_t *pixels = nullptr; // in shared memory
        bool busy = false; // held by the compositor until it releases it
    };

    void build();
    void createViewport();
    void fitToWindow();
    void prepareQtSurface();
    static void frameDone(void *data, wl_callback *callback, std::uint32_t time);
    static void released(void *data, wl_buffer *buffer);
    static const wl_callback_listener *frameListener();
    static const wl_buffer_listener *bufferListener();

    QWidget *const m_window;
    bool m_onQtSurface = false; // the buffer goes on Qt's surface, not on a sub-surface
    bool m_qtViewport = false; // on Qt's surface, whose viewport of Qt's scales the buffer
    wp_single_pixel_buffer_manager_v1 *const m_singlePixels; // null: buffers in shared memory
    const bool m_onePixel; // a buffer in shared memory is one pixel, shown whole
    // In shared memory, where single-pixel ones are not made: one shown, one the compositor has not
    // yet said it let go of, and one for the colour that answers the next frame.
    std::array<Buffer, 3> m_buffers {};
    void *m_pixels = nullptr; // the mapped pool behind the buffers
    wl_surface *m_parent = nullptr; // Qt's surface
    wl_surface *m_surface = nullptr; // where the buffer goes: Qt's surface or our sub-surface
    QSize m_size; // the destination of our viewport on Qt's surface
    wl_subsurface *m_subsurface = nullptr;
    wp_viewport *m_viewport = nullptr;
    wl_callback *m_frame = nullptr; // asked for with a commit, until the compositor answers
    QElapsedTimer m_asked; // since the commit that asked for m_frame
    QElapsedTimer m_answered; // since the compositor last answered; invalid until it has
    QElapsedTimer m_sent; // since the last colour went out
    qint64 m_refreshNs = 0; // the output's refresh period then
    QTimer m_later; // a colour held back by the pace, should nothing show it sooner
    QRgb m_colour = 0;
    std::int64_t m_shown = -1; // the colour shown; -1 for nothing yet, or to be sent again
};

} // namespace platform::wayland
