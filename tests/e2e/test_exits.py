# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every way out of the program, the ways that must not end it, and its task-bar entry."""

import os
import subprocess
import time
import unittest

from harness import (DISPLAY, SETTINGS, Farbo2, Farbo2TestCase, ScreenSaverStandIn, SessionBus,
                     ids, wait_for)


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


class OnASlowScreen(Farbo2TestCase):
    """A large 16-bit screen: Qt paints the light itself, and at 1 ms a tick takes longer than
    its interval, so every tick finds the next one due."""

    desktop_options = {"size": (3840, 2160), "depth": 16}

    def test_close_through_the_taskbar_entry_at_1_ms(self):
        self.start_program()
        self.set_interval("1")
        self.apply()
        self.watch_colours(lambda changes: len(changes) > 3, timeout=10)
        entry = self.assert_one_taskbar_entry()
        asked = time.monotonic()
        self.person.ask_window_manager(entry.id, "_NET_CLOSE_WINDOW", [0, 2])
        self.wait_for_exit(timeout=10)
        took = time.monotonic() - asked
        self.assertLess(took, 1.0, f"the program ended {took:.2f} s after the close request")


class StartedByAnotherName(Farbo2TestCase):
    def test_the_taskbar_entry_bears_the_name_it_was_started_by(self):
        self.new_desktop()
        link = os.path.join(self.desktop.home, "LICHT.bin")
        os.symlink(ids.FARBO2, link)
        self.program = Farbo2(self.desktop, self.person, path=link)
        self.program.start()
        entries = wait_for("the task-bar entry", self.program.taskbar_entries)
        self.assertEqual([w.title for w in entries], ["Licht"])


class PromptEnd(Farbo2TestCase):
    """From the click on the light to the process gone, whatever the session bus does: the end
    waits on nothing there. (bench/exittimes measures the same, with figures.)"""

    def test_the_end_waits_on_nothing_on_the_bus(self):
        cases = [
            ("no session bus", None),
            ("a bus without the service", []),
            ("a service that answers", [""]),
            ("a service that never answers Inhibit", ["--no-reply"]),
            ("a service that never answers UnInhibit", ["--no-reply-uninhibit"]),
        ]
        for name, service_options in cases:
            with self.subTest(name):
                self.new_desktop()
                if service_options is None:
                    address, service = f"unix:path={self.desktop.home}/no-bus", None
                else:
                    bus = SessionBus()
                    self.addCleanup(bus.stop)
                    address = bus.start().address
                    service = None
                    if service_options:
                        service = ScreenSaverStandIn(address, *filter(None, service_options))
                        self.addCleanup(service.stop)
                        service.start()
                self.program = Farbo2(self.desktop, self.person,
                                      DBUS_SESSION_BUS_ADDRESS=address)
                self.program.start()
                self.apply()
                if service:
                    wait_for("the program to ask the service", lambda: service.calls)
                    time.sleep(0.2)  # an answer, if one comes, has come
                took, status = self.program.click_and_time_exit(self.display_point())
                self.assertIsNotNone(took, "the program did not end")
                self.assertEqual(status, 0, self.program.output())
                self.assertLess(took, 1.0, f"the program ended {took:.2f} s after the click")
                if service and "--no-reply" not in service_options:
                    wait_for("the release", lambda: service.calls[-1][0] == "UnInhibit")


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
