# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A private session bus and the stand-in for the desktop's screen-saver service on it; a private
bus of a desktop's own, which starts only the services it is told to.

    with SessionBus() as bus, ScreenSaverStandIn(bus.address) as service:
        Farbo2(desktop, DBUS_SESSION_BUS_ADDRESS=bus.address) ...
        service.calls    # [["Inhibit", application, reason, cookie], ["UnInhibit", cookie], ...]
    with PrivateBus(services=["org.kde.ActivityManager"], env=env) as bus: ...
"""

import os
import shutil
import subprocess
import tempfile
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


class PrivateBus(Processes):
    """A dbus-daemon of its own for a desktop: as its session bus, or in place of the system bus
    (DBUS_SYSTEM_BUS_ADDRESS), so that nothing of the machine's own bus is reached or started.
    It starts on demand only the `services` named (D-Bus names whose .service files the system
    has); every other name a desktop asks for is simply not there. Services it starts run with
    `env`, and so on the desktop they belong to."""

    SERVICE_DIRS = ("/usr/share/dbus-1/services", "/usr/local/share/dbus-1/services")

    def __init__(self, services=(), env=None):
        super().__init__()
        self.services, self.env = list(services), env
        self.directory = None

    def start(self):
        require("dbus-daemon")
        self.directory = tempfile.mkdtemp(prefix="farbo2-bus-")
        services = os.path.join(self.directory, "services")
        os.mkdir(services)
        for name in self.services:
            found = [os.path.join(d, name + ".service") for d in self.SERVICE_DIRS
                     if os.path.exists(os.path.join(d, name + ".service"))]
            if not found:
                raise RuntimeError(f"no D-Bus service file for {name}")
            shutil.copy(found[0], services)
        config = os.path.join(self.directory, "bus.conf")
        with open(config, "w") as f:
            f.write(f"""<busconfig>
  <type>session</type>
  <listen>unix:dir={self.directory}</listen>
  <auth>EXTERNAL</auth>
  <servicedir>{services}</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
""")
        proc = self.spawn(["dbus-daemon", f"--config-file={config}", "--nofork",
                           "--print-address=1"], stdout=subprocess.PIPE, text=True,
                          env=self.env)
        self.address = proc.stdout.readline().strip()
        if not self.address:
            self.stop()
            raise RuntimeError("dbus-daemon did not start")
        return self

    def stop(self):
        super().stop()
        if self.directory:
            shutil.rmtree(self.directory, ignore_errors=True)
            self.directory = None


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
