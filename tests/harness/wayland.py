# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Weston nested in an X desktop (its x11 back end): clicks on its X window become Wayland
input, and its output can be read from the X root.

    with Desktop(window_manager=False, dock=None) as desktop, Weston(desktop) as weston:
        Program([ids.FARBO2], weston.client_env()) ...
        Person(desktop).snapshot(0, 0, *weston.size)
"""

import os
import shutil
import subprocess
import sys
import tempfile

from .desktop import Desktop, require
from .person import Person
from .processes import Processes, wait_for


class Weston(Processes):
    """Weston on `desktop`, no panel, a plain `background`; `size` is its output's."""

    BACKGROUND = (0x30, 0x50, 0x70)

    def __init__(self, desktop, size=(800, 600), background=BACKGROUND):
        super().__init__()
        self.desktop, self.size, self.background = desktop, size, background
        self.runtime = None

    def start(self):
        require("weston")
        self.runtime = tempfile.mkdtemp(prefix="farbo2-weston-")  # mode 0700, as Wayland wants
        config = os.path.join(self.runtime, "weston.ini")
        with open(config, "w") as f:
            f.write("[core]\nidle-time=0\n"
                    "[shell]\nbackground-color=0xff%02x%02x%02x\npanel-position=none\n"
                    "locking=false\n"
                    "[input-method]\npath=\n" % self.background)
        self.log = os.path.join(self.runtime, "weston.log")
        self.socket = "farbo2-wayland"
        # The pointer outside weston's window at first: weston's x11 back end gives clients the
        # pointer once it has seen it enter the window, and a pointer already inside when the
        # window appears, where the X server starts it, often never reached them.
        if self.size[0] >= self.desktop.width and self.size[1] >= self.desktop.height:
            raise ValueError("weston's output must leave room on the X screen for the pointer")
        person = Person(self.desktop)
        person.move(self.desktop.width - 1, self.desktop.height - 1)
        with open(self.log, "w") as log:
            self.spawn(["weston", f"--config={config}", "--backend=x11-backend.so",
                        f"--width={self.size[0]}", f"--height={self.size[1]}", "--use-pixman",
                        f"--socket={self.socket}"],
                       env=self.desktop.environment(XDG_RUNTIME_DIR=self.runtime), stdout=log,
                       stderr=subprocess.STDOUT)
        wait_for("weston's socket",
                 lambda: os.path.exists(os.path.join(self.runtime, self.socket)))
        wait_for("weston's background", lambda: person.pixel(
            self.size[0] // 2, self.size[1] // 2) == self.background)
        return self

    def stop(self):
        super().stop()
        if self.runtime:
            shutil.rmtree(self.runtime, ignore_errors=True)

    def client_env(self, **extra):
        """For a Wayland client that cannot fall back to X11: no DISPLAY."""
        env = self.desktop.environment(XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=self.socket,
                                       QT_QPA_PLATFORM="wayland")
        env.pop("DISPLAY", None)
        env.update(extra)
        return env


def main(argv):
    """python3 -m harness.wayland COMMAND...: runs COMMAND as a client of a nested weston and
    returns its exit status. It gets no X display; WESTON_X_DISPLAY names the X server that
    weston draws its output into, where a test reads what weston shows."""
    with Desktop(window_manager=False, dock=None) as desktop, Weston(desktop) as weston:
        return subprocess.run(argv, env=weston.client_env(WESTON_X_DISPLAY=desktop.name)).returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
