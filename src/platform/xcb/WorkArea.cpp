// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkArea.h"

#include <cstddef>
#include <optional>

namespace platform::xcb {

namespace {

// Entry `index` of a list of x, y, width, height; none where the entry is missing or no
// rectangle an X server could hold (16-bit coordinates, sizes from 1 to 65535).
std::optional<QRect> entry(const std::vector<std::uint32_t> &list, std::size_t index)
{
    if (list.size() % 4 != 0 || index >= list.size() / 4)
        return std::nullopt;
    const auto coordinate = [](std::uint32_t v) -> std::optional<int> {
        const auto signedValue = static_cast<std::int32_t>(v);
        if (signedValue < -32768 || signedValue > 32767)
            return std::nullopt;
        return signedValue;
    };
    const std::uint32_t *v = &list[4 * index];
    const std::optional<int> x = coordinate(v[0]), y = coordinate(v[1]);
    if (!x || !y || v[2] == 0 || v[3] == 0 || v[2] > 65535 || v[3] > 65535)
        return std::nullopt;
    return QRect(*x, *y, int(v[2]), int(v[3]));
}

qint64 area(const QRect &r)
{
    return r.isEmpty() ? 0 : qint64(r.width()) * r.height();
}

} // namespace

QRect primaryWorkArea(const StatedWorkAreas &stated)
{
    const QRect &monitor = stated.monitor;
    if (monitor.isEmpty())
        return monitor;

    QRect best;
    for (std::size_t i = 0; i < stated.perMonitor.size() / 4; ++i) {
        if (const std::optional<QRect> r = entry(stated.perMonitor, i)) {
            const QRect onMonitor = r->intersected(monitor);
            if (area(onMonitor) > area(best))
                best = onMonitor;
        }
    }
    if (!best.isEmpty())
        return best;

    if (const std::optional<QRect> r = entry(stated.perDesktop, stated.currentDesktop)) {
        const QRect onMonitor = r->intersected(monitor);
        if (!onMonitor.isEmpty())
            return onMonitor;
    }
    return monitor;
}

} // namespace platform::xcb
