// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

#include <cstdint>
#include <vector>

// The primary monitor's work area, from what the desktop states, in the windowing system's own
// (device) pixels. Plain rules on rectangles and the values of root-window properties: reading
// those from the X server, and following their changes, is left to others.
// - Where the desktop states one work area per monitor for the current desktop (mutter and
//   xfwm4 do, as _GTK_WORKAREAS_D<n>), the one that overlaps the monitor most, cut to it.
// - Else the current desktop's entry of the list with one work area per desktop
//   (_NET_WORKAREA), cut to the monitor: it may span several monitors.
// - Else the monitor itself. A list whose length is not a multiple of four, an entry without
//   area or beyond the coordinates X can hold, and an area that misses the monitor state
//   nothing.
namespace platform::xcb {

struct StatedWorkAreas
{
    QRect monitor; // the primary monitor
    std::uint32_t currentDesktop = 0;
    std::vector<std::uint32_t> perMonitor; // x, y, width, height per monitor; empty: none
    std::vector<std::uint32_t> perDesktop; // x, y, width, height per desktop; empty: none
};

QRect primaryWorkArea(const StatedWorkAreas &stated);

} // namespace platform::xcb
