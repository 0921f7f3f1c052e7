# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every way out of the program, the ways that must not end it, and its task-bar entry."""

import os
import subprocess
import time
import unittest

from harness import DISPLAY, SETTINGS, Farbo2TestCase, ids, wait_for


def has(title):
    return lambda windows: any(w.title == title for w in windows)


class WaysOut(Farbo2TestCase):
    def test_left_click_on_the_display_ends_the_program(self):
        self.start_program()
        self.apply()
        settings_id = self.program.settings_id
        self.watch_maps(settings_id)
        self.person.click(*self.display_point())
        self.wait_for_exit(timeout=10, never=has(SETTINGS))
        self.assertEqual(self.maps_seen(settings_id), 0, "the settings window came back")

    def test_clicks_that_do_not_end_the_program(self):
        self.start_program()
        self.apply()
        point = self.display_point()
        dock = self.desktop.dock.geometry
        self.person.click(*point, button=3)
        self.person.click(*point, button=2)
        self.person.drag(point, (dock[0] + dock[2] // 2, dock[1] + dock[3] // 2))
        # Nothing to wait for when nothing happens: give the program ticks and time to go wrong.
        started = time.monotonic()
        self.watch_colours(lambda c: len(c) > 5 and time.monotonic() - started > 0.5)
        self.assertTrue(self.program.running(), "the program ended")
        self.assertIsNotNone(self.shown(DISPLAY))
        self.assertIsNone(self.shown(SETTINGS))
        self.person.click(*point)
        self.wait_for_exit(timeout=10)

    def test_close_requests_from_the_desktop(self):
        cases = [
            ("settings window, before apply", False, "settings"),
            ("display window", True, "display"),
            ("task-bar entry, before apply", False, "entry"),
            ("task-bar entry, while the display runs", True, "entry"),
        ]
        for name, applied, target in cases:
            with self.subTest(name):
                self.start_program()
                if applied:
                    self.apply()
                self.assert_one_taskbar_entry()
                if target == "entry":
                    # Sent to the root window, as a task bar does; the window manager passes
                    # it on as WM_DELETE_WINDOW.
                    entry = self.assert_one_taskbar_entry()
                    self.person.ask_window_manager(entry.id, "_NET_CLOSE_WINDOW", [0, 2])
                else:
                    title = DISPLAY if target == "display" else SETTINGS
                    self.person.close_window(self.shown(title).id)
                self.wait_for_exit(timeout=10, never=None if applied else has(DISPLAY))

    def test_taskbar_entry_brings_the_visible_window_to_front(self):
        self.start_program()
        for title in (SETTINGS, DISPLAY):
            with self.subTest(title):
                if title == DISPLAY:
                    self.apply()
                window = self.shown(title)
                cover = self.person.cover(window)
                try:
                    entry = self.assert_one_taskbar_entry()
                    self.person.ask_window_manager(entry.id, "_NET_ACTIVE_WINDOW", [2, 0, 0])
                    wait_for(f"{title} above the cover",
                             lambda: self.person.above(window.id, cover.id))
                    self.wait_for_iconic_entry()
                    self.assert_one_taskbar_entry()
                    self.assertEqual([w.title for w in self.windows() if w.viewable], [title])
                finally:
                    cover.destroy()
                    self.desktop.x.sync()


class WithoutDisplay(unittest.TestCase):
    def test_start_without_a_display_fails_with_one_line(self):
        free = next(n for n in range(4000, 5000) if not os.path.exists(f"/tmp/.X{n}-lock"))
        for name, display in (("DISPLAY unset", None), ("no server at DISPLAY", f":{free}")):
            with self.subTest(name):
                env = {k: v for k, v in os.environ.items()
                       if not k.startswith("QT_") and k not in ("DISPLAY", "WAYLAND_DISPLAY")}
                if display:
                    env["DISPLAY"] = display
                result = subprocess.run([ids.FARBO2], env=env, capture_output=True, text=True,
                                        timeout=30)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertEqual(result.stdout, "")
                self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                self.assertTrue(result.stderr.endswith("\n") and result.stderr.strip())


if __name__ == "__main__":
    unittest.main()
