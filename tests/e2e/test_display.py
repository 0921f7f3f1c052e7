# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The display: where it lies on the desktop and how fast its colour moves."""

import time
import unittest

from harness import BLACK, DISPLAY, DOCK_RGB, SETTINGS, Farbo2TestCase, match_ticks, trace

DEFAULT_STEPS = [1, 2, 4, 3, 2, 5]


class Display(Farbo2TestCase):
    def enter_interval(self, text):
        """Puts `text` into the interval field and applies; the field keeps the focus."""
        self.start_program()
        self.person.key(*["Tab"] * 6)
        if text:
            self.person.type(text)
        else:
            self.person.key("ctrl+a", "BackSpace")
        return self.apply()

    def test_interval_field(self):
        for text in ("0", "-1"):
            with self.subTest(f"interval {text!r}: no tick ever comes"):
                self.enter_interval(text)
                changes = self.watch_colours(lambda c: False, timeout=1.5)
                self.assertEqual([c for _, c in changes], [BLACK])
                self.assertIsNotNone(self.shown(DISPLAY))

        with self.subTest("emptied interval reads as 1 ms"):
            self.enter_interval("")
            cycle = trace(DEFAULT_STEPS, 20000)
            changes = self.watch_colours(lambda c: False, timeout=3)
            ticks = match_ticks([c for _, c in changes], cycle)
            # At 10 ms or slower no half second holds more than about 50 ticks.
            fastest, j = 0, 0
            for i, (now, _) in enumerate(changes):
                while changes[j][0] < now - 0.5:
                    j += 1
                fastest = max(fastest, ticks[i] - ticks[j])
            self.assertGreater(fastest, 100, f"ticks in the fastest half second, of ticks "
                               f"{ticks[0]} to {ticks[-1]} seen in {len(ticks)} samples")

    def test_display_fills_the_work_area_and_follows_it(self):
        self.start_program()
        self.apply()
        dock = self.desktop.dock
        for edge, size in ((None, None), ("bottom", 48), ("left", 64)):
            with self.subTest(edge=edge, size=size):
                if edge:
                    dock.place(edge, size)
                display = self.wait_for_client(DISPLAY, dock.work_area)
                self.assertEqual(display.client, dock.work_area)
                self.assertEqual(display.frame_origin, dock.work_area[:2], "no frame")
                colours = self.person.colours_in(*dock.work_area)
                self.assertEqual(len(colours), 1, "one colour over the whole work area")
                self.assertEqual(self.person.colours_in(*dock.geometry), {DOCK_RGB},
                                 "the dock stays uncovered")
        self.assertIsNone(self.shown(SETTINGS))

    def wait_for_client(self, title, geometry, timeout=10):
        deadline = time.monotonic() + timeout
        while True:
            window = self.shown(title)
            if window and window.client == tuple(geometry) or time.monotonic() > deadline:
                return window
            time.sleep(0.02)


if __name__ == "__main__":
    unittest.main()
