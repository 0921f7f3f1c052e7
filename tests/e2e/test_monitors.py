# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The display with several monitors: it covers the primary monitor's work area, follows the
primary to the other monitor and stays with what is left when its monitor goes. On Xvnc, whose
screen can be laid out as several monitors; a process of its own, since python-xlib keeps the
extension event numbers of the first server it met for every later one."""

import unittest

from harness import DISPLAY, ROOT_RGB, Dock, Farbo2, Farbo2TestCase, wait_for

LEFT, RIGHT = (0, 0, 1024, 768), (1024, 0, 1024, 768)
DOCK = 33  # at the bottom, across both monitors


class SeveralMonitors(Farbo2TestCase):
    desktop_options = {"server": "Xvnc", "size": (2048, 768), "dock": None}

    def assert_display_on(self, monitor, other=None):
        """The display covers `monitor` less the dock, in one colour; `other`, a monitor less
        the dock, shows the bare desktop."""
        x, y, w, h = monitor
        work_area = (x, y, w, h - DOCK)
        wait_for(f"the display on {work_area}",
                 lambda: (d := self.shown(DISPLAY)) and d.client == work_area, timeout=5)
        colours = self.person.colours_in(*work_area)
        self.assertEqual(len(colours), 1, "one colour over the whole work area")
        self.assertNotIn(ROOT_RGB, colours)
        if other:
            x, y, w, h = other
            self.assertEqual(self.person.colours_in(x, y, w, h - DOCK), {ROOT_RGB})

    def test_display_takes_the_primary_monitors_work_area(self):
        self.new_desktop()
        desktop = self.desktop
        desktop.set_monitors([RIGHT, LEFT])  # the primary on the right, away from the origin
        Dock(desktop, "bottom", DOCK)
        self.program = Farbo2(desktop, self.person)
        self.program.start()
        self.apply()
        with self.subTest("primary on the right"):
            self.assert_display_on(RIGHT, LEFT)
        with self.subTest("primary switched to the left"):
            desktop.set_primary(1)
            self.assert_display_on(LEFT, RIGHT)
        with self.subTest("primary switched back"):
            desktop.set_primary(0)
            self.assert_display_on(RIGHT, LEFT)
        with self.subTest("the primary monitor removed"):
            desktop.remove_monitor(0)
            self.assert_display_on(LEFT)
        self.person.click(*self.display_point())
        self.wait_for_exit()

    def test_without_a_window_manager_the_display_follows_randr(self):
        # Nothing but the X server tells of the change: no window manager states a work area.
        self.desktop_options = dict(self.desktop_options, window_manager=False)
        self.new_desktop()
        self.desktop.set_monitors([RIGHT, LEFT])
        self.program = Farbo2(self.desktop, self.person)
        self.program.start(focus=False)
        self.apply()
        for primary, monitor in ((0, RIGHT), (1, LEFT), (0, RIGHT)):
            with self.subTest(primary=monitor):
                self.desktop.set_primary(primary)
                wait_for(f"the display on {monitor}",
                         lambda: (d := self.shown(DISPLAY)) and d.client == monitor, timeout=5)


if __name__ == "__main__":
    unittest.main()
