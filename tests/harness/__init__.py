# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Throw-away desktops for the end-to-end tests (tests/e2e), the desktop checks (tests/desktop)
and the benchmark (bench/run), run by Debian's /usr/bin/python3 with python3-xlib. CTest puts
tests/ on PYTHONPATH and hands over the build's ids (see ids).

A desktop, a person and the program, all ended with the test, also when it fails:

    from harness import Desktop, Farbo2, Person, wait_for

    class Example(unittest.TestCase):
        def test_apply(self):
            desktop = Desktop()                   # Xvfb 1024x768x24, 96 dpi, openbox, dock on top
            self.addCleanup(desktop.stop)         # before start(): a failed start is cleaned too
            desktop.start()
            farbo2 = Farbo2(desktop)              # $FARBO2, ended with the desktop
            settings = farbo2.start()             # shown, with the keyboard focus
            display = farbo2.apply()              # clicks "übernehmen"
            colour = farbo2.person.pixel(*farbo2.display_point())

Or derive from Farbo2TestCase, whose start_program() does the above per call (desktop_options
choose the desktop). Everything that starts processes is a Processes: start()/stop(), or a
context manager; each process runs in a process group of its own and stop() ends whole groups.

Modules:
    processes  Processes, wait_for, end_group; /proc figures (status_kib, cpu_seconds)
    desktop    Desktop (Xvfb or Xvnc at any size, depth and dpi, openbox, dock; resize,
               monitors, screen saver, colours at depth 16), Dock
    person     Person (keys, pointer, clipboard, pixels, screenshots, windows), Window, Snapshot
    program    Program (any program), Farbo2 (its windows and panel), Farbo2TestCase, and the
               oracle: trace, match_ticks, Cycle
    forms      the forms' titles, geometry and colours from forms/*.ui
    session    SessionBus, ScreenSaverStandIn, PrivateBus (a desktop's own session or system bus)
    wayland    Wayland desktops nested in a Desktop: Weston, Gnome, Kde, Sway; what each states
               of its work area and windows (Toplevel), its user's moves (Unsupported where
               the desktop has none)
    install    staged_install(): the build installed into a directory; files()
    ids        FARBO2, FARBO2_TRACE, FARBO2_APP_ID, FARBO2_BUILD, FARBO2_VERSION from CTest
"""

from . import forms, ids, install
from .desktop import DOCK_RGB, ROOT_RGB, SAVER_OFF, SAVER_ON, Desktop, Dock
from .person import ICONIC, Person, Snapshot, Window
from .processes import Processes, cpu_seconds, end_group, end_marked, marked, status_kib, wait_for
from .program import (BLACK, DISPLAY, MED_GRAY, SETTINGS, Cycle, Farbo2, Farbo2TestCase,
                      Program, match_ticks, trace)
from .session import PrivateBus, ScreenSaverStandIn, SessionBus
from .wayland import BACKGROUND, DESKTOPS, Gnome, Kde, Sway, Toplevel, Unsupported, Weston

__all__ = ["forms", "ids", "install",
           "DOCK_RGB", "ROOT_RGB", "SAVER_OFF", "SAVER_ON", "Desktop", "Dock",
           "ICONIC", "Person", "Snapshot", "Window",
           "Processes", "cpu_seconds", "end_group", "end_marked", "marked", "status_kib",
           "wait_for",
           "BLACK", "DISPLAY", "MED_GRAY", "SETTINGS", "Cycle", "Farbo2", "Farbo2TestCase",
           "Program", "match_ticks", "trace",
           "PrivateBus", "ScreenSaverStandIn", "SessionBus",
           "BACKGROUND", "DESKTOPS", "Gnome", "Kde", "Sway", "Toplevel", "Unsupported", "Weston"]
