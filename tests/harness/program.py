# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""farbo2 under test: started in a process group of its own, its two windows, the apply panel,
and the colour cycle that farbo2-trace says the display must go through.

    program = Program([ids.FARBO2], env)     # any program; stdout and stderr in one file
    with Farbo2(desktop) as farbo2:          # farbo2 on an X desktop with a window manager,
        farbo2.shown(SETTINGS)               # started: the settings window has the keyboard
        farbo2.apply()                       # clicks the panel, returns the display window
        farbo2.person.click(*farbo2.display_point())
        farbo2.wait_for_exit()               # its exit status
        farbo2.click_and_time_exit(point)    # or: (seconds from a click to its end, status)
    class MyTest(Farbo2TestCase): ...        # a desktop and a person for every start_program()
    trace(steps, ticks), match_ticks(seen, colours), Cycle(steps)    # the oracle
"""

import os
import select
import subprocess
import tempfile
import time
import unittest

from Xlib import X
from Xlib.ext import xtest

from . import forms, ids
from .desktop import ROOT_RGB, Desktop
from .person import ICONIC, Person
from .processes import Processes, wait_for

SETTINGS, DISPLAY = forms.settings().title, forms.display().title
MED_GRAY = forms.settings().colour
BLACK = (0, 0, 0)


class Program:
    """A program in a process group of its own, its stdout and stderr together in one file.
    `owner` (a Processes, e.g. the Desktop) starts it and ends it with everything else it owns;
    without one the Program is its own. Also a context manager."""

    def __init__(self, argv, env, owner=None):
        self.argv, self.env = list(argv), env
        self.owner = owner or Processes()
        self.proc = None
        self._path = self._said = None

    def start(self):
        """Starts it; `with program:` starts it too, unless it runs already."""
        # In the owner's home if it has one, so that its stop() takes the file away too.
        fd, self._path = tempfile.mkstemp(prefix="output-", dir=getattr(self.owner, "home", None))
        with os.fdopen(fd, "wb") as out:
            self.proc = self.owner.spawn(self.argv, env=self.env, stdout=out,
                                         stderr=subprocess.STDOUT)
        return self

    def stop(self):
        """Ends the program's group if it still runs; what it said stays readable."""
        if self.proc is not None:
            self.owner.end(self.proc)
        if self._path is not None:
            self._said = self.output()
            os.remove(self._path)
            self._path = None

    def __enter__(self):
        if self.proc is None:
            self.start()
        return self

    def __exit__(self, *exc):
        self.stop()

    @property
    def pid(self):
        return self.proc.pid

    @property
    def returncode(self):
        return self.proc.returncode

    def running(self):
        return self.proc.poll() is None

    def wait(self, timeout=10):
        """Its exit status, once it has ended; subprocess.TimeoutExpired if it does not."""
        return self.proc.wait(timeout=timeout)

    def output(self):
        """Everything it wrote to stdout and stderr so far."""
        try:
            with open(self._path, "rb") as f:
                return f.read().decode(errors="replace")
        except (TypeError, FileNotFoundError):  # stopped, or gone with its owner's home
            return self._said or ""


