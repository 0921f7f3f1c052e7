# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Throw-away desktops for the desktop-integration checks: an Xvfb server (with openbox, or with a
nested weston for Wayland), a private session bus, the stand-in screen-saver service, and a person
who clicks with xdotool and looks at the X server's pixels.

Every helper is a context manager that ends what it started, so a failing check leaves nothing
behind. Runs with Debian's /usr/bin/python3 (python3-xlib).
"""

import os
import re
import shutil
import subprocess
import tempfile
import threading

from Xlib import X, display as xdisplay

from desktop import wait_for  # tests/e2e/desktop.py; CTest puts tests/e2e on PYTHONPATH

HERE = os.path.dirname(os.path.abspath(__file__))
SETTINGS_TITLE = "Einstellungen"
DISPLAY_TITLE = "Form1"
PANEL_CENTRE = (8 + 105 // 2, 128 + 25 // 2)  # the apply panel, in the settings client area
MED_GRAY = (160, 160, 164)  # the settings window's colour


def require(*tools):
    missing = [t for t in tools if not shutil.which(t)]
    if missing:
        raise RuntimeError(f"missing {' '.join(missing)}: run scripts/setup test")


class Processes:
    """Started processes, ended in reverse order."""

    def __init__(self):
        self.procs = []

    def spawn(self, args, **kwargs):
        kwargs.setdefault("stdin", subprocess.DEVNULL)
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        proc = subprocess.Popen(args, **kwargs)
        self.procs.append(proc)
        return proc

    def stop(self):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=3)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
            for stream in (proc.stdin, proc.stdout, proc.stderr):
                if stream:
                    stream.close()
        self.procs.clear()


class XServer(Processes):
    """Xvfb on a free display number, optionally with openbox as window manager."""

    def __init__(self, window_manager=True, size=(1024, 768)):
        super().__init__()
        self.window_manager = window_manager
        self.size = size

    def __enter__(self):
        require("Xvfb", "xdotool", *(["openbox"] if self.window_manager else []))
        read_end, write_end = os.pipe()
        self.spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                    f"{self.size[0]}x{self.size[1]}x24", "-dpi", "96", "-nolisten", "tcp",
                    "-noreset"], pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        if not number:
            self.stop()
            raise RuntimeError("Xvfb did not start")
        self.name = f":{number}"
        self.x = xdisplay.Display(self.name)
        self.root = self.x.screen().root
        if self.window_manager:
            self.spawn(["openbox", "--sm-disable"], env=self.env())
            check = self.x.intern_atom("_NET_SUPPORTING_WM_CHECK")
            wait_for("openbox", lambda: self.root.get_full_property(check, X.AnyPropertyType))
        return self

    def __exit__(self, *exc):
        self.x.close()
        self.stop()

    def env(self, **extra):
        env = dict(os.environ, DISPLAY=self.name)
        env.pop("WAYLAND_DISPLAY", None)
        env.update(extra)
        return env

    # -- looking --

    def window(self, title):
        """The visible top-level client window with this title, or None."""
        def search(window):
            for child in window.query_tree().children:
                try:
                    attributes = child.get_attributes()
                    if attributes.map_state == X.IsViewable and child.get_wm_name() == title:
                        return child
                    found = search(child)
                except Exception:  # a window that went away while we looked
                    continue
                if found:
                    return found
            return None
        return search(self.root)

    def origin(self, window):
        at = self.root.translate_coords(window, 0, 0)
        return at.x, at.y

    def snapshot(self, x, y, width, height):
        """The screen's pixels in this rectangle, read in one request."""
        return Snapshot(self.root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF).data,
                        width, height)

    def pixel(self, x, y):
        return self.snapshot(x, y, 1, 1).pixel(0, 0)

    def screen_saver_state(self):
        return self.root.screensaver_query_info().state  # 0 off, 1 on, 3 disabled

    def set_screen_saver_timeout(self, seconds):
        self.x.set_screen_saver(seconds, 0, X.DefaultBlanking, X.DefaultExposures)
        self.x.sync()

    # -- acting --

    def click(self, x, y, button=1):
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", str(button)],
                       env=self.env(), check=True)


class SessionBus(Processes):
    """A private session bus; `address` is for DBUS_SESSION_BUS_ADDRESS."""

    def __enter__(self):
        require("dbus-daemon")
        proc = self.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                          stdout=subprocess.PIPE, text=True)
        self.address = proc.stdout.readline().strip()
        if not self.address:
            self.stop()
            raise RuntimeError("dbus-daemon did not start")
        return self

    def __exit__(self, *exc):
        self.stop()


