# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A throw-away X desktop for one test: Xvfb, openbox and a dock whose strut shapes the work area.

Every process is started in a process group of its own and the whole group is ended by stop(),
so a failing test leaves nothing behind. Register stop() with addCleanup() before start(): a
start that fails half-way is cleaned up too.
"""

import os
import random
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time

from Xlib import X, Xatom, display as xdisplay
from Xlib.error import DisplayError

WIDTH, HEIGHT = 1024, 768
ROOT_COLOUR = 0x305070  # not black, so "black" on screen is never the bare root
ROOT_RGB = (0x30, 0x50, 0x70)
DOCK_COLOUR = 0x202830
DOCK_RGB = (0x20, 0x28, 0x30)


def wait_for(what, predicate, timeout=10.0, interval=0.02):
    """Polls predicate until it returns something truthy, and returns that; fails the test,
    naming `what`, if it never does."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)


class Desktop:
    def __init__(self, width=WIDTH, height=HEIGHT):
        self.width, self.height = width, height
        self.processes = []
        self.home = tempfile.mkdtemp(prefix="farbo2-e2e-")
        self.number = None
        self.x = None  # our own connection: looking, the dock, client messages
        self.dock = None

    # -- life cycle --------------------------------------------------------------------------

    def start(self, dock_top=32):
        for tool in ("Xvfb", "openbox", "xdotool", "xclip"):
            if not shutil.which(tool):
                raise RuntimeError(f"{tool} is missing: run scripts/setup test")
        self._start_server()
        self.x = xdisplay.Display(self.name)
        root = self.x.screen().root
        root.change_attributes(background_pixel=ROOT_COLOUR)
        root.clear_area()
        self.x.sync()
        self._write_openbox_config()
        with open(os.path.join(self.home, "openbox.log"), "w") as log:
            self.spawn(["openbox", "--sm-disable"], stderr=log)
        wait_for("openbox", lambda: self.root_property("_NET_SUPPORTING_WM_CHECK")
                 and self.root_property("_NET_WORKAREA"))
        if dock_top:
            self.dock = Dock(self, "top", dock_top)
        return self

    def _start_server(self):
        # A random number from 20 up, tried again when another server holds it; -displayfd
        # tells when the server accepts connections.
        name = self._server_command(0, 0)[0]
        for _ in range(20):
            number = random.randint(20, 2000)
            if os.path.exists(f"/tmp/.X{number}-lock"):
                continue
            read_end, write_end = os.pipe()
            proc = self.spawn(self._server_command(number, write_end), pass_fds=(write_end,))
            os.close(write_end)
            ready = b""
            deadline = time.monotonic() + 15
            while time.monotonic() < deadline and not ready.endswith(b"\n"):
                if select.select([read_end], [], [], 0.2)[0]:
                    chunk = os.read(read_end, 16)
                    if not chunk:
                        break  # the server gave up
                    ready += chunk
            os.close(read_end)
            if ready.strip() == str(number).encode():
                self.number = number
                return
            self._end(proc)
        raise RuntimeError(f"no free display number for {name}")

    def _server_command(self, number, displayfd):
        return ["Xvfb", f":{number}", "-displayfd", str(displayfd),
                "-screen", "0", f"{self.width}x{self.height}x24", "-dpi", "96",
                "-nolisten", "tcp", "-noreset"]

    def _write_openbox_config(self):
        # Openbox's defaults, less its hold on a click into a window: it keeps the click until it
        # has focused and raised the window, while keys typed meanwhile go straight on, so a
        # click into a field and the typing after it could reach the program swapped.
        with open("/etc/xdg/openbox/rc.xml") as f:
            rc = f.read()
        rc, found = re.subn(r'<context name="Client">.*?</context>', "", rc, flags=re.S)
        if found != 1:
            raise RuntimeError("openbox's rc.xml has no Client mouse context to take out")
        os.makedirs(os.path.join(self.home, "openbox"))
        with open(os.path.join(self.home, "openbox", "rc.xml"), "w") as f:
            f.write(rc)

    def stop(self):
        if self.x is not None:
            try:
                self.x.close()
            except (DisplayError, OSError, ConnectionError):
                pass
            self.x = None
        for proc in reversed(self.processes):
            self._end(proc)
        self.processes.clear()
        shutil.rmtree(self.home, ignore_errors=True)

    @staticmethod
    def _end(proc):
        # The whole group: a tool that forks into the background goes too.
        for sig, grace in ((signal.SIGTERM, 3), (signal.SIGKILL, 3)):
            try:
                os.killpg(proc.pid, sig)
            except ProcessLookupError:
                pass
            try:
                proc.wait(grace)
                break
            except subprocess.TimeoutExpired:
                continue

    # -- running programs on this desktop -------------------------------------------------

    @property
    def name(self):
        return f":{self.number}"

    def environment(self, **extra):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("QT_") and k not in ("WAYLAND_DISPLAY", "XAUTHORITY")}
        runtime = os.path.join(self.home, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env.update(HOME=self.home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=self.home,
                   LC_ALL="C.UTF-8", QT_QPA_PLATFORM="xcb")
        if self.number is not None:
            env["DISPLAY"] = self.name
        env.update(extra)
        return env

    def spawn(self, argv, **kwargs):
        kwargs.setdefault("env", self.environment())
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        proc = subprocess.Popen(argv, start_new_session=True, **kwargs)
        self.processes.append(proc)
        return proc

    def run(self, argv, timeout=10, **kwargs):
        """A short-lived tool (xdotool, xclip), ended with its group if it hangs."""
        proc = self.spawn(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kwargs)
        try:
            out, err = proc.communicate(timeout=timeout)
        finally:
            self._end(proc)
            self.processes.remove(proc)
        return proc.returncode, out, err

    # -- what the window manager says ------------------------------------------------------

    def atom(self, name):
        return self.x.intern_atom(name)

    def root_property(self, name, window=None):
        window = window or self.x.screen().root
        try:
            prop = window.get_full_property(self.atom(name), X.AnyPropertyType)
        except Exception:  # the window may be gone by now
            return None
        return list(prop.value) if prop and prop.format == 32 else (prop.value if prop else None)

    def map_managed(self, window):
        """Maps a window of ours and waits until openbox manages it. A map request that reaches
        openbox while it is still starting up can go unanswered, so it is made again."""
        def managed():
            return window.id in (self.root_property("_NET_CLIENT_LIST") or [])
        for _ in range(10):
            window.map()
            self.x.sync()
            try:
                return wait_for("openbox to manage our window", managed, timeout=1)
            except AssertionError:
                window.unmap()
        return wait_for("openbox to manage our window", managed)

    def work_area(self):
        """(x, y, width, height) of the current desktop's work area."""
        values = self.root_property("_NET_WORKAREA")
        desktop = (self.root_property("_NET_CURRENT_DESKTOP") or [0])[0]
        return tuple(values[4 * desktop:4 * desktop + 4])


class Dock:
    """A panel at one screen edge that reserves its size with _NET_WM_STRUT(_PARTIAL)."""

    def __init__(self, desktop, edge, size):
        self.desktop = desktop
        x = desktop.x
        geometry = self._geometry(edge, size)
        self.window = x.screen().root.create_window(
            *geometry, 0, x.screen().root_depth, X.InputOutput, X.CopyFromParent,
            background_pixel=DOCK_COLOUR)
        self.window.set_wm_name("e2e dock")
        self.window.set_wm_normal_hints(flags=1 | 2)  # USPosition | USSize: keep it where it is
        self.window.change_property(desktop.atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32,
                                    [desktop.atom("_NET_WM_WINDOW_TYPE_DOCK")])
        self._set_strut(edge, size)
        desktop.map_managed(self.window)
        self._wait_for_work_area(edge, size)

    def place(self, edge, size):
        """Moves the dock to `edge` ("top", "bottom", "left", "right"), `size` pixels thick, and
        waits until the window manager's work area says so."""
        x, y, w, h = self._geometry(edge, size)
        self.window.configure(x=x, y=y, width=w, height=h)
        self._set_strut(edge, size)
        self.desktop.x.sync()
        self._wait_for_work_area(edge, size)

    def _geometry(self, edge, size):
        w, h = self.desktop.width, self.desktop.height
        return {"top": (0, 0, w, size), "bottom": (0, h - size, w, size),
                "left": (0, 0, size, h), "right": (w - size, 0, size, h)}[edge]

    def _set_strut(self, edge, size):
        d = self.desktop
        strut = [0] * 12  # left right top bottom, then the start/end pairs of each
        index = ("left", "right", "top", "bottom").index(edge)
        strut[index] = size
        strut[4 + 2 * index + 1] = (d.height if edge in ("left", "right") else d.width) - 1
        self.window.change_property(d.atom("_NET_WM_STRUT"), Xatom.CARDINAL, 32, strut[:4])
        self.window.change_property(d.atom("_NET_WM_STRUT_PARTIAL"), Xatom.CARDINAL, 32, strut)

    def _wait_for_work_area(self, edge, size):
        d, w, h = self.desktop, self.desktop.width, self.desktop.height
        expected = {"top": (0, size, w, h - size), "bottom": (0, 0, w, h - size),
                    "left": (size, 0, w - size, h), "right": (0, 0, w - size, h)}[edge]
        wait_for(f"the work area {expected}", lambda: d.work_area() == expected)
        self.geometry = self._geometry(edge, size)
        self.work_area = expected
