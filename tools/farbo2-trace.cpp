// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs the colour cycle without windows and prints one line per tick:
//   TICK RED GREEN BLUE RED_FALLING GREEN_FALLING BLUE_FALLING $00BBGGRR
// A development aid: it shows what the display will go through for a set of steps.

#include "ColourCycle.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <string_view>

namespace {

template<typename Int> bool parseDecimal(std::string_view text, Int &out)
{
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

} // namespace

int main(int argc, char **argv)
{
    std::array<std::int32_t, 6> steps {};
    std::uint64_t ticks = 0;
    bool ok = argc == 8;
    for (int i = 0; ok && i < 6; ++i)
        ok = parseDecimal(argv[i + 1], steps[static_cast<std::size_t>(i)]);
    ok = ok && parseDecimal(argv[7], ticks);
    if (!ok) {
        std::fprintf(stderr,
            "usage: farbo2-trace R_UP R_DOWN G_UP G_DOWN B_UP B_DOWN TICKS "
            "(six 32-bit decimal integers and a tick count)\n");
        return 2;
    }

    cycle::Cycle c(steps);
    for (std::uint64_t n = 1; n <= ticks; ++n) {
        c.tick();
        const cycle::State &s = c.state();
        std::printf("%" PRIu64 " %d %d %d %d %d %d $%08" PRIX32 "\n", n, s.rotWert, s.gruenWert,
            s.blauWert, s.rotRueckw, s.gruenRueckw, s.blauRueckw,
            static_cast<std::uint32_t>(c.colour()));
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