class FakeScreenSaver(Processes):
    """fake-screensaver.py on a bus; `calls` collects the lines it prints, one per call."""

    def __init__(self, bus_address, *options):
        super().__init__()
        self.bus_address = bus_address
        self.options = list(options)
        self.calls = []

    def __enter__(self):
        proc = self.spawn(["/usr/bin/python3", os.path.join(HERE, "fake-screensaver.py"),
                           *self.options], stdout=subprocess.PIPE, text=True,
                          env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.bus_address))
        if proc.stdout.readline().strip() != "ready":
            self.stop()
            raise RuntimeError("the stand-in screen saver did not start")
        threading.Thread(target=self._read, args=(proc.stdout,), daemon=True).start()
        return self

    def __exit__(self, *exc):
        self.stop()

    def _read(self, stream):
        for line in stream:
            self.calls.append(line.rstrip("\n").split("\t"))


class Weston(Processes):
    """Weston nested in an X server (its x11 back end), so that clicks on its X window become
    Wayland input and its output can be read from the X root. No panel, a plain background."""

    SIZE = (800, 600)
    BACKGROUND = (0x30, 0x50, 0x70)

    def __init__(self, xserver):
        super().__init__()
        self.xserver = xserver

    def __enter__(self):
        require("weston")
        self.runtime = tempfile.mkdtemp(prefix="farbo2-weston-")  # mode 0700, as Wayland wants
        config = os.path.join(self.runtime, "weston.ini")
        with open(config, "w") as f:
            f.write("[core]\nidle-time=0\n"
                    "[shell]\nbackground-color=0xff%02x%02x%02x\npanel-position=none\n"
                    "locking=false\n"
                    "[input-method]\npath=\n" % self.BACKGROUND)
        self.log = os.path.join(self.runtime, "weston.log")
        self.socket = "farbo2-wayland"
        with open(self.log, "w") as log:
            self.spawn(["weston", f"--config={config}", "--backend=x11-backend.so",
                        f"--width={self.SIZE[0]}", f"--height={self.SIZE[1]}", "--use-pixman",
                        f"--socket={self.socket}"],
                       env=self.xserver.env(XDG_RUNTIME_DIR=self.runtime), stdout=log,
                       stderr=subprocess.STDOUT)
        wait_for("weston's socket",
                 lambda: os.path.exists(os.path.join(self.runtime, self.socket)))
        wait_for("weston's background", lambda: self.xserver.pixel(
            self.SIZE[0] // 2, self.SIZE[1] // 2) == self.BACKGROUND)
        return self

    def __exit__(self, *exc):
        self.stop()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def client_env(self, **extra):
        """For a Wayland client that cannot fall back to X11."""
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=self.socket,
                   QT_QPA_PLATFORM="wayland")
        env.pop("DISPLAY", None)
        env.update(extra)
        return env


class Snapshot:
    """Pixels as the X server keeps them at depth 24: blue, green, red and a pad byte."""

    def __init__(self, data, width, height):
        self.data, self.width, self.height = bytes(data), width, height

    def pixel(self, x, y):
        i = (y * self.width + x) * 4
        return self.data[i + 2], self.data[i + 1], self.data[i]

    def find_run(self, colour, length):
        """The (x, y) where the first horizontal run of `length` pixels of `colour` starts."""
        r, g, b = colour
        pattern = re.compile(b"(?:" + re.escape(bytes((b, g, r))) + b".){%d}" % length, re.DOTALL)
        match = pattern.search(self.data)
        while match:
            start = match.start()
            x, y = start // 4 % self.width, start // 4 // self.width
            if start % 4 == 0 and x + length <= self.width:
                return x, y
            match = pattern.search(self.data, start + 1)
        return None


class Program:
    """farbo2 as a child process, its output collected in a file."""

    def __init__(self, path, env):
        self.path = path
        self.env = env

    def __enter__(self):
        self.output = tempfile.TemporaryFile()
        self.proc = subprocess.Popen([self.path], env=self.env, stdin=subprocess.DEVNULL,
                                     stdout=self.output, stderr=subprocess.STDOUT)
        return self

    def __exit__(self, *exc):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.output.close()

    def wait(self, timeout=10):
        return self.proc.wait(timeout=timeout)

    def running(self):
        return self.proc.poll() is None

    def said(self):
        self.output.seek(0)
        return self.output.read().decode(errors="replace")


def apply_and_end_on_x11(test, xserver, program, between=None):
    """A person on X11: waits for the settings window, clicks "übernehmen", sees the display,
    optionally does `between()`, clicks the display and sees the program end with 0."""
    settings = wait_for("the settings window", lambda: xserver.window(SETTINGS_TITLE))
    x, y = xserver.origin(settings)
    xserver.click(x + PANEL_CENTRE[0], y + PANEL_CENTRE[1])
    shown = wait_for("the display window", lambda: xserver.window(DISPLAY_TITLE))
    geometry = shown.get_geometry()
    if between:
        between()
    x, y = xserver.origin(shown)
    xserver.click(x + geometry.width // 2, y + geometry.height // 2)
    test.assertEqual(program.wait(), 0, program.said())
