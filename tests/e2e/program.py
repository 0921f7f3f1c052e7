# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""farbo2 on a test desktop: starting it, its two windows, the apply panel, and the colour
cycle that farbo2-trace says the display must go through.
"""

import os
import subprocess
import time
import unittest

from Xlib import X

from desktop import Desktop, wait_for
from person import ICONIC, Person

FARBO2 = os.environ.get("FARBO2", "farbo2")
FARBO2_TRACE = os.environ.get("FARBO2_TRACE", "farbo2-trace")

SETTINGS, DISPLAY = "Einstellungen", "Form1"
MED_GRAY = (160, 160, 164)
BLACK = (0, 0, 0)
DEFAULTS = ["1", "2", "4", "3", "2", "5", "10"]
# SpinEdit1..7 in the settings window's client area: left, top, width (all 22 high).
FIELDS = [(112, 24, 41), (160, 24, 41), (112, 48, 41), (160, 48, 41), (112, 72, 41),
          (160, 72, 41), (112, 96, 89)]
PANEL = (8, 128, 105, 25)


def trace(steps, ticks):
    """The colours of ticks 0 (black) to `ticks` for six step values, from farbo2-trace."""
    out = subprocess.run([FARBO2_TRACE, *map(str, steps), str(ticks)], check=True,
                         capture_output=True, text=True, timeout=30).stdout
    colours = [BLACK]
    for line in out.splitlines():
        red, green, blue = map(int, line.split()[1:4])
        colours.append((red, green, blue))
    return colours


def match_ticks(seen, colours):
    """The tick of each colour seen, each at or after the one before; fails on a colour that
    does not come next in the cycle."""
    ticks, at = [], 0
    for colour in seen:
        try:
            at = colours.index(colour, at)
        except ValueError:
            raise AssertionError(
                f"colour {colour} does not follow tick {at} {colours[at]} in the cycle; "
                f"seen so far {list(zip(ticks, seen))}, cycle ahead {colours[at:at + 8]}")
        ticks.append(at)
    return ticks


class Farbo2TestCase(unittest.TestCase):
    """Every run of the program gets a desktop of its own, with a 32 pixel dock at the top,
    and a person at it."""

    desktop = None

    def new_desktop(self):
        if self.desktop:
            self.desktop.stop()
        self.desktop = Desktop()
        self.addCleanup(self.desktop.stop)
        self.desktop.start()
        self.person = Person(self.desktop)

    # -- the program --------------------------------------------------------------------------

    def start_program(self):
        """Starts farbo2 on a new desktop and waits until its settings window is shown and has
        the keyboard."""
        self.new_desktop()
        self.stderr_path = os.path.join(self.desktop.home, "farbo2.stderr")
        with open(self.stderr_path, "w") as stderr:
            self.proc = self.desktop.spawn([FARBO2], stderr=stderr)
        settings = wait_for("the settings window", lambda: self.shown(SETTINGS), timeout=20)
        wait_for("the settings window to have the keyboard focus",
                 lambda: self.active_window() == settings.id)
        self.settings_id = settings.id
        return settings

    def windows(self):
        return self.person.windows_of(self.proc.pid)

    def shown(self, title):
        """The program's viewable window with this title, or None."""
        return next((w for w in self.windows() if w.title == title and w.viewable), None)

    def active_window(self):
        return (self.desktop.root_property("_NET_ACTIVE_WINDOW") or [0])[0]

    def assert_one_taskbar_entry(self):
        entries = self.person.taskbar_entries(self.proc.pid)
        self.assertEqual([w.title for w in entries], ["farbo2"],
                         "the program must have exactly one task-bar entry of its own")
        return entries[0]

    def wait_for_iconic_entry(self):
        return wait_for("the task-bar entry to be iconic", lambda: next(
            (w for w in self.person.taskbar_entries(self.proc.pid) if w.wm_state == ICONIC),
            None))

    def click_field(self, index):
        """Clicks into the text of SpinEdit<index + 1>."""
        settings = self.shown(SETTINGS)
        left, top, _ = FIELDS[index]
        self.person.click(settings.client[0] + left + 8, settings.client[1] + top + 11)

    def apply(self, wait=True):
        """Clicks the panel "übernehmen" and waits for the display; returns it."""
        settings = self.shown(SETTINGS)
        left, top, width, height = PANEL
        self.person.click(settings.client[0] + left + width // 2,
                          settings.client[1] + top + height // 2)
        if wait:
            return wait_for("the display window", lambda: self.shown(DISPLAY), timeout=10)

    def watch_maps(self, wid):
        """From now on, notes every time the window is mapped: see maps_seen()."""
        window = self.desktop.x.create_resource_object("window", wid)
        window.change_attributes(event_mask=X.StructureNotifyMask)
        self.desktop.x.sync()

    def maps_seen(self, wid):
        x = self.desktop.x
        x.sync()
        seen = 0
        while x.pending_events():
            ev = x.next_event()
            seen += ev.type == X.MapNotify and ev.window.id == wid
        return seen

    def wait_for_exit(self, timeout=15, never=None):
        """Waits for the program to end; `never(windows)` must stay false meanwhile."""
        deadline = time.monotonic() + timeout
        while self.proc.poll() is None:
            if never:
                windows = self.windows()
                self.assertFalse(never(windows), f"while ending: {windows}")
            if time.monotonic() > deadline:
                self.fail(f"farbo2 still runs {timeout} s later")
            time.sleep(0.02)
        with open(self.stderr_path) as f:
            stderr = f.read()
        self.assertEqual(self.proc.returncode, 0, f"farbo2 stderr: {stderr}")

    # -- the display ----------------------------------------------------------------------------

    def display_point(self):
        """A point well inside the work area, away from where the settings window was."""
        x, y, w, h = self.desktop.work_area()
        return x + w * 3 // 4, y + h * 3 // 4

    def watch_colours(self, until, timeout=20):
        """Samples the display's colour as fast as the server answers. Returns (time, colour)
        for every change seen, the first sample included, once until(changes) holds."""
        point = self.display_point()
        changes = []
        deadline = time.monotonic() + timeout
        while True:
            now, colour = time.monotonic(), self.person.pixel(*point)
            if not changes or changes[-1][1] != colour:
                changes.append((now, colour))
                if until(changes):
                    return changes
            if now > deadline:
                return changes
