#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program on Wayland: weston runs nested in Xvfb (its x11 back end), so xdotool's clicks on
weston's window reach the program as Wayland input and weston's output is read from the X root.
The program ($FARBO2) gets no X display: the settings window appears, a click on "übernehmen"
shows the light over the whole output, drifting through colours, and a click ends the program
with exit status 0. It names its desktop entry for the task bar (xdg_toplevel's app_id).
"""

import unittest

from harness import MED_GRAY, Desktop, Person, Program, Weston, forms, ids, wait_for


class OnWayland(unittest.TestCase):
    def test_start_apply_end(self):
        with Desktop(window_manager=False, dock=None) as desktop, Weston(desktop) as weston, \
                Program([ids.FARBO2], weston.client_env(WAYLAND_DEBUG="client")) as program:
            width, height = weston.size
            person = Person(desktop)

            def output():
                return person.snapshot(0, 0, width, height)

            # The settings window: its client area is the only run of its grey.
            client = wait_for("the settings window", lambda: output().find_run(MED_GRAY, 60))
            panel = forms.panel_rect()
            click = (client[0] + panel[0] + panel[2] // 2, client[1] + panel[1] + panel[3] // 2)
            self.assertEqual(output().pixel(*click), MED_GRAY)
            person.click(*click)

            # The light: one colour over the whole output, but for the pointer's sprite.
            def light_colour():
                shot = output()
                colours = {shot.pixel(x, y) for x in range(5, width, 40)
                           for y in range(5, height, 40)
                           if abs(x - click[0]) > 40 or abs(y - click[1]) > 40}
                if len(colours) != 1:
                    return None
                colour = colours.pop()
                return colour if colour not in (weston.background, MED_GRAY) else None

            first = wait_for("the light over the whole output", light_colour)
            wait_for("the light to change colour",
                     lambda: light_colour() not in (None, first), timeout=5)
            self.assertTrue(program.running())

            person.click(width // 4, height // 4)
            self.assertEqual(program.wait(), 0)
            self.assertIn(f'set_app_id("{ids.FARBO2_APP_ID}")', program.output())


if __name__ == "__main__":
    unittest.main(verbosity=2)
