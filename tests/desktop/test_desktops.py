#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program on the Wayland desktops people use, each nested in Xvfb with a 1024x768 output and
started fresh for each case: weston with its panel at the top and at the bottom, GNOME, KDE
(kwin_wayland with plasmashell's panel), and sway as installed and with the line the README
gives its users. What the compositor states (harness.wayland) is the oracle, checked against the
pixels it shows.

A person's session on each: the settings window, its title bar and its client size; a click on
"übernehmen"; the display over exactly the work area the compositor states, in colours that
follow the cycle; the display taking the work area again after its user unmaximized it; the
display following its panel where the desktop lets it move; a click that ends the program with
0, having written nothing but the Wayland traffic we asked for (WAYLAND_DEBUG).
"""

import os
import re
import subprocess
import time
import unittest

from harness import (DISPLAY, MED_GRAY, SETTINGS, Desktop, Gnome, Kde, Program, Sway, Weston,
                     forms, ids, marked, match_ticks, trace, wait_for)

OUTPUT = (1024, 768)
DEFAULT_STEPS = [1, 2, 4, 3, 2, 5]
# "-> xdg_toplevel@23.set_maximized()"; libwayland 1.23 writes "{Default Queue}  -> xdg_toplevel#23"
SET_MAXIMIZED = re.compile(r"-> xdg_toplevel[@#]\d+\.set_maximized\(\)")
WAYLAND_LINE = re.compile(r"^\[\s*[\d.]+\]\s")  # WAYLAND_DEBUG's lines start with a time stamp


class OnDesktop:
    """A session on one desktop; subclasses say which (`desktop`, `options`) and what it does
    with a window the program shows maximized (`fills_work_area`)."""

    desktop = None
    options = {}
    fills_work_area = True  # the display covers exactly the work area
    client_draws_title_bars = False  # weston and GNOME offer no server-side decorations

    def setUp(self):
        self.x11 = Desktop(size=(1280, 1024), window_manager=False, dock=None)
        self.addCleanup(self.x11.stop)
        self.x11.start()
        self.compositor = self.desktop(self.x11, size=OUTPUT, **self.options)
        self.addCleanup(self.assert_ended_whole, self.compositor)
        self.addCleanup(self.compositor.stop)
        self.compositor.start()

    def assert_ended_whole(self, compositor):
        self.assertEqual(marked(compositor.mark), [], "processes the desktop left running")
        self.assertEqual([f for f in compositor.folders if os.path.exists(f)], [])

    def test_session(self):
        c = self.compositor
        program = self.program = Program([ids.FARBO2], c.client_env(WAYLAND_DEBUG="client"),
                                         owner=c).start()
        client = wait_for("the settings window's client area",
                          lambda: c.snapshot().bounds(MED_GRAY), timeout=20)
        settings = wait_for("the settings window", lambda: c.toplevel(SETTINGS), timeout=5)

        with self.subTest("the settings window: its client size and title bar"):
            self.assertEqual(client[2:], forms.settings().size, "its client size, by its pixels")
            if not self.client_draws_title_bars:
                self.assertEqual(settings.client[2:], forms.settings().size,
                                 "its client size, as the compositor states it")
            self.check_settings_title_bar(settings, client)

        x, y = forms.panel().centre
        c.person.click(client[0] + x, client[1] + y)
        wait_for("the display window", lambda: c.toplevel(DISPLAY), timeout=10)

        with self.subTest("the display over the work area, its colours on the cycle"):
            self.check_display()
            self.check_colours()

        with self.subTest("the display takes the work area again after an unmaximize"):
            before = len(program.output())
            c.unmaximize()
            wait_for("the program to ask to be maximized again", lambda: SET_MAXIMIZED.search(
                program.output()[before:]), timeout=10)
            self.check_display()

        with self.subTest("the display follows the panel"):
            for edge in ("top", None):
                c.move_panel(edge)
                self.check_display()

        with self.subTest("a click ends it with 0"):
            area = c.work_area()
            c.person.click(area[0] + area[2] * 3 // 4, area[1] + area[3] // 2)
            try:
                self.assertEqual(program.wait(), 0)
            except subprocess.TimeoutExpired:
                self.fail("a click on the display did not end the program")
            said = [line for line in program.output().splitlines()
                    if line and not WAYLAND_LINE.match(line)]
            self.assertEqual(said, [], "nothing but the Wayland traffic asked for")

    # -- the settings window -------------------------------------------------------------------

    def check_settings_title_bar(self, settings, client):
        if not self.client_draws_title_bars:
            self.assertEqual(settings.title, SETTINGS)
            if settings.buttons is not None:
                self.assertNotIn("maximize", settings.buttons, "a window of fixed size")
            return
        # Qt draws it, in the window's surface above the client area: the caption alone,
        # centred, nothing at either end (no icon, no buttons).
        border = client[0] - settings.frame[0]
        top = settings.frame[1] + border
        height = client[1] - border - top
        self.assertGreaterEqual(height, 12, f"a title bar above the client area {client}; "
                                f"the window's extent {settings.frame}")
        runs = self.compositor.snapshot().ink_runs(client[0], top, client[2], height)
        self.assertEqual(len(runs), 1, f"the caption alone in the title bar, not {runs}")
        left, right = runs[0][0], client[2] - 1 - runs[0][1]
        self.assertGreater(min(left, right), 20, f"room at both ends of the caption {runs}")
        self.assertLessEqual(abs(left - right), 12, f"the caption centred, whole: {runs}")

    # -- the display ----------------------------------------------------------------------------

    def display_area(self):
        """Where the display must be: the work area, or what sway gives a tiled window."""
        return self.compositor.work_area()

    def check_display(self):
        """The display where it must be, as the compositor states it, and its colour over all of
        that rectangle, as it shows."""
        c = self.compositor
        seen = {}

        def placed():
            display, area = c.toplevel(DISPLAY), self.display_area()
            seen.update(display=display, area=area, work_area=c.work_area())
            if not display or display.client != area or (
                    self.fills_work_area and (display.frame, area) != (area, c.work_area())):
                return False
            shot = c.snapshot()
            colour = shot.pixel(area[0] + area[2] // 2, area[1] + area[3] // 3)
            seen.update(colour=colour, shown_over=shot.bounds(colour))
            return colour not in (c.background, MED_GRAY) and seen["shown_over"] == area
        try:
            wait_for("the display over " + str(self.display_area()), placed, timeout=10)
        except AssertionError:
            self.fail(f"the display is not where it must be: {seen}")

    def check_colours(self):
        area = self.display_area()
        point = (area[0] + area[2] // 3, area[1] + area[3] // 2)
        changes, started = [], time.monotonic()
        while time.monotonic() - started < 1.5:
            colour = self.compositor.person.pixel(*point)
            if not changes or changes[-1] != colour:
                changes.append(colour)
        self.assertGreater(len(changes), 5, "the display's colour hardly changed")
        match_ticks(changes, trace(DEFAULT_STEPS, 20000))


class WestonPanelTop(OnDesktop, unittest.TestCase):
    desktop = Weston
    options = {"panel": "top"}
    client_draws_title_bars = True


class WestonPanelBottom(OnDesktop, unittest.TestCase):
    desktop = Weston
    options = {"panel": "bottom"}
    client_draws_title_bars = True


class GnomeShell(OnDesktop, unittest.TestCase):
    desktop = Gnome
    client_draws_title_bars = True


class KdePlasma(OnDesktop, unittest.TestCase):
    desktop = Kde


class SwayAsConfigured(OnDesktop, unittest.TestCase):
    """sway as a user has it after the README's line: the display unframed over the work
    area. (It applies to the settings window too.)"""
    desktop = Sway

    def setUp(self):
        self.options = {"config": 'for_window [app_id="%s"] border none' % ids.FARBO2_APP_ID}
        super().setUp()

    def check_settings_title_bar(self, settings, client):
        self.assertEqual((settings.title_bar, settings.border), (0, 0), "border none")


class SwayAsInstalled(OnDesktop, unittest.TestCase):
    """sway as installed: it tiles the display into the work area under its own title bar and
    border, and takes the maximized state away each time it is asked for. The display keeps to
    what sway gives it and gives in after a few tries."""
    desktop = Sway
    fills_work_area = False

    def display_area(self):
        display = self.compositor.toplevel(DISPLAY)
        self.assertEqual(display.frame, self.compositor.work_area(), "tiled over the workspace")
        return display.client

    def test_session(self):
        super().test_session()
        tries = len(SET_MAXIMIZED.findall(self.program.output()))
        self.assertLessEqual(tries, 6, "asks for the maximized state again and again")


if __name__ == "__main__":
    unittest.main(verbosity=2)
