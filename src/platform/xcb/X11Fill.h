// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ColourFill.h"

#include <QWidget>

#include <cstdint>

struct xcb_connection_t;

// Windows filled by the X server with a colour (their background pixel), now and on every
// expose, without a round trip through Qt's painting. Every function does nothing (or answers
// false) when the program does not run on X11.
namespace platform::xcb {

// True when the program runs on X11 with a TrueColor visual of at least 24 bits, where a
// window's background pixel is simply 0x00RRGGBB.
bool canFillOnServer();

// The two requests of a fill. Made once per window, it keeps the X connection: looking that up
// through Qt costs more than the requests themselves.
class ServerFill
{
public:
    ServerFill(); // on the application's X connection; fill() does nothing elsewhere
    void fill(WId window, QRgb colour) const;

private:
    xcb_connection_t *m_connection;
};

// The fill of one window by the X server. Attached before the native window exists, it turns
// Qt's painting of the window off; it fills once per pass of the event loop, just before the
// loop waits, so a change costs no wake-up of its own.
class WindowFill final : public ColourFill
{
    Q_OBJECT

public:
    explicit WindowFill(QWidget *window);

    void setColour(QRgb colour) override { m_colour = colour; }
    void show() override;
    void exposed() override { show(); }
    bool replacesPainting() const override { return true; }

private:
    QWidget *const m_window;
    const ServerFill m_fill;
    QRgb m_colour = 0;
    std::int64_t m_shown = -1; // what the X server was last told; -1 for nothing yet
};

} // namespace platform::xcb
