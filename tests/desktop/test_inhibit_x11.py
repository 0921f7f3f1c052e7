#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program keeps the screen awake while the light runs, on X11: through the desktop's
screen-saver service when the session bus has one, else by suspending the X server's own screen
saver; before "übernehmen" nothing is inhibited, and a missing bus or service goes unmentioned.

The program is $FARBO2. The X server's saver is set to start after one idle second, so whether it
starts is seen within a few seconds.
"""

import os
import tempfile
import time
import unittest

import desk

FARBO2 = os.environ.get("FARBO2", "farbo2")
SAVER_OFF, SAVER_ON = 0, 1


class InhibitOnX11(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.xserver = desk.XServer().__enter__()
        cls.xserver.set_screen_saver_timeout(1)

    @classmethod
    def tearDownClass(cls):
        cls.xserver.__exit__(None, None, None)

    def run_program(self, bus_address, service=None):
        """Runs the program through apply and end, checking the inhibition on the way; returns
        what the program printed."""
        xserver = self.xserver
        env = xserver.env(DBUS_SESSION_BUS_ADDRESS=bus_address, QT_QPA_PLATFORM="xcb")
        with desk.Program(FARBO2, env) as program:
            desk.wait_for("the settings window", lambda: xserver.window(desk.SETTINGS_TITLE))
            # Nothing is inhibited yet: the idle server starts its saver.
            desk.wait_for("the X screen saver before apply",
                          lambda: xserver.screen_saver_state() == SAVER_ON, timeout=5)
            if service:
                self.assertEqual(service.calls, [])

            def while_the_light_runs():
                if service:
                    desk.wait_for("Inhibit", lambda: service.calls)
                    time.sleep(0.3)
                    self.assertEqual(len(service.calls), 1, service.calls)
                    method, application, reason, cookie = service.calls[0]
                    self.assertEqual((method, application), ("Inhibit", "farbo2"))
                    self.assertTrue(reason)
                    self.cookie = cookie
                    # The desktop's service does the work; the X server is left alone.
                    desk.wait_for("the X screen saver while the service inhibits",
                                  lambda: xserver.screen_saver_state() == SAVER_ON, timeout=5)
                else:
                    for _ in range(6):
                        time.sleep(0.4)
                        self.assertEqual(xserver.screen_saver_state(), SAVER_OFF)

            desk.apply_and_end_on_x11(self, xserver, program, while_the_light_runs)
            return program.said()

    def test_desktop_service(self):
        with desk.SessionBus() as bus, desk.FakeScreenSaver(bus.address) as service:
            self.assertEqual(self.run_program(bus.address, service), "")
            # The program has ended: the release reached the service before it left the bus.
            self.assertEqual(service.calls[1:], [["UnInhibit", self.cookie]])

    def test_no_service_on_the_bus(self):
        with desk.SessionBus() as bus:
            self.assertEqual(self.run_program(bus.address), "")

    def test_no_bus(self):
        with tempfile.TemporaryDirectory() as nowhere:
            self.assertEqual(self.run_program(f"unix:path={nowhere}/no-bus"), "")


if __name__ == "__main__":
    unittest.main(verbosity=2)
