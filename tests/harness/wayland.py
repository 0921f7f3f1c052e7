# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Wayland desktops nested in an X desktop: weston, GNOME (gnome-shell), KDE (kwin_wayland with
plasmashell's panel) and sway. Each draws its one output into an X window at the X screen's
origin, where xdotool's keys and clicks become Wayland input and the X server's pixels show what
the compositor shows. Each is started fresh and ended whole: its processes, those its private
buses started, its temporary folders.

    with Desktop(size=(1280, 1024), window_manager=False, dock=None) as desktop, \\
            Kde(desktop) as kde:                     # or Weston(desktop, panel="top"), ...
        Program([ids.FARBO2], kde.client_env()) ...  # no DISPLAY: Wayland or nothing
        kde.work_area()         # (x, y, width, height), as the compositor states it
        kde.toplevels()         # Toplevel records, as the compositor states them
        kde.unmaximize()        # the desktop's own key for it, on the focused window
        kde.move_panel("top")   # Unsupported (a SkipTest) where the desktop cannot
        kde.resize_output(800, 600)  # the monitor's mode changes (KDE, sway)
        kde.snapshot()          # its output's pixels

What each desktop states, and how it is read:

    desktop  work area        windows                        unmaximize     panel moves     output
    weston   its scene graph  scene graph: extents only      Super+Shift+M  no (restart)    no
    GNOME    Shell.Eval       Shell.Eval: frame, state       Super+Down     no              no
    KDE      a KWin script    KWin script: frame, client     Super+PgUp     plasma script   X window
    sway     IPC              IPC: frame, title bar, border  no such state  config reload   IPC

The output is 1024x768 unless asked otherwise; the X screen must be larger, since the pointer
starts outside the output (see Compositor.start). Every desktop shows BACKGROUND, a colour that
neither panel nor settings window shows, so that on a bare desktop the work area is also where
that colour shows (background_area(), checked against work_area() when each desktop starts).

