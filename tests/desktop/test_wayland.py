#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program on Wayland: weston runs nested in Xvfb (its x11 back end), so xdotool's clicks on
weston's window reach the program as Wayland input and weston's output is read from the X root.
The program ($FARBO2) gets no X display: the settings window appears, a click on "übernehmen"
shows the light over the whole output, drifting through colours, and a click ends the program
with exit status 0. It names its desktop entry for the task bar (xdg_toplevel's app_id).
"""

import os
import unittest

import desk

FARBO2 = os.environ.get("FARBO2", "farbo2")
APP_ID = "io.github.farbo2.Farbo2"


class OnWayland(unittest.TestCase):
    def test_start_apply_end(self):
        with desk.XServer(window_manager=False) as xserver, desk.Weston(xserver) as weston, \
                desk.Program(FARBO2, weston.client_env(WAYLAND_DEBUG="client")) as program:
            width, height = weston.SIZE

            def output():
                return xserver.snapshot(0, 0, width, height)

            # The settings window: its client area is the only run of its grey.
            client = desk.wait_for("the settings window",
                                   lambda: output().find_run(desk.MED_GRAY, 60))
            click = (client[0] + desk.PANEL_CENTRE[0], client[1] + desk.PANEL_CENTRE[1])
            self.assertEqual(output().pixel(*click), desk.MED_GRAY)
            xserver.click(*click)

            # The light: one colour over the whole output, but for the pointer's sprite.
            def light_colour():
                shot = output()
                colours = {shot.pixel(x, y) for x in range(5, width, 40)
                           for y in range(5, height, 40)
                           if abs(x - click[0]) > 40 or abs(y - click[1]) > 40}
                if len(colours) != 1:
                    return None
                colour = colours.pop()
                return colour if colour not in (weston.BACKGROUND, desk.MED_GRAY) else None

            first = desk.wait_for("the light over the whole output", light_colour)
            desk.wait_for("the light to change colour",
                          lambda: light_colour() not in (None, first), timeout=5)
            self.assertTrue(program.running())

            xserver.click(width // 4, height // 4)
            self.assertEqual(program.wait(), 0)
            self.assertIn(f'set_app_id("{APP_ID}")', program.said())


if __name__ == "__main__":
    unittest.main(verbosity=2)
