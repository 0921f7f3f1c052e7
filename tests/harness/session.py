# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A private session bus and the stand-in for the desktop's screen-saver service on it.

    with SessionBus() as bus, ScreenSaverStandIn(bus.address) as service:
        Farbo2(desktop, DBUS_SESSION_BUS_ADDRESS=bus.address) ...
        service.calls    # [["Inhibit", application, reason, cookie], ["UnInhibit", cookie], ...]
"""

import os
import subprocess
import threading

from .desktop import require
from .processes import Processes

STAND_IN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fake-screensaver.py")


class SessionBus(Processes):
    """dbus-daemon with a session bus of its own; `address` is for DBUS_SESSION_BUS_ADDRESS."""

    def start(self):
        require("dbus-daemon")
        proc = self.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                          stdout=subprocess.PIPE, text=True)
        self.address = proc.stdout.readline().strip()
        if not self.address:
            self.stop()
            raise RuntimeError("dbus-daemon did not start")
        return self


class ScreenSaverStandIn(Processes):
    """fake-screensaver.py (org.freedesktop.ScreenSaver) on a bus; `calls` collects the lines it
    prints, one per call, split at tabs. `options`: "--delay-ms", "N", "--no-reply" (Inhibit is
    never answered) or "--no-reply-uninhibit"."""

    def __init__(self, bus_address, *options):
        super().__init__()
        self.bus_address = bus_address
        self.options = list(options)
        self.calls = []

    def start(self):
        proc = self.spawn(["/usr/bin/python3", STAND_IN, *self.options], stdout=subprocess.PIPE,
                          text=True,
                          env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.bus_address))
        if proc.stdout.readline().strip() != "ready":
            self.stop()
            raise RuntimeError("the stand-in screen saver did not start")
        threading.Thread(target=self._read, args=(proc.stdout,), daemon=True).start()
        return self

    def _read(self, stream):
        try:
            for line in stream:
                self.calls.append(line.rstrip("\n").split("\t"))
        except ValueError:
            pass  # the stream was closed by stop()