python3 -m harness.wayland COMMAND... runs COMMAND as a client of a nested weston (main()).
"""

import json
import os
import pwd
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import uuid
from dataclasses import dataclass

from .desktop import Desktop, require
from .person import Person
from .processes import MARK, Processes, end_marked, wait_for
from .session import PrivateBus

BACKGROUND = (0x3C, 0x82, 0x50)  # the desktops' own background: none of the program's greys
OUTPUT = (1024, 768)
EDGES = ("top", "bottom", "left", "right")


class Unsupported(unittest.SkipTest):
    """What a desktop does not let its user do; a test that asks for it is skipped, with why."""


@dataclass
class Toplevel:
    """A client's top-level window as the compositor states it. Rectangles are (x, y, width,
    height) on the output; None where the compositor does not say."""
    title: str
    app_id: str
    frame: tuple  # the window with whatever the compositor draws around it
    client: tuple  # the client's own part, with a title bar it draws itself
    title_bar: int  # height of the title bar the compositor draws; 0 for none
    border: int  # width of the border the compositor draws
    maximized: object  # True, False, or None
    focused: object
    buttons: object  # frozenset of the compositor's title-bar buttons ("minimize", "maximize",
    #                  "close"), or None where the compositor draws none or does not say


def _rect(values):
    return tuple(int(v) for v in values)


class Compositor(Processes):
    """A Wayland desktop nested in `desktop` (a Desktop without window manager), its output
    `size` at the X screen's origin, showing `background` wherever no window or panel is.

    Attributes once started: socket (its Wayland socket's absolute path), pid (the compositor's
    own process), started_in (seconds from start() until its work area showed its background),
    person (a Person at the X server it draws into)."""

    kind = None  # "weston", "gnome", "kde", "sway"
    panel = None  # the edge its panel is at, or None

    def __init__(self, desktop, size=OUTPUT, background=BACKGROUND):
        super().__init__()
        self.desktop, self.size, self.background = desktop, tuple(size), tuple(background)
        self.mark = uuid.uuid4().hex
        self.socket = self.pid = self.started_in = self.person = None
        self.parts = []  # other Processes of its own: buses
        self.folders = []
        self.home = self.runtime = None

    # -- life cycle ----------------------------------------------------------------------------

    def start(self):
        """Starts the desktop and waits until it is ready for a person: its panel up, its
        background showing where its work area is. Cleans up after itself if that fails."""
        if self.size[0] >= self.desktop.width or self.size[1] >= self.desktop.height:
            raise ValueError(f"{self.kind}'s output must leave room on the X screen for the "
                             f"pointer")
        began = time.monotonic()
        try:
            self.person = Person(self.desktop)
            # The pointer outside the output at first: weston's x11 back end gives clients the
            # pointer once it has seen it enter its window; a pointer already inside when the
            # window appears often never reached them.
            self.person.move(self.desktop.width - 1, self.desktop.height - 1)
            self.home = self.folder("home")
            self.runtime = self.folder("runtime")
            self._start()
            wait_for(f"{self.kind}'s background over its work area", self.bare,
                     timeout=30, interval=0.1)
        except BaseException:
            self.stop()
            raise
        self.started_in = time.monotonic() - began
        return self

    def _start(self):
        raise NotImplementedError

    def stop(self):
        super().stop()
        for part in reversed(self.parts):
            part.stop()
        self.parts = []
        end_marked(self.mark)
        for folder in self.folders:  # the list stays, for a check that they are gone
            shutil.rmtree(folder, ignore_errors=True)

    def folder(self, name):
        """A new temporary folder (mode 0700, as XDG_RUNTIME_DIR must be), gone with stop()."""
        path = tempfile.mkdtemp(prefix=f"farbo2-{self.kind}-{name}-")
        self.folders.append(path)
        return path

    def bus(self, services=(), env=None):
        bus = PrivateBus(services, env)
        self.parts.append(bus)
        return bus.start()

    def environment(self, **extra):
        """For the desktop's own processes: the X display, folders of its own, its mark."""
        return self.desktop.environment(
            HOME=self.home, XDG_RUNTIME_DIR=self.runtime,
            XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
            XDG_DATA_HOME=os.path.join(self.home, ".local/share"),
            XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
            XDG_STATE_HOME=os.path.join(self.home, ".local/state"), **{MARK: self.mark}, **extra)

    def client_env(self, **extra):
        """For a Wayland client that cannot fall back to X11: no DISPLAY, the socket by its
        absolute path (so the client keeps a runtime folder of its own, as it must when the
        compositor runs as another user), and the desktop's session bus where it has one.
        Marked, so that a client left running ends with the desktop."""
        env = self.desktop.environment(WAYLAND_DISPLAY=self.socket, QT_QPA_PLATFORM="wayland",
                                       **{MARK: self.mark})
        env.pop("DISPLAY", None)
        env.update(self._client_extra())
        env.update(extra)
        return env

    def _client_extra(self):
        return {}

    def wait_for_socket(self, proc, name, timeout=30):
        path = os.path.join(self.runtime, name)

        def there():
            if proc.poll() is not None:
                raise RuntimeError(f"{self.kind} ended with {proc.returncode} while starting"
                                   f"{self.log_tail()}")
            return os.path.exists(path)
        wait_for(f"{self.kind}'s Wayland socket", there, timeout=timeout)
        self.socket = path

    def log_tail(self, lines=30):
        try:
            with open(os.path.join(self.home, "log"), errors="replace") as f:
                return ":\n" + "".join(f.readlines()[-lines:])
        except OSError:
            return ""

    def log(self):
        """A file for the compositor's output, in its home."""
        return open(os.path.join(self.home, "log"), "a")

    # -- what the compositor states --------------------------------------------------------------

    def work_area(self):
        """(x, y, width, height): where a maximized window goes, as the compositor states it."""
        raise NotImplementedError

    def toplevels(self):
        """The clients' top-level windows (Toplevel), as the compositor states them."""
        raise NotImplementedError

    def toplevel(self, title):
        """The top-level window with this title, or None."""
        return next((t for t in self.toplevels() if t.title == title), None)

    # -- what it shows ---------------------------------------------------------------------------

    def snapshot(self):
        """Its whole output's pixels, in one request."""
        return self.person.snapshot(0, 0, *self.size)

    def background_area(self):
        """Where its own background shows, (x, y, width, height), or None: on a bare desktop,
        its work area."""
        return self.snapshot().bounds(self.background)

    def bare(self):
        """Whether its background shows over all of its work area, and nowhere else."""
        shot, area = self.snapshot(), self.work_area()
        return shot.bounds(self.background) == area and shot.share(self.background, area) > 0.99

    def screenshot(self, path):
        self.person.screenshot(path, "-crop", "%dx%d+0+0" % self.size)

    def output_window(self):
        """The X window the compositor draws its output into."""
        for window in self.person.root.query_tree().children:
            geometry = window.get_geometry()
            if (geometry.x, geometry.y, geometry.width, geometry.height) == (0, 0, *self.size) \
                    and window.get_attributes().map_state:
                return window
        raise RuntimeError(f"no X window of {self.kind}'s output")

    # -- what a person does --------------------------------------------------------------------

    def rest_pointer(self):
        """The pointer inside the output, at its right edge half-way down: keys go to the
        window under the pointer of the X server (no window manager there), so to the
        compositor; and no desktop has a hot corner or a panel there."""
        self.person.move(self.size[0] - 3, self.size[1] // 2)

    def keys(self, *keys):
        """Keys pressed at the desktop, as its user presses them (xdotool key syntax)."""
        self.rest_pointer()
        self.person.key(*keys)

    def unmaximize(self):
        """Takes the maximized state from the focused window, as its user would."""
        raise Unsupported(f"{self.kind} has no way for its user to unmaximize a window")

    def move_panel(self, edge):
        """Moves the panel to `edge` ("top", "bottom", "left", "right"; None takes it away) and
        waits until the work area says so."""
        raise Unsupported(f"{self.kind}'s panel does not move while it runs")

    def resize_output(self, width, height):
        """Gives the output a new size, as a change of the monitor's mode does, and waits until
        the work area follows."""
        raise Unsupported(f"{self.kind}'s nested output keeps the size it started with")

    def _wait_for_output(self, width, height):
        def fits(area):  # a panel takes from one side only
            x, y, w, h = area
            return x + w <= width and y + h <= height and (w == width or h == height)
        self.size = (width, height)
        wait_for(f"{self.kind}'s work area on a {width}x{height} output",
                 lambda: fits(self.work_area()), timeout=15, interval=0.1)

    def _wait_for_panel(self, edge, thickness):
        w, h = self.size
        expected = {None: (0, 0, w, h), "top": (0, thickness, w, h - thickness),
                    "bottom": (0, 0, w, h - thickness), "left": (thickness, 0, w - thickness, h),
                    "right": (0, 0, w - thickness, h)}[edge]
        wait_for(f"{self.kind}'s work area {expected}", lambda: self.work_area() == expected,
                 timeout=15, interval=0.1)
        self.panel = edge


# -- weston ---------------------------------------------------------------------------------------

class Weston(Compositor):
    """weston with its desktop shell: its x11 back end, the pixman renderer, `panel` at "top",
    "bottom" or None ([shell] panel-position; the panel is 32 pixels high, translucent, with a
    clock). Started with --debug, which lets weston-debug read its scene graph: the panel's and
    each window's extent, from which its work area (the output less the panel's edge) follows.

    Facts (weston 10.0, Debian 12): ready in about 1 s. A frameless window shown maximized gets
    exactly the work area: (0, 32, 1024, 736) with the panel at the top, (0, 0, 1024, 736) at the
    bottom. Super+Shift+M toggles the focused window's maximized state (a frameless window goes
    to its own size and back). Qt draws a dialog's title bar itself (weston offers no
    xdg-decoration): an icon, minimise, maximise and close, whatever the window declares.
    panel-position is read at start only: the panel cannot move while weston runs. The pointer
    sprite stays drawn where the pointer last was, also after it left weston's window. A window
    with a fixed size shown maximized is ended with a protocol error ("xdg_surface geometry
    (1024 x 768) does not match the configured maximized state (1024 x 736)"). weston 14.0.2
    with Qt 6.8 (Debian 13): the same work areas and key, ready in about 1.4 s; an unmaximized
    frameless window stays at the work area's corner; the window of fixed size shown maximized
    is not ended but gets the work area."""

    kind = "weston"

    def __init__(self, desktop, size=(800, 600), background=BACKGROUND, panel=None):
        super().__init__(desktop, size, background)
        if panel not in (None, "top", "bottom"):
            raise ValueError(f"weston's panel goes at the top or the bottom, not {panel}")
        self.panel = panel

    def _start(self):
        require("weston", "weston-debug")
        config = os.path.join(self.home, "weston.ini")
        with open(config, "w") as f:
            f.write("[core]\nidle-time=0\n"
                    "[shell]\nbackground-color=0xff%02x%02x%02x\npanel-position=%s\n"
                    "locking=false\n"
                    "[input-method]\npath=\n" % (*self.background, self.panel or "none"))
        with self.log() as log:
            proc = self.spawn(["weston", "--debug", f"--config={config}",
                               "--backend=x11-backend.so", f"--width={self.size[0]}",
                               f"--height={self.size[1]}", "--use-pixman",
                               "--socket=farbo2-wayland"],
                              env=self.environment(), stdout=log, stderr=subprocess.STDOUT)
        self.pid = proc.pid
        self.wait_for_socket(proc, "farbo2-wayland")
        if self.panel:
            wait_for("weston's panel", lambda: "panel for output" in self.scene_graph())

    def scene_graph(self):
        """weston's scene graph, as weston-debug prints it."""
        env = self.client_env()
        rc, out, err = self.run(["weston-debug", "scene-graph"], env=env, timeout=10)
        if rc != 0:
            raise RuntimeError(f"weston-debug failed: {err.decode(errors='replace')}")
        return out.decode(errors="replace")

    # "View 0 (role xdg_toplevel, PID 1, surface ID 25, top-level window 'Form1' of app, 0x...):"
    # then, indented, "position: (0, 32) -> (1024, 768)".
    VIEW = re.compile(r"^\s*View \d+ \((.*)\):\n\s*position: \((-?\d+), (-?\d+)\) -> "
                      r"\((-?\d+), (-?\d+)\)", re.M)

    def _views(self):
        for m in self.VIEW.finditer(self.scene_graph()):
            x0, y0, x1, y1 = map(int, m.groups()[1:])
            yield m.group(1), (x0, y0, x1 - x0, y1 - y0)

    def work_area(self):
        w, h = self.size
        panel = next((r for label, r in self._views() if "panel for output" in label), None)
        if panel is None:
            return 0, 0, w, h
        x, y, pw, ph = panel
        return (0, ph, w, h - ph) if y == 0 else (0, 0, w, y)

    def toplevels(self):
        """Weston states only each window's extent: its surface, with the title bar that Qt
        draws itself, as both frame and client."""
        found = []
        for label, rect in self._views():
            m = re.search(r"top-level window '(.*)' of ([^,]+)", label)
            if m:
                found.append(Toplevel(m.group(1), m.group(2), rect, rect, 0, 0, None, None,
                                      None))
        return found

    def unmaximize(self):
        self.keys("super+shift+m")  # a toggle: only for a window that is maximized

    def move_panel(self, edge):
        raise Unsupported("weston reads its panel's position at start only: moving it needs a "
                          "restart")


# -- GNOME ----------------------------------------------------------------------------------------

class Gnome(Compositor):
    """gnome-shell --nested (mutter's x11 back end, its output sized by
    MUTTER_DEBUG_DUMMY_MODE_SPECS), without Xwayland, on a private session bus and a private bus
    in place of the system bus (it needs both). Its settings come from a keyfile (GSETTINGS_BACKEND
    =keyfile in its own XDG_CONFIG_HOME): a solid background, no animations, no notification
    banners (as root it announces "Logged in as a privileged user"), no idle lock. It starts in
    its overview: Escape, pressed as a user would, leaves it.

    It states its work area and windows through org.gnome.Shell.Eval, which answers only in its
    unsafe mode: a small extension of ours (installed in its XDG_DATA_HOME and enabled in the
    keyfile) turns that on.

    Facts (GNOME Shell 43.9, Debian 12): ready in 4 to 8 s. The top bar is 32 pixels: work area
    (0, 32, 1024, 736). A frameless window shown maximized gets exactly that; Super+Down
    unmaximizes the focused window (a frameless one goes to its own size at (0, 32)). GNOME draws
    no title bars for Wayland clients: Qt draws a dialog's, with an icon, minimise, maximise and
    close. The top bar does not move. A window of fixed size shown maximized stays maximized at
    its own size, past the output's bottom edge. GNOME Shell 48.7 with Qt 6.8 (Debian 13): the
    same work area, key and extension, ready in about 7 s; an unmaximized window goes to the
    output's centre, and so does the maximized one of fixed size (at (512, 400), 1024x768). Qt
    6.8 there writes a warning when a window with text fields goes ("qt.qpa.wayland.textinput:
    ... Got leave event for surface 0x0")."""

    kind = "gnome"
    panel = "top"
    EXTENSION = "farbo2-harness@farbo2.invalid"

    def _start(self):
        require("gnome-shell")
        version = subprocess.run(["gnome-shell", "--version"], capture_output=True, text=True,
                                 check=True).stdout
        self.version = int(re.search(r"(\d+)\.", version).group(1))
        self._install_extension()
        self._write_settings()
        name = "farbo2-wayland"
        env = self.environment(GSETTINGS_BACKEND="keyfile", XDG_SESSION_TYPE="wayland",
                               MUTTER_DEBUG_DUMMY_MODE_SPECS="%dx%d" % self.size)
        session = self.bus(env=dict(env, WAYLAND_DISPLAY=os.path.join(self.runtime, name)))
        system = self.bus(env=self.environment())
        env.update(DBUS_SESSION_BUS_ADDRESS=session.address,
                   DBUS_SYSTEM_BUS_ADDRESS=system.address)
        self.session_address = session.address
        with self.log() as log:
            proc = self.spawn(["gnome-shell", "--nested", "--no-x11",
                               f"--wayland-display={name}"],
                              env=env, stdout=log, stderr=subprocess.STDOUT)
        self.pid = proc.pid
        self.wait_for_socket(proc, name)
        import dbus  # python3-dbus; here, so that the other desktops do without it
        self._dbus = dbus
        self.connection = dbus.bus.BusConnection(session.address)
        wait_for("gnome-shell's Eval (our extension's unsafe mode)", self._eval_ready,
                 timeout=30, interval=0.2)
        # Its overview comes once its start-up is over; not before.
        wait_for("gnome-shell's start-up", lambda: not self.eval(
            "Main.layoutManager._startingUp"), timeout=30, interval=0.2)

        def left_overview():
            self.keys("Escape")
            return not self.eval("Main.overview.visible")
        wait_for("gnome-shell to leave its overview", left_overview, timeout=15, interval=0.5)

    def stop(self):
        connection, self.connection = getattr(self, "connection", None), None
        if connection is not None:
            connection.close()
        super().stop()

    def _install_extension(self):
        folder = os.path.join(self.home, ".local/share/gnome-shell/extensions", self.EXTENSION)
        os.makedirs(folder)
        with open(os.path.join(folder, "metadata.json"), "w") as f:
            json.dump({"uuid": self.EXTENSION, "name": "Farbo 2 test harness",
                       "description": "Lets the test harness read the shell's state (Eval)",
                       "shell-version": [str(self.version)]}, f)
        with open(os.path.join(folder, "extension.js"), "w") as f:
            if self.version >= 45:  # extensions are ES modules from GNOME 45 on
                f.write("import {Extension} from "
                        "'resource:///org/gnome/shell/extensions/extension.js';\n"
                        "export default class extends Extension {\n"
                        "    enable() { global.context.unsafe_mode = true; }\n"
                        "    disable() { global.context.unsafe_mode = false; }\n"
                        "}\n")
            else:
                f.write("function init() {}\n"
                        "function enable() { global.context.unsafe_mode = true; }\n"
                        "function disable() { global.context.unsafe_mode = false; }\n")

    def _write_settings(self):
        folder = os.path.join(self.home, ".config/glib-2.0/settings")
        os.makedirs(folder)
        colour = "#%02x%02x%02x" % self.background
        with open(os.path.join(folder, "keyfile"), "w") as f:
            f.write(f"""[org/gnome/desktop/background]
picture-uri=''
picture-uri-dark=''
primary-color='{colour}'
color-shading-type='solid'
picture-options='none'

[org/gnome/desktop/interface]
enable-animations=false

[org/gnome/desktop/notifications]
show-banners=false

[org/gnome/desktop/session]
idle-delay=uint32 0

[org/gnome/desktop/screensaver]
lock-enabled=false

[org/gnome/shell]
enabled-extensions=['{self.EXTENSION}']
welcome-dialog-last-shown-version='999'
""")

    def _client_extra(self):
        return {"DBUS_SESSION_BUS_ADDRESS": self.session_address}

    def _eval_ready(self):
        try:
            return self.eval("true") is True
        except (self._dbus.DBusException, RuntimeError):
            return False

    def eval(self, code):
        """The JSON value of `code`, evaluated in gnome-shell (org.gnome.Shell.Eval)."""
        ok, out = self.connection.call_blocking("org.gnome.Shell", "/org/gnome/Shell",
                                                "org.gnome.Shell", "Eval", "s", (code,),
                                                timeout=10)
        if not ok:
            raise RuntimeError(f"gnome-shell could not evaluate {code!r}: {out}")
        return json.loads(out) if out else None

    def work_area(self):
        return _rect(self.eval(
            "(() => { const a = global.workspace_manager.get_active_workspace()"
            ".get_work_area_for_monitor(global.display.get_primary_monitor());"
            " return [a.x, a.y, a.width, a.height]; })()"))

    def toplevels(self):
        """mutter states each Wayland window's frame (its window geometry) and its buffer
        (the surface, with a title bar and shadows Qt draws itself), maximized and focus. A
        window it has not placed yet (its frame still empty) is left out."""
        windows = self.eval(
            "global.get_window_actors().map(a => a.meta_window)"
            ".filter(m => m.get_client_type() === 0 && m.get_frame_rect().width > 0)"
            ".map(m => {"
            " const f = m.get_frame_rect(), b = m.get_buffer_rect();"
            " return {title: m.get_title(), app: m.get_wm_class(),"
            " frame: [f.x, f.y, f.width, f.height], buffer: [b.x, b.y, b.width, b.height],"
            " maximized: m.maximized_horizontally && m.maximized_vertically,"
            " focused: m.has_focus()}; })")
        return [Toplevel(w["title"], w["app"], _rect(w["frame"]), _rect(w["buffer"]), 0, 0,
                         w["maximized"], w["focused"], None) for w in windows]

    def unmaximize(self):
        self.keys("super+Down")

    def move_panel(self, edge):
        raise Unsupported("GNOME's top bar stays at the top")


# -- KDE ------------------------------------------------------------------------------------------

class Kde(Compositor):
    """kwin_wayland with its x11 back end (--x11-display), QPainter compositing (KWIN_COMPOSE=Q;
    OpenGL fails on Xvfb anyway) and no lock screen, with plasmashell: the default layout's panel
    (44 pixels, at the bottom; moved to `panel` if asked) and a wallpaper of one colour, set
    through plasmashell's scripting (org.kde.PlasmaShell.evaluateScript). On a private session bus
    that starts only kactivitymanagerd (plasmashell will not load without it) and a private bus in
    place of the system bus. Animations off (AnimationDurationFactor=0).

    The packaged kwin_wayland carries a file capability (cap_sys_resource) that the sandbox
    refuses to execute: a copy of the binary runs, without it. The copy must still be named
    kwin_wayland: KWin's own Qt platform plugin loads only into a program of that name.

    It states its work area (MaximizeArea) and windows through a KWin script, loaded and run over
    D-Bus (org.kde.kwin.Scripting), whose print() reaches KWin's log as "js: ..." lines.

    Facts (KWin and Plasma 5.27.5, Debian 12): ready in 3 to 4 s. Work area (0, 0, 1024, 724). A
    frameless window shown maximized gets exactly the work area, and follows the panel when it
    moves; Super+PgUp toggles the focused window's maximized state. KWin decorates Qt's windows
    (xdg-decoration, Breeze): a fixed-size dialog gets a 37 pixel title bar with the window's
    icon, its caption, minimise and close (no maximise: it cannot be resized); a frameless
    window gets none. A window of fixed size shown maximized is placed at (0, -22), centred on
    the work area, and loses the maximized state. KWin's scripts cannot read a window's
    maximized state in 5.27 (Toplevel.maximized is None).

    KWin and Plasma 6.3 (Debian 13): ready in 6 to 14 s; the packaged kwin_wayland carries
    cap_sys_nice instead. The panel is 34 pixels and floats by default, 8 pixels off the edge,
    over the last rows of the work area, and did not stop floating for a maximized window:
    the harness turns floating off (as a user can in the panel's settings), so that the work
    area is where the background shows. Breeze's title bar is 36 pixels, with a 1 pixel border.
    Scripts read the maximized state. With Qt 6.8, the window of fixed size shown maximized gets
    the work area, not maximized."""

    kind = "kde"
    SCRIPT_TIMEOUT = 10

    def __init__(self, desktop, size=OUTPUT, background=BACKGROUND, panel="bottom"):
        super().__init__(desktop, size, background)
        if panel not in EDGES + (None,):
            raise ValueError(f"no panel edge {panel}")
        self.wanted_panel = panel

    def _start(self):
        require("kwin_wayland", "plasmashell")
        kwin = os.path.join(self.folder("bin"), "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland"), kwin)  # the file capability stays behind
        config = os.path.join(self.home, ".config")
        os.makedirs(config)
        with open(os.path.join(config, "kdeglobals"), "w") as f:
            f.write("[KDE]\nAnimationDurationFactor=0\n")
        name = "farbo2-wayland"
        client = dict(self.environment(WAYLAND_DISPLAY=os.path.join(self.runtime, name),
                                       QT_QPA_PLATFORM="wayland", XDG_SESSION_TYPE="wayland"))
        client.pop("DISPLAY")
        session = self.bus(["org.kde.ActivityManager"], env=client)
        system = self.bus(env=self.environment())
        self.session_address = session.address
        buses = {"DBUS_SESSION_BUS_ADDRESS": session.address,
                 "DBUS_SYSTEM_BUS_ADDRESS": system.address}
        with self.log() as log:
            proc = self.spawn([kwin, "--x11-display", self.desktop.name, "--socket", name,
                               "--width", str(self.size[0]), "--height", str(self.size[1]),
                               "--no-lockscreen"],
                              env=self.environment(KWIN_COMPOSE="Q", **buses,
                                                   QT_LOGGING_RULES="js.debug=true;"
                                                   "kwin_scripting.debug=true"),
                              stdout=log, stderr=subprocess.STDOUT)
        self.pid = proc.pid
        self.wait_for_socket(proc, name)
        import dbus  # python3-dbus
        self._dbus = dbus
        self.connection = dbus.bus.BusConnection(session.address)
        wait_for("KWin on the session bus", lambda: self.connection.name_has_owner(
            "org.kde.KWin"), timeout=30)
        with open(os.path.join(self.home, "plasmashell.log"), "w") as log:
            self.plasma = self.spawn(["plasmashell", "--no-respawn"], env=dict(client, **buses),
                                     stdout=log, stderr=subprocess.STDOUT)
        wait_for("plasmashell's panel", lambda: self._plasma_ready(), timeout=40, interval=0.3)
        self.plasma_script(
            "desktops().forEach(d => { d.wallpaperPlugin = 'org.kde.color';"
            " d.currentConfigGroup = ['Wallpaper', 'org.kde.color', 'General'];"
            " d.writeConfig('Color', '%d,%d,%d'); });"
            " panels().forEach(p => { if ('floating' in p) p.floating = false; });"
            % self.background)
        self.panel = "bottom"
        wait_for("KWin's work area less the panel", lambda: self.work_area()[3] < self.size[1],
                 timeout=15)
        self.thickness = self.size[1] - self.work_area()[3]
        if self.wanted_panel != "bottom":
            self.move_panel(self.wanted_panel)

    def stop(self):
        connection, self.connection = getattr(self, "connection", None), None
        if connection is not None:
            connection.close()
        super().stop()

    def _client_extra(self):
        return {"DBUS_SESSION_BUS_ADDRESS": self.session_address}

    def _plasma_ready(self):
        if self.plasma.poll() is not None:
            raise RuntimeError(f"plasmashell ended with {self.plasma.returncode}")
        try:
            return self.plasma_script("print(panels().length)").strip() not in ("", "0")
        except self._dbus.DBusException:
            return False

    def plasma_script(self, code):
        """Runs `code` in plasmashell's desktop scripting; returns what it print()s."""
        return str(self.connection.call_blocking(
            "org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell", "evaluateScript", "s",
            (code,), timeout=20))

    def kwin_script(self, body):
        """The JSON value of the expression `body`, evaluated in a KWin script."""
        token = uuid.uuid4().hex
        path = os.path.join(self.home, f"{token}.js")
        with open(path, "w") as f:
            f.write(f"print('{token} ' + JSON.stringify({body}));\n")
        call = self.connection.call_blocking
        script = call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "loadScript", "ss",
                      (path, token))
        # The script's object: /Scripting/ScriptN from KWin 6 on, /N before.
        for object_path in (f"/Scripting/Script{script}", f"/{script}"):
            try:
                call("org.kde.KWin", object_path, "org.kde.kwin.Script", "run", "", ())
                break
            except self._dbus.DBusException:
                continue
        else:
            raise RuntimeError(f"KWin loaded script {script} but offers no way to run it")

        def printed():
            with open(os.path.join(self.home, "log"), errors="replace") as f:
                for line in f:
                    if token + " " in line:
                        return (line.split(token + " ", 1)[1],)
        try:
            return json.loads(wait_for("the KWin script's answer", printed,
                                       timeout=self.SCRIPT_TIMEOUT)[0])
        finally:
            call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "unloadScript", "s",
                 (token,))
            os.remove(path)

    def work_area(self):
        return _rect(self.kwin_script(
            "(function () { var a = workspace.clientArea(KWin.MaximizeArea,"
            " workspace.activeScreen, workspace.currentDesktop);"
            " return [a.x, a.y, a.width, a.height]; })()"))

    def toplevels(self):
        """KWin states each window's frame (its decoration included) and client (the client's
        surface), and which buttons its decoration shows (Breeze: minimise if the window can be
        minimised, maximise if it can be resized, close)."""
        windows = self.kwin_script("""(function () {
            var list = workspace.windowList ? workspace.windowList() : workspace.clientList();
            var out = [];
            for (var i = 0; i < list.length; i++) {
                var c = list[i];
                if (!c.normalWindow && !c.dialog) continue;
                var f = c.frameGeometry, b = c.clientGeometry || c.bufferGeometry;
                out.push({title: c.caption, app: c.desktopFileName || c.resourceClass,
                          frame: [f.x, f.y, f.width, f.height], client: [b.x, b.y, b.width, b.height],
                          minimizable: c.minimizable, maximizable: c.maximizable,
                          closeable: c.closeable, active: c.active,
                          maximized: c.maximizeMode === undefined ? null : c.maximizeMode == 3});
            }
            return out; })()""")
        found = []
        for w in windows:
            frame, client = _rect(w["frame"]), _rect(w["client"])
            decorated = frame != client
            buttons = frozenset(b for b, able in (("minimize", w["minimizable"]),
                                                  ("maximize", w["maximizable"]),
                                                  ("close", w["closeable"])) if able)
            found.append(Toplevel(w["title"], w["app"], frame, client,
                                  client[1] - frame[1], client[0] - frame[0], w["maximized"],
                                  w["active"], buttons if decorated else None))
        return found

    def unmaximize(self):
        self.keys("super+Page_Up")  # KWin's "Maximize Window": a toggle

    def resize_output(self, width, height):
        """KWin's windowed output follows the size of its X window."""
        self.output_window().configure(width=width, height=height)
        self.desktop.x.sync()
        self._wait_for_output(width, height)

    def move_panel(self, edge):
        if edge is None:
            self.plasma_script("panels().forEach(p => p.remove());")
        else:
            self.plasma_script("panels()[0].location = '%s';" % edge)
        self._wait_for_panel(edge, self.thickness)


