# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A throw-away X desktop: an X server of its own (Xvfb, or Xvnc whose screen can change its size
and be split into monitors), openbox, and a dock whose strut shapes the work area.

    with Desktop() as desktop:                   # Xvfb 1024x768x24 at 96 dpi, openbox, dock on top
        desktop.spawn(["xterm"], env=desktop.environment())
    Desktop(server="Xvnc", size=(1280, 1024), dpi=144, window_manager=False, dock=None)
    desktop.set_monitors([(1024, 0, 1024, 768), (0, 0, 1024, 768)])   # Xvnc: the first primary

Every process is started in a process group of its own and the whole group is ended by stop(), so
a failing test leaves nothing behind. In a unittest, register stop() with addCleanup() before
start(): a start that fails half-way is cleaned up too.

python-xlib keeps the extension event numbers of the first server a process met for every later
one: a process that uses RandR or other extension events talks to one kind of server only.
"""

import os
import random
import re
import select
import shutil
import signal
import socket
import struct
import tempfile
import time

from Xlib import X, Xatom, display as xdisplay
from Xlib.error import DisplayError

from .processes import Processes, wait_for

ROOT_RGB = (0x30, 0x50, 0x70)  # not black, so "black" on screen is never the bare root
DOCK_RGB = (0x20, 0x28, 0x30)
SAVER_OFF, SAVER_ON = 0, 1  # the X screen saver's state (3 is "disabled")


def require(*tools):
    missing = [t for t in tools if not shutil.which(t)]
    if missing:
        raise RuntimeError(f"missing {' '.join(missing)}: run scripts/setup test")


class Desktop(Processes):
    """An X server with, optionally, openbox and a dock at the top.

    server          "Xvfb", or "Xvnc" for resize() and set_monitors()
    size, depth     the screen: (width, height) and bits per pixel
    dpi             the server's -dpi; other than 96 also the Xft.dpi resource, which is how a
                    desktop tells toolkits its scale (`scale`: dpi / 96)
    window_manager  openbox, less its hold on a click into a window (see _openbox_config)
    dock            thickness of a dock at the top edge, or None; moved with dock.place()

    Attributes once started: name (":N"), x (our own python-xlib connection), root, home (a
    temporary directory, HOME of the programs started here), dock, width and height, masks (the
    root visual's).
    """

    def __init__(self, server="Xvfb", size=(1024, 768), depth=24, dpi=96, window_manager=True,
                 dock=32):
        super().__init__()
        if server not in ("Xvfb", "Xvnc"):
            raise ValueError(f"unknown X server {server}")
        self.server = server
        self.width, self.height = size
        self.depth, self.dpi = depth, dpi
        self.window_manager, self.dock_size = window_manager, dock
        self.home = tempfile.mkdtemp(prefix="farbo2-desktop-")
        self.number = None
        self.server_process = None
        self.x = self.root = self.dock = None

    # -- life cycle --------------------------------------------------------------------------

    def start(self):
        require(self.server, "xdotool", "xclip", *(["openbox"] if self.window_manager else []))
        self._start_server()
        self.x = xdisplay.Display(self.name)
        self.root = self.x.screen().root
        visual = next(v for d in self.x.screen().allowed_depths for v in d.visuals
                      if v.visual_id == self.x.screen().root_visual)
        self.masks = (visual.red_mask, visual.green_mask, visual.blue_mask)
        self.root.change_attributes(background_pixel=self.pixel_value(ROOT_RGB))
        self.root.clear_area()
        if self.dpi != 96:
            self.root.change_property(self.atom("RESOURCE_MANAGER"), Xatom.STRING, 8,
                                      f"Xft.dpi:\t{self.dpi}\n".encode())
        self.x.sync()
        if self.window_manager:
            with open(os.path.join(self.home, "openbox.log"), "w") as log:
                self.spawn(["openbox", "--sm-disable", "--config-file", self._openbox_config()],
                           stderr=log)
            wait_for("openbox", lambda: self.root_property("_NET_SUPPORTING_WM_CHECK")
                     and self.root_property("_NET_WORKAREA"))
        if self.dock_size:
            self.dock = Dock(self, "top", self.dock_size)
        return self

    def _start_server(self):
        # A random number from 20 up, tried again when another server holds it; -displayfd
        # tells when the server accepts connections.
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
                self.number, self.server_process = number, proc
                return
            self.end(proc)
        raise RuntimeError(f"no free display number for {self.server}")

    def _server_command(self, number, displayfd):
        common = [f":{number}", "-displayfd", str(displayfd), "-dpi", str(self.dpi),
                  "-nolisten", "tcp", "-noreset"]
        if self.server == "Xvnc":
            return ["Xvnc", *common, "-geometry", f"{self.width}x{self.height}",
                    "-depth", str(self.depth), "-SecurityTypes", "None", "-rfbport", "-1",
                    "-rfbunixpath", self._vnc_socket()]
        return ["Xvfb", *common, "-screen", "0", f"{self.width}x{self.height}x{self.depth}"]

    def _openbox_config(self):
        # Openbox's defaults, less its hold on a click into a window: it keeps the click until it
        # has focused and raised the window, while keys typed meanwhile go straight on, so a
        # click into a field and the typing after it could reach the program swapped.
        with open("/etc/xdg/openbox/rc.xml") as f:
            rc = f.read()
        rc, found = re.subn(r'<context name="Client">.*?</context>', "", rc, flags=re.S)
        if found != 1:
            raise RuntimeError("openbox's rc.xml has no Client mouse context to take out")
        path = os.path.join(self.home, "openbox-rc.xml")
        with open(path, "w") as f:
            f.write(rc)
        return path

    def stop(self):
        self.close_connection()
        super().stop()
        shutil.rmtree(self.home, ignore_errors=True)

    def close_connection(self):
        if self.x is not None:
            try:
                self.x.close()
            except (DisplayError, OSError, ConnectionError):
                pass
            self.x = None

    def kill_server(self, sig=signal.SIGKILL):
        """Ends the X server (and so, with it, the window manager and the dock) with `sig`. Our
        own connection goes first, so that nothing of ours touches the dead server again."""
        self.close_connection()
        os.kill(self.server_process.pid, sig)
        self.server_process.wait(10)

    # -- running programs on this desktop -------------------------------------------------

    @property
    def name(self):
        return f":{self.number}"

    @property
    def scale(self):
        """How many device pixels a program takes for one of its own (logical) pixels."""
        return self.dpi / 96

    def environment(self, **extra):
        """os.environ for a program on this desktop: DISPLAY, QT_QPA_PLATFORM=xcb, LC_ALL=C.UTF-8,
        HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR in the desktop's home; no QT_* settings, no
        Wayland; then `extra`."""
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
        return super().spawn(argv, **kwargs)

    # -- what the server and the window manager say ------------------------------------------

    def atom(self, name):
        return self.x.intern_atom(name)

    def pixel_value(self, rgb):
        """The screen's pixel value for (red, green, blue), 8 bits each, at any depth."""
        value = 0
        for c, mask in zip(rgb, self.masks):
            shift, bits = (mask & -mask).bit_length() - 1, bin(mask).count("1")
            value |= (c >> (8 - bits)) << shift
        return value

    def root_property(self, name, window=None):
        """A property of the root window (or of `window`): a list for 32-bit values, else the
        raw value; None when it is not there (or the window has gone)."""
        window = window or self.root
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

    def screen_saver_state(self):
        """SAVER_OFF or SAVER_ON (3: disabled)."""
        return self.root.screensaver_query_info().state

    def set_screen_saver_timeout(self, seconds):
        self.x.set_screen_saver(seconds, 0, X.DefaultBlanking, X.DefaultExposures)
        self.x.sync()

    # -- changing the screen (Xvnc) -----------------------------------------------------------

    def _xrandr(self, *args):
        if self.server != "Xvnc":
            raise RuntimeError("Xvfb takes no RandR changes: use Desktop(server='Xvnc')")
        rc, _, err = self.run(["xrandr", *args], env=self.environment())
        if rc != 0:
            raise RuntimeError(f"xrandr {' '.join(args)} failed: {err.decode().strip()}")

    def resize(self, width, height):
        """Sets the screen's size through RandR, as a display settings dialog does."""
        self._xrandr("--output", "VNC-0", "--mode", f"{width}x{height}")
        self.width, self.height = width, height

    def set_monitors(self, monitors):
        """Lays the screen out as several monitors, as a desktop with several screens has them:
        `monitors` is a list of (x, y, width, height), the first one primary; the screen becomes
        their bounding box. Each is a RandR output of its own (VNC-0, VNC-1, ...) with a CRTC,
        so that every change is told to the programs, as on real hardware. (Monitors made with
        `xrandr --setmonitor` are not: the X server announces no change of them.)"""
        if self.server != "Xvnc":
            raise RuntimeError("Xvfb has one output: use Desktop(server='Xvnc')")
        width = max(x + w for x, y, w, h in monitors)
        height = max(y + h for x, y, w, h in monitors)
        # Xvnc takes a layout of screens from its VNC clients (RFB's SetDesktopSize): one such
        # client, over the server's socket, for as long as it takes.
        with socket.socket(socket.AF_UNIX) as vnc:
            vnc.settimeout(10)
            vnc.connect(self._vnc_socket())
            _receive(vnc, 12)  # the protocol version
            vnc.sendall(b"RFB 003.008\n")
            _receive(vnc, _receive(vnc, 1)[0])  # security types: "None" is the only one
            vnc.sendall(bytes([1]))
            if struct.unpack(">I", _receive(vnc, 4))[0] != 0:
                raise RuntimeError("Xvnc refused our VNC client")
            vnc.sendall(bytes([1]))  # shared
            _receive(vnc, struct.unpack(">I", _receive(vnc, 24)[20:])[0])  # ServerInit's name
            vnc.sendall(struct.pack(">BBHi", 2, 0, 1, -308))  # we take ExtendedDesktopSize
            layout = struct.pack(">BBHHBB", 251, 0, width, height, len(monitors), 0)
            for i, (x, y, w, h) in enumerate(monitors):
                layout += struct.pack(">IHHHHI", i + 1, x, y, w, h, 0)
            vnc.sendall(layout)
            self.width, self.height = width, height
            wait_for("Xvnc to take the layout", lambda: self._monitors() == list(monitors))
        self.set_primary(0)

    def set_primary(self, index):
        """Makes monitor `index` (of set_monitors()) the primary one, as display settings do."""
        self._xrandr("--output", f"VNC-{index}", "--primary")

    def remove_monitor(self, index):
        """Turns monitor `index` (of set_monitors()) off, as if it were unplugged; the screen may
        shrink to the monitors left."""
        self._xrandr("--output", f"VNC-{index}", "--off")
        out = self._xrandr_state()
        self.width, self.height = map(int, re.search(r"current (\d+) x (\d+)", out).groups())

    def _monitors(self):
        """The outputs' (x, y, width, height) in their order, from `xrandr`."""
        found = re.findall(r"^VNC-\d+ connected (?:primary )?(\d+)x(\d+)\+(\d+)\+(\d+)",
                           self._xrandr_state(), flags=re.M)
        return [(int(x), int(y), int(w), int(h)) for w, h, x, y in found]

    def _xrandr_state(self):
        rc, out, err = self.run(["xrandr"], env=self.environment())
        if rc != 0:
            raise RuntimeError(f"xrandr failed: {err.decode().strip()}")
        return out.decode()

    def _vnc_socket(self):
        return os.path.join(self.home, "vnc.socket")


def _receive(sock, length):
    data = b""
    while len(data) < length:
        chunk = sock.recv(length - len(data))
        if not chunk:
            raise RuntimeError("Xvnc closed our VNC connection")
        data += chunk
    return data


class Dock:
    """A panel at one screen edge that reserves its size with _NET_WM_STRUT(_PARTIAL).
    `geometry` is its rectangle, `work_area` what the window manager leaves free."""

    def __init__(self, desktop, edge, size):
        self.desktop = desktop
        x = desktop.x
        geometry = self._geometry(edge, size)
        self.window = x.screen().root.create_window(
            *geometry, 0, x.screen().root_depth, X.InputOutput, X.CopyFromParent,
            background_pixel=desktop.pixel_value(DOCK_RGB))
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
