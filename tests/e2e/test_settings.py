# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The settings window as a person meets it, and the steps it hands to the display."""

import unittest

from harness import (BLACK, DISPLAY, ICONIC, MED_GRAY, ROOT_RGB, SETTINGS, Farbo2TestCase,
                     forms, match_ticks, trace, wait_for)

DEFAULTS = ["1", "2", "4", "3", "2", "5", "10"]


class SettingsWindow(Farbo2TestCase):
    def test_start_shows_the_settings_window_alone(self):
        settings = self.start_program()
        self.assertEqual([w.title for w in self.windows() if w.viewable], [SETTINGS])
        self.assertNotIn(DISPLAY, [w.title for w in self.windows()])
        self.assertEqual(settings.client[2:], forms.settings().size)
        self.assertEqual(settings.frame_origin, forms.settings().origin)
        x, y = settings.client[:2]
        spots = ((60, 6), (210, 60), (160, 145), (2, 158))  # where no control is
        # Mapped is not yet painted: wait for the first paint, then every spot must agree.
        wait_for("the first paint", lambda: self.person.pixel(x + 60, y + 6) != ROOT_RGB)
        self.assertEqual([self.person.pixel(x + cx, y + cy) for cx, cy in spots],
                         [MED_GRAY] * len(spots))
        entry = self.assert_one_taskbar_entry()
        self.assertEqual(entry.wm_state, ICONIC)

    def test_fields_in_tab_order_and_where_they_stand(self):
        self.start_program()
        read = []
        for _ in DEFAULTS:
            read.append(self.person.copy_field())
            self.person.key("Tab")
        self.assertEqual(read, DEFAULTS)
        # The panel is no tab stop: the focus wraps from the interval field to the first one.
        self.assertEqual(self.person.copy_field(), "1")
        self.person.key("shift+Tab")
        self.assertEqual(self.person.copy_field(), "10")
        for index, expected in enumerate(DEFAULTS):
            self.click_field(index)
            self.assertEqual(self.person.copy_field(), expected, f"SpinEdit{index + 1}")

    def test_apply_hands_over_the_fields_as_they_stand(self):
        self.start_program()
        p = self.person
        # Typed straight away: the first field has the focus with its text selected; the
        # letter and Enter are refused.
        p.type("2a")
        p.key("Return")
        self.assertEqual(p.copy_field(), "2")
        p.key("Tab", "Tab")
        p.type("9")
        p.key("Tab", "shift+Tab")  # leaving the field pulls 9 in to its maximum
        self.assertEqual(p.copy_field(), "5")
        p.key("Tab", "Tab", "Tab", "Tab")
        p.type("500")
        self.assertEqual(p.copy_field(), "500")
        # Pasted text is not filtered: hex 51, out of range, and kept, because clicking the
        # panel leaves the focus in the field.
        self.click_field(4)
        p.paste("$33")
        self.assertEqual(p.copy_field(), "$33")
        cycle = trace([2, 2, 5, 3, 51, 5], 100)  # blue turns at tick 5 (255) and falls by 5
        # Watched from the click on: the bare desktop first, then the display.
        self.apply(wait=False)
        changes = self.watch_cycle(cycle, 7)
        seen = [colour for _, colour in changes]
        ticks = match_ticks(seen, cycle)
        self.assertEqual(seen[0], BLACK, "the display starts black, one interval before tick 1")
        self.assertGreaterEqual(ticks[-1], 7, f"too few ticks seen: {changes}")
        self.assertGreaterEqual(len(set(ticks)), 6, f"ticks missed: {ticks}")
        # 500 ms apart: even a late timer cannot squeeze these ticks into half the time.
        first = ticks.index(next(t for t in ticks if t > 0))
        elapsed = changes[-1][0] - changes[first][0]
        self.assertGreater(elapsed, (ticks[-1] - ticks[first]) * 0.25,
                           f"ticks came faster than every 500 ms: {changes}")
        self.assertIsNotNone(self.shown(DISPLAY))
        self.assertIsNone(self.shown(SETTINGS))


if __name__ == "__main__":
    unittest.main()
