// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace platform::wayland {

// Whether a compositor whose last two frames came `intervalNs` apart, on an output that refreshes
// every `refreshNs`, waits for its output's next refresh when a frame is late: the interval is a
// whole number of refreshes, two or more, give or take a fifth of one (the time its answers take
// to reach us varies). Such a compositor (KWin) draws its next frame a refresh later at the
// earliest, so the colour that answers its frame callback is in time for it; one that is merely
// slow (mutter drawing in software) starts its next frame as soon as it has answered.
constexpr bool waitsForRefresh(std::int64_t intervalNs, std::int64_t refreshNs)
{
    if (refreshNs <= 0 || intervalNs <= 0)
        return false;
    const std::int64_t refreshes = (intervalNs + refreshNs / 2) / refreshNs;
    const std::int64_t off = intervalNs - refreshes * refreshNs;
    return refreshes >= 2 && off <= refreshNs / 5 && off >= -refreshNs / 5;
}

} // namespace platform::wayland