# -- sway -----------------------------------------------------------------------------------------

class Sway(Compositor):
    """sway with wlroots' x11 back end (WLR_BACKENDS=x11) and pixman renderer, no Xwayland, a
    bar at `bar` ("top" or "bottom") without a status line, and `config` lines added to its
    configuration (e.g. 'for_window [app_id="..."] border none'). sway refuses to run as root:
    under root it runs as the user "nobody", its folders handed to that user; clients still run
    as the test's user (root may use another user's socket), with a runtime folder of their own.

    It states its work area (the focused workspace's rectangle) and windows through its IPC
    (swaymsg -t get_tree).

    Facts (sway 1.7, Debian 12): ready in about 1 s; the bar is 25 pixels: work area
    (0, 0, 1024, 743) with it at the bottom. sway tiles: a window shown maximized is tiled into
    the workspace, in a 2 pixel border under a 27 pixel title bar showing its title
    (client (2, 27, 1020, 714)), and the maximized state is taken away at once (a client that
    asks for it again each time is told no again, without end). 'border none' for it gives the
    whole work area. A fixed-size dialog floats, centred, with the same title bar and border
    (no buttons: sway's title bars have none). There is no maximized state for a user to take
    away. The bar moves when the configuration says so and sway reloads it (swaymsg reload);
    `bar mode invisible` takes it away. A window of fixed size shown maximized floats over the
    whole output, bar and all. With the pixman renderer (wlroots 0.15), a one-pixel buffer
    scaled to 1020x714 by a viewport leaves the last 2 rows unfilled (the inverse scale rounded
    up in pixman's fixed point); 1024x743 fills. sway 1.10 (Debian 13): the same, with a 23 pixel
    bar and a 25 pixel title bar."""

    kind = "sway"

    def __init__(self, desktop, size=OUTPUT, background=BACKGROUND, bar="bottom", config=""):
        super().__init__(desktop, size, background)
        if bar not in ("top", "bottom"):
            raise ValueError(f"sway's bar goes at the top or the bottom, not {bar}")
        self.panel, self.extra_config = bar, config

    def _config(self):
        return ("xwayland disable\n"
                "output * bg #%02x%02x%02x solid_color\n" % self.background +
                "output * resolution %dx%d\n" % self.size +
                "bar {\n    position %s\n}\n" % self.panel + self.extra_config + "\n")

    def _start(self):
        require("sway", "swaymsg", "swaybar")
        self.config = os.path.join(self.home, "config")
        with open(self.config, "w") as f:
            f.write(self._config())
        user = {}
        if os.geteuid() == 0:
            nobody = pwd.getpwnam("nobody")
            user = {"user": nobody.pw_uid, "group": nobody.pw_gid, "extra_groups": []}
            for folder in self.folders:
                for root, dirs, files in os.walk(folder):
                    for name in [root] + [os.path.join(root, n) for n in dirs + files]:
                        os.chown(name, nobody.pw_uid, nobody.pw_gid)
        self.ipc = os.path.join(self.runtime, "sway-ipc.sock")
        env = self.environment(WLR_BACKENDS="x11", WLR_RENDERER="pixman", WLR_X11_OUTPUTS="1",
                               SWAYSOCK=self.ipc)
        env.pop("WAYLAND_DISPLAY", None)
        with self.log() as log:
            proc = self.spawn(["sway", "--config", self.config], env=env, stdout=log,
                              stderr=subprocess.STDOUT, **user)
        self.pid = proc.pid

        def socket():
            if proc.poll() is not None:
                raise RuntimeError(f"sway ended with {proc.returncode}{self.log_tail()}")
            names = [n for n in os.listdir(self.runtime)
                     if n.startswith("wayland-") and not n.endswith(".lock")]
            return names[0] if names else None
        self.socket = os.path.join(self.runtime, wait_for("sway's Wayland socket", socket))
        wait_for("sway's IPC", lambda: os.path.exists(self.ipc))
        wait_for("sway's bar", lambda: self.work_area()[3] < self.size[1], timeout=15)

    def message(self, *args):
        """swaymsg's answer (JSON), e.g. message("-t", "get_tree") or message("reload")."""
        rc, out, err = self.run(["swaymsg", "--socket", self.ipc, "--raw", *args])
        if rc != 0 and not out:
            raise RuntimeError(f"swaymsg {' '.join(args)} failed: {err.decode().strip()}")
        return json.loads(out)

    def _nodes(self, node=None):
        node = node or self.message("-t", "get_tree")
        yield node
        for child in node.get("nodes", []) + node.get("floating_nodes", []):
            yield from self._nodes(child)

    def work_area(self):
        r = next(w for w in self.message("-t", "get_workspaces") if w["visible"])["rect"]
        return r["x"], r["y"], r["width"], r["height"]

    def toplevels(self):
        """sway states each window's container (its title bar and border included), the
        client's part, its title bar's height and its border's width."""
        found = []
        for n in self._nodes():
            if n["type"] not in ("con", "floating_con") or n.get("pid") is None:
                continue
            r, deco, win = n["rect"], n["deco_rect"], n["window_rect"]
            frame = (r["x"], r["y"] - deco["height"], r["width"], r["height"] + deco["height"])
            client = (r["x"] + win["x"], r["y"] + win["y"], win["width"], win["height"])
            border = n["current_border_width"] if n["border"] in ("normal", "pixel") else 0
            found.append(Toplevel(n["name"], n.get("app_id"), frame, client, deco["height"],
                                  border, None, n["focused"], frozenset()
                                  if deco["height"] else None))
        return found

    def unmaximize(self):
        raise Unsupported("sway tiles its windows: it has no maximized state for its user to "
                          "take away")

    def resize_output(self, width, height):
        """As its user would: swaymsg output * resolution WxH."""
        self.message("output", "*", "resolution", f"{width}x{height}")
        self._wait_for_output(width, height)

    def move_panel(self, edge):
        if edge is None:
            self.message("bar", "mode", "invisible")
            self._wait_for_panel(None, 0)
            return
        if edge not in ("top", "bottom"):
            raise Unsupported(f"sway's bar goes at the top or the bottom, not {edge}")
        thickness = self.size[1] - self.work_area()[3]
        self.panel = edge
        with open(self.config, "w") as f:
            f.write(self._config())
        self.message("reload")
        self._wait_for_panel(edge, thickness)


DESKTOPS = {"weston": Weston, "gnome": Gnome, "kde": Kde, "sway": Sway}


def main(argv):
    """python3 -m harness.wayland COMMAND...: runs COMMAND as a client of a nested weston and
    returns its exit status. It gets no X display; WESTON_X_DISPLAY names the X server that
    weston draws its output into, where a test reads what weston shows."""
    with Desktop(window_manager=False, dock=None) as desktop, Weston(desktop) as weston:
        return subprocess.run(argv, env=weston.client_env(WESTON_X_DISPLAY=desktop.name)).returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
