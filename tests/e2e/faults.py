# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the reliability checks add to the e2e helpers: the process seen from /proc, the X server
killed under the program, a desktop whose screen can change its size, the colour cycle folded
onto its period for runs of any length, and a test case with the moves the checks share.
"""

import os
import signal
import subprocess
import time

from desktop import Desktop
from program import BLACK, FARBO2_TRACE, Farbo2TestCase, match_ticks, trace

CLK_TCK = os.sysconf("SC_CLK_TCK")


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError(f"no VmRSS for {pid}")


def cpu_seconds(pid):
    """User plus system time the process has used so far."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLK_TCK


def kill_server(desktop, sig=signal.SIGKILL):
    """Ends the desktop's X server (and so, with it, its window manager and dock) with `sig`.
    Our own connection goes first, so that nothing of ours touches the dead server again."""
    server = next(p for p in desktop.processes
                  if os.path.basename(str(p.args[0])) in ("Xvfb", "Xvnc"))
    try:
        desktop.x.close()
    except Exception:
        pass  # the connection is ours to drop, whatever state it is in
    desktop.x = None
    os.kill(server.pid, sig)
    server.wait(10)


class Cycle:
    """The colours of the cycle by tick for six steps, from farbo2-trace, folded onto the
    period it settles into, so that a run of any length can be followed."""

    def __init__(self, steps, ticks=500_000, settle=1000):
        out = subprocess.run([FARBO2_TRACE, *map(str, steps), str(ticks)], check=True,
                             capture_output=True, text=True, timeout=120).stdout
        states, self.colours = [], [BLACK]  # tick 0: the display starts black
        for line in out.splitlines():
            fields = line.split()
            states.append(tuple(fields[1:7]))
            self.colours.append(tuple(map(int, fields[1:4])))
        start = states[settle - 1]
        self.period = next(i - settle + 1 for i in range(settle, len(states))
                           if states[i] == start)
        self.settle = settle

    def colour(self, tick):
        if tick > self.settle + self.period:
            tick = self.settle + (tick - self.settle) % self.period
        return self.colours[tick]

    def advance(self, tick, colour, at_most):
        """The fewest ticks, at most `at_most`, after `tick` that show `colour`; None if none."""
        for d in range(at_most + 1):
            if self.colour(tick + d) == colour:
                return d
        return None


class ResizableDesktop(Desktop):
    """The same desktop on Xvnc instead of Xvfb: Xvfb refuses every RandR change of its screen
    size, Xvnc takes `xrandr --output VNC-0 --mode WxH` like a real screen."""

    def _server_command(self, number, displayfd):
        return ["Xvnc", f":{number}", "-displayfd", str(displayfd),
                "-geometry", f"{self.width}x{self.height}", "-depth", "24",
                "-dpi", "96", "-SecurityTypes", "None", "-rfbport", "-1",
                "-nolisten", "tcp", "-noreset"]

    def resize(self, width, height):
        """Sets the screen's size through RandR, as a display settings dialog does."""
        rc, _, err = self.run(["xrandr", "--output", "VNC-0", "--mode", f"{width}x{height}"])
        if rc != 0:
            raise RuntimeError(f"xrandr failed: {err.decode().strip()}")
        self.width, self.height = width, height


class FaultsTestCase(Farbo2TestCase):
    def set_interval(self, text):
        """Types `text` into the interval field, reached by Tab; the focus stays there."""
        self.person.key(*["Tab"] * 6)
        self.person.type(text)

    def fast_ticks(self, steps, seconds=1.0):
        """Watches the display for `seconds`; the colours must follow the cycle of `steps`, at
        more ticks a second than the default 10 ms could give. Returns the ticks seen."""
        cycle = trace(steps, 20000)
        started = time.monotonic()
        changes = self.watch_colours(lambda c: time.monotonic() - started > seconds,
                                     timeout=seconds + 5)
        ticks = match_ticks([c for _, c in changes], cycle)
        span = changes[-1][0] - changes[0][0]
        self.assertGreater(ticks[-1] - ticks[0], 100 * span, f"too few ticks: {ticks}")
        return ticks
