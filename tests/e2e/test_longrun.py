# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""farbo2 at an interval of 1 ms for a bounded time (LONGRUN_SECONDS, a minute by default; an
hour by hand), watched from outside: its resident memory from /proc, and the colour on screen,
which must stay on the cycle that farbo2-trace prints. Prints its figures."""

import os
import statistics
import time
import unittest

from harness import Cycle, Farbo2TestCase, cpu_seconds, status_kib

SECONDS = float(os.environ.get("LONGRUN_SECONDS", "60"))
STEPS = [1, 2, 4, 3, 2, 5]
# Resident memory may settle during the first seconds (caches, the allocator); growth is
# measured after that.
WARM_UP = 10
# A leak of even 64 bytes a tick grows by 3.7 MiB a minute at 1000 ticks a second; what the
# program settles into moves by well under 1 MiB.
MAX_GROWTH_MIB = 3.0


class LongRun(Farbo2TestCase):
    def test_one_ms_for_a_long_time(self):
        cycle = Cycle(STEPS)
        self.start_program()
        self.set_interval("1")
        t_apply = time.monotonic()  # no tick can come before the click
        self.apply()
        pid = self.program.pid
        point = self.display_point()
        cpu_start = cpu_seconds(pid)

        tick, t_prev, last_change = 0, t_apply, t_apply
        off_cycle, stalls, rss = [], 0, []
        t_start = time.monotonic()
        next_rss = t_start
        while (now := time.monotonic()) < t_start + SECONDS:
            self.assertTrue(self.program.running(), "farbo2 ended during the run")
            colour = self.person.pixel(*point)
            # At most one tick a millisecond between the two colours read: from the start of the
            # last read to the end of this one (a read the X server is slow to answer shows a
            # later colour); the margin covers the rest of the round trip.
            d = cycle.advance(tick, colour, int((time.monotonic() - t_prev) * 1050) + 50)
            if d is None:
                off_cycle.append((round(now - t_start, 3), tick, colour))
                d = cycle.advance(tick, colour, cycle.period)  # find our place again
                self.assertIsNotNone(d, f"colour {colour} is nowhere on the cycle")
            if d:
                last_change = now
            elif now - last_change > 5:
                stalls += 1
                last_change = now
            tick, t_prev = tick + d, now
            if now >= next_rss:
                rss.append((now - t_start, status_kib(pid, "VmRSS")))
                next_rss += 1
            time.sleep(0.2)
        elapsed = time.monotonic() - t_start
        cpu = cpu_seconds(pid) - cpu_start

        settled = [kib for t, kib in rss if t >= WARM_UP] or [kib for _, kib in rss]
        tenth = max(1, len(settled) // 10)
        growth = (statistics.median(settled[-tenth:]) - statistics.median(settled[:tenth])) / 1024
        print(f"\nlongrun: {elapsed:.0f} s at 1 ms; the cycle repeats every {cycle.period} ticks"
              f"\nlongrun: ticks seen {tick} ({tick / elapsed:.0f}/s); samples off the cycle "
              f"{len(off_cycle)}; colour still for over 5 s: {stalls} times"
              f"\nlongrun: RSS start {rss[0][1]} KiB, end {rss[-1][1]} KiB, max "
              f"{max(k for _, k in rss)} KiB; growth after {WARM_UP} s: {growth:.2f} MiB"
              f"\nlongrun: CPU {cpu:.1f} s, {100 * cpu / elapsed:.1f}% of one core; load average "
              f"{os.getloadavg()[0]:.2f}", flush=True)

        self.assertEqual(off_cycle, [], "colours on screen off the cycle: (s, tick, colour)")
        self.assertEqual(stalls, 0, "the colour stood still")
        # The default 10 ms could give at most 100 ticks a second.
        self.assertGreater(tick, 100 * elapsed, "the 1 ms interval is not in force")
        self.assertLess(growth, MAX_GROWTH_MIB, f"RSS grew: {rss}")
        self.person.click(*point)
        self.wait_for_exit(timeout=10)


if __name__ == "__main__":
    unittest.main()
