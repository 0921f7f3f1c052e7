#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program keeps the screen awake while the light runs, on X11: through the desktop's
screen-saver service when the session bus has one, else by suspending the X server's own screen
saver; before "übernehmen" nothing is inhibited, and a missing bus or service goes unmentioned.

The program is $FARBO2. The X server's saver is set to start after one idle second, so whether it
starts is seen within a few seconds.
"""

import tempfile
import time
import unittest

from harness import SAVER_OFF, SAVER_ON, Desktop, Farbo2, ScreenSaverStandIn, SessionBus, wait_for


class InhibitOnX11(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop(dock=None)
        try:
            cls.desktop.start()
        except BaseException:
            cls.desktop.stop()
            raise
        cls.desktop.set_screen_saver_timeout(1)

    @classmethod
    def tearDownClass(cls):
        cls.desktop.stop()

    def run_program(self, bus_address, service=None):
        """Runs the program through apply and end, checking the inhibition on the way; returns
        what the program printed."""
        desktop = self.desktop
        with Farbo2(desktop, DBUS_SESSION_BUS_ADDRESS=bus_address) as program:
            # Nothing is inhibited yet: the idle server starts its saver.
            wait_for("the X screen saver before apply",
                     lambda: desktop.screen_saver_state() == SAVER_ON, timeout=5)
            if service:
                self.assertEqual(service.calls, [])

            def while_the_light_runs():
                if service:
                    wait_for("Inhibit", lambda: service.calls)
                    time.sleep(0.3)
                    self.assertEqual(len(service.calls), 1, service.calls)
                    method, application, reason, cookie = service.calls[0]
                    self.assertEqual((method, application), ("Inhibit", "farbo2"))
                    self.assertTrue(reason)
                    self.cookie = cookie
                    # The desktop's service does the work; the X server is left alone.
                    wait_for("the X screen saver while the service inhibits",
                             lambda: desktop.screen_saver_state() == SAVER_ON, timeout=5)
                else:
                    for _ in range(6):
                        time.sleep(0.4)
                        self.assertEqual(desktop.screen_saver_state(), SAVER_OFF)

            self.assertEqual(program.apply_and_end(while_the_light_runs), 0, program.output())
            return program.output()

    def test_desktop_service(self):
        with SessionBus() as bus, ScreenSaverStandIn(bus.address) as service:
            self.assertEqual(self.run_program(bus.address, service), "")
            # The program has ended: the release reached the service before it left the bus.
            self.assertEqual(service.calls[1:], [["UnInhibit", self.cookie]])

    def test_no_service_on_the_bus(self):
        with SessionBus() as bus:
            self.assertEqual(self.run_program(bus.address), "")

    def test_no_bus(self):
        with tempfile.TemporaryDirectory() as nowhere:
            self.assertEqual(self.run_program(f"unix:path={nowhere}/no-bus"), "")


if __name__ == "__main__":
    unittest.main(verbosity=2)
