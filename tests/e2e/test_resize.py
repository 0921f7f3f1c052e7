# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The screen changes its size under the running display. On Xvnc, since Xvfb cannot change its
screen size; a process of its own, since python-xlib keeps the extension event numbers of the
first server it met for every later one."""

import unittest

from harness import DISPLAY, Farbo2TestCase, wait_for


class ScreenResize(Farbo2TestCase):
    """On Xvnc, since Xvfb cannot change its screen size."""

    desktop_options = {"server": "Xvnc"}

    def test_screen_size_changes_while_ticking_at_1_ms(self):
        self.start_program()
        self.set_interval("1")
        self.apply()
        dock = self.desktop.dock
        for width, height in ((800, 600), (1280, 1024), (1024, 768)):
            with self.subTest(f"{width}x{height}"):
                self.desktop.resize(width, height)
                # The window manager takes the new screen less the dock at the top.
                work_area = (0, dock.geometry[3], width, height - dock.geometry[3])
                wait_for(f"the work area {work_area}",
                         lambda: self.desktop.work_area() == work_area)
                wait_for("the display to fit it",
                         lambda: (w := self.shown(DISPLAY)) and w.client == work_area)
                self.assertEqual(len(self.person.colours_in(*work_area)), 1,
                                 "one colour over the whole work area")
                self.fast_ticks([1, 2, 4, 3, 2, 5], seconds=0.5)


if __name__ == "__main__":
    unittest.main()