class Farbo2(Program):
    """farbo2 on a Desktop with a window manager, seen and driven by a Person. `env` adds to
    the desktop's environment (e.g. DBUS_SESSION_BUS_ADDRESS); `path` defaults to $FARBO2."""

    def __init__(self, desktop, person=None, path=None, **env):
        super().__init__([path or ids.FARBO2], desktop.environment(**env), owner=desktop)
        self.desktop = desktop
        self.person = person or Person(desktop)
        self.settings_id = None

    def start(self, focus=True):
        """Starts farbo2 and waits until its settings window is shown and, unless `focus` is
        false, has the keyboard focus. Returns the settings window (a person.Window)."""
        super().start()
        settings = wait_for("the settings window", lambda: self.shown(SETTINGS), timeout=20)
        if focus:
            wait_for("the settings window to have the keyboard focus",
                     lambda: self.active_window() == settings.id)
        self.settings_id = settings.id
        return settings

    # -- its windows ------------------------------------------------------------------------

    def windows(self):
        return self.person.windows_of(self.pid)

    def shown(self, title):
        """The program's viewable window with this title, or None."""
        return next((w for w in self.windows() if w.title == title and w.viewable), None)

    def active_window(self):
        return (self.desktop.root_property("_NET_ACTIVE_WINDOW") or [0])[0]

    def taskbar_entries(self):
        return self.person.taskbar_entries(self.pid)

    # -- a person at them ------------------------------------------------------------------

    def click_field(self, index):
        """Clicks into the text of SpinEdit<index + 1>."""
        left, top, _, height = forms.field(index).rect
        self.person.click(*self.on_settings(left + 8, top + height // 2))

    def apply(self, wait=True):
        """Clicks the panel "übernehmen" and waits for the display; returns it."""
        self.person.click(*self.on_settings(*forms.panel().centre))
        if wait:
            return wait_for("the display window", lambda: self.shown(DISPLAY), timeout=10)

    def on_settings(self, x, y):
        """Where a point of the settings window's form (forms/Form2.ui) is on the screen: the
        form's pixels are the program's own, scaled on a scaled desktop."""
        settings = self.shown(SETTINGS)
        scale = self.desktop.scale
        return settings.client[0] + round(x * scale), settings.client[1] + round(y * scale)

    def display_point(self):
        """A point well inside the work area, away from where the settings window was."""
        x, y, w, h = self.desktop.work_area()
        return x + w * 3 // 4, y + h * 3 // 4

    def apply_and_end(self, between=None):
        """A person's whole session: "übernehmen", the display shown, `between()` if given, a
        click on the display. Returns the exit status."""
        self.apply()
        if between:
            between()
        self.person.click(*self.display_point())
        return self.wait_for_exit()

    def click_and_time_exit(self, point, timeout=10):
        """A left click at `point`, sent straight to the server so that its moment is known;
        returns (seconds from the click to the process being gone, exit status), or None for the
        seconds if it still runs `timeout` seconds later."""
        self.person.move(*point)
        if not self.running():
            raise AssertionError(f"farbo2 ended before the click: {self.output()}")
        gone = os.pidfd_open(self.pid)
        try:
            x = self.desktop.x
            clicked = time.monotonic()  # the server may take the click before sync() returns
            xtest.fake_input(x, X.ButtonPress, 1)
            xtest.fake_input(x, X.ButtonRelease, 1)
            x.sync()
            ended = select.select([gone], [], [], timeout)[0]
            took = time.monotonic() - clicked
        finally:
            os.close(gone)
        if not ended:
            return None, None
        return took, self.proc.wait()

    def wait_for_exit(self, timeout=15, never=None):
        """Waits for the program to end and returns its exit status; `never(windows)` must stay
        false meanwhile."""
        deadline = time.monotonic() + timeout
        while self.proc.poll() is None:
            if never:
                windows = self.windows()
                if never(windows):
                    raise AssertionError(f"while ending: {windows}")
            if time.monotonic() > deadline:
                raise AssertionError(f"farbo2 still runs {timeout} s later")
            time.sleep(0.02)
        return self.proc.returncode


# -- the oracle ---------------------------------------------------------------------------------

def trace(steps, ticks):
    """The colours of ticks 0 (black) to `ticks` for six step values, from farbo2-trace."""
    out = subprocess.run([ids.FARBO2_TRACE, *map(str, steps), str(ticks)], check=True,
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


class Cycle:
    """The colours of the cycle by tick for six steps, from farbo2-trace, folded onto the
    period it settles into, so that a run of any length can be followed."""

    def __init__(self, steps, ticks=500_000, settle=1000):
        out = subprocess.run([ids.FARBO2_TRACE, *map(str, steps), str(ticks)], check=True,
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


# -- the test case --------------------------------------------------------------------------------

class Farbo2TestCase(unittest.TestCase):
    """Every start_program() gets a desktop of its own (Desktop(**desktop_options): by default
    Xvfb 1024x768 with openbox and a 32 pixel dock at the top), a person at it and farbo2 on it;
    all of it ends with the test, also when it fails."""

    desktop_options = {}
    desktop = None
    program = None

    def new_desktop(self):
        if self.desktop:
            self.desktop.stop()
        self.desktop = Desktop(**self.desktop_options)
        self.addCleanup(self.desktop.stop)
        self.desktop.start()
        self.person = Person(self.desktop)
        return self.desktop

    def start_program(self, **env):
        """Starts farbo2 on a new desktop and waits until its settings window is shown and has
        the keyboard focus; returns that window. The program is self.program (a Farbo2)."""
        self.new_desktop()
        self.program = Farbo2(self.desktop, self.person, **env)
        return self.program.start()

    # -- what most tests ask -------------------------------------------------------------------

    def windows(self):
        return self.program.windows()

    def shown(self, title):
        return self.program.shown(title)

    def apply(self, wait=True):
        return self.program.apply(wait)

    def click_field(self, index):
        self.program.click_field(index)

    def display_point(self):
        return self.program.display_point()

    def set_interval(self, text):
        """Types `text` into the interval field, reached by Tab; the focus stays there."""
        self.person.key(*["Tab"] * 6)
        self.person.type(text)

    def assert_one_taskbar_entry(self):
        entries = self.program.taskbar_entries()
        self.assertEqual([w.title for w in entries], ["farbo2"],
                         "the program must have exactly one task-bar entry of its own")
        return entries[0]

    def wait_for_iconic_entry(self):
        return wait_for("the task-bar entry to be iconic", lambda: next(
            (w for w in self.program.taskbar_entries() if w.wm_state == ICONIC), None))

    def wait_for_exit(self, timeout=15, never=None):
        """Waits for the program to end with exit status 0; `never(windows)` must stay false
        meanwhile."""
        status = self.program.wait_for_exit(timeout, never)
        self.assertEqual(status, 0, f"farbo2 said: {self.program.output()}")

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

    # -- the display ----------------------------------------------------------------------------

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

    def watch_cycle(self, cycle, ticks):
        """Watches from a click on the panel on, until the display has followed `cycle` (from
        trace()) to tick `ticks`. Returns the changes as watch_colours() does, less the bare
        desktop seen before the display."""
        def on_display(changes):
            while changes and changes[0][1] == ROOT_RGB:
                changes = changes[1:]
            return changes
        return on_display(self.watch_colours(lambda c: len(on_display(c)) > 1 and match_ticks(
            [colour for _, colour in on_display(c)], cycle)[-1] >= ticks))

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

