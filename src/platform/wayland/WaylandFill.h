// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ColourFill.h"

#include <QString>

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
// buffer where the compositor makes them, else a small square in shared memory), scaled to the
// window by a viewport, on a sub-surface of our own that covers Qt's surface (Qt's own surface
// may carry a viewport of Qt's; it is never touched). The sub-surface takes no input, so the
// pointer reaches the window beneath it.
// - Shows at the compositor's pace: a colour goes out only when the compositor has asked for the
//   next frame; the colours set meanwhile merge into the latest one.
// - Qt still paints its own surface when it is exposed or resized (a toplevel needs a buffer to
//   be mapped); the sub-surface hides it. It is built at that paint, so that Qt's commit right
//   after takes it in, and built again on every new surface of Qt's.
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
    bool replacesPainting() const override { return false; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void tearDown();

private:
    explicit SurfaceFill(QWidget *window);
    QString createBuffers(); // what failed; empty on success
    void sendSoon();

    struct Buffer
    {
        SurfaceFill *fill = nullptr;
        wl_buffer *buffer = nullptr;
        std::uint32_t *pixels = nullptr; // in shared memory
        bool busy = false; // held by the compositor until it releases it
    };

    void build();
    void fitToWindow();
    static void frameDone(void *data, wl_callback *callback, std::uint32_t time);
    static void released(void *data, wl_buffer *buffer);
    static const wl_callback_listener *frameListener();
    static const wl_buffer_listener *bufferListener();

    QWidget *const m_window;
    wp_single_pixel_buffer_manager_v1 *const m_singlePixels; // null: buffers in shared memory
    std::array<Buffer, 3> m_buffers {}; // in shared memory, where single-pixel ones are not made
    void *m_pixels = nullptr; // the mapped pool behind the buffers
    wl_surface *m_parent = nullptr; // Qt's surface that the sub-surface sits on
    wl_surface *m_surface = nullptr;
    wl_subsurface *m_subsurface = nullptr;
    wp_viewport *m_viewport = nullptr;
    wl_callback *m_frame = nullptr; // set from a commit until the compositor wants the next frame
    QRgb m_colour = 0;
    std::int64_t m_shown = -1; // what the sub-surface shows; -1 for nothing yet
};

} // namespace platform::wayland
