# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Where the windows lie: the display covers the work area to the device pixel on a scaled
desktop, from its first frame on, and stays there whatever the window manager or anyone else
does; the settings window keeps its layout on a scaled desktop."""

import time
import unittest

from Xlib import X, display as xdisplay

from harness import DISPLAY, DOCK_RGB, ROOT_RGB, SETTINGS, Dock, Farbo2, Farbo2TestCase, forms
from harness import wait_for

# Scaled desktops: dpi, screen size and the thickness of a dock at the bottom. Each work area is
# of odd height, which has no whole logical size at its scale; at 1.5 a height of 3n + 2 device
# pixels also loses its last row to a click position that is rounded.
SCALED = ((144, (1024, 768), 31), (192, (1920, 1080), 33))


class Maps:
    """Our own connection to the X server that sees every top-level window created, configured
    and mapped from now on, so that a window's geometry at the moment it is mapped is known."""

    def __init__(self, desktop):
        self.x = xdisplay.Display(desktop.name)
        self.x.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.x.sync()

    def close(self):
        self.x.close()

    def first_mapped_geometry(self, wid):
        """(x, y, width, height) of top-level window `wid` when it was first mapped."""
        self.x.sync()
        geometry = None
        while self.x.pending_events():
            e = self.x.next_event()
            if e.type in (X.CreateNotify, X.ConfigureNotify) and e.window.id == wid:
                geometry = (e.x, e.y, e.width, e.height)
            elif e.type == X.MapNotify and e.window.id == wid:
                return geometry
        return None


class ScaledDesktop(Farbo2TestCase):
    def start_scaled(self, dpi, size, dock):
        """farbo2 on a desktop at `dpi` with a dock of `dock` pixels at the bottom."""
        self.desktop_options = {"dpi": dpi, "size": size, "dock": None}
        self.new_desktop()
        self.dock = Dock(self.desktop, "bottom", dock) if dock else None
        self.program = Farbo2(self.desktop, self.person)
        return self.program.start()

    def caption_ink(self, settings):
        """Each caption's ink (its dark pixels), as (left, top, right, bottom) in the form's own
        pixels: what a person sees of the label and panel texts."""
        scale = self.desktop.scale
        snap = self.person.snapshot(*settings.client)
        ink = {}
        for control in forms.settings().controls.values():
            if not control.text:
                continue
            x, y, w, h = control.rect
            dark = [(px, py)
                    for py in range(int(y * scale), min(int((y + h) * scale), snap.height))
                    for px in range(int(x * scale), min(int((x + w) * scale), snap.width))
                    if sum(snap.pixel(px, py)) < 200]
            self.assertTrue(dark, f"{control.name} shows no text")
            xs, ys = [p[0] for p in dark], [p[1] for p in dark]
            ink[control.name] = tuple(v / scale for v in (min(xs), min(ys), max(xs), max(ys)))
        return ink

    def test_settings_window_keeps_its_layout(self):
        settings = self.start_scaled(96, (1024, 768), None)
        wait_for("the first paint", lambda: self.person.pixel(*settings.client[:2]) != ROOT_RGB)
        designed = self.caption_ink(settings)
        for dpi, size, dock in SCALED:
            with self.subTest(dpi=dpi):
                settings = self.start_scaled(dpi, size, dock)
                scale = self.desktop.scale
                self.assertEqual(settings.client[2:],
                                 tuple(round(v * scale) for v in forms.settings().size))
                wait_for("the first paint",
                         lambda: self.person.pixel(*settings.client[:2]) != ROOT_RGB)
                # The same captions in the same places as at 96 dpi, within hinting's pixel:
                # none clipped, none shrunk, none moved.
                for name, ink in self.caption_ink(settings).items():
                    for got, expected in zip(ink, designed[name]):
                        self.assertAlmostEqual(got, expected, delta=1.5, msg=f"{name}: {ink} "
                                               f"at {dpi} dpi, {designed[name]} at 96 dpi")
                self.assertIsNotNone(self.program.apply(), "the panel clicks")

    def test_display_covers_the_work_area_to_the_pixel(self):
        for dpi, size, dock in SCALED:
            with self.subTest(dpi=dpi):
                self.start_scaled(dpi, size, dock)
                maps = Maps(self.desktop)
                self.addCleanup(maps.close)
                work_area = self.dock.work_area
                display = self.program.apply()
                display = wait_for("the display on the work area",
                                   lambda: (w := self.shown(DISPLAY)) and w.client == work_area
                                   and w, timeout=5)
                self.assertEqual(display.frame, work_area, "no frame")
                # The window manager's frame around the display: its first frame on the screen.
                frame = self.desktop.x.create_resource_object("window", display.id)
                frame = frame.query_tree().parent
                self.assertEqual(maps.first_mapped_geometry(frame.id), work_area,
                                 "mapped where it belongs")
                colours = self.person.colours_in(*work_area)
                self.assertEqual(len(colours), 1, "one colour to the last line of the work area")
                self.assertNotIn(ROOT_RGB, colours)
                self.assertEqual(self.person.colours_in(*self.dock.geometry), {DOCK_RGB},
                                 "the dock stays uncovered")
                # Its last row and column of device pixels are the display's, the next row is
                # the dock's: a press let go there is no click.
                x, y, w, h = work_area
                self.person.drag((x + w // 2, y + h - 1), (x + w // 2, y + h))
                time.sleep(0.3)
                self.assertTrue(self.program.running(), "released on the dock")
                self.person.click(x + w - 1, y + h - 1)
                self.wait_for_exit()


class HeldInPlace(Farbo2TestCase):
    def display_geometry(self):
        return self.person.window(self.display.id).client

    def start_display(self):
        self.start_program()
        self.display = self.apply()
        self.work_area = self.desktop.dock.work_area
        wait_for("the display on the work area", lambda: self.display_geometry() == self.work_area)

    def test_window_manager_offers_no_move_and_no_resize(self):
        self.start_display()
        x, y, w, h = self.work_area
        start = (x + w // 2, y + h // 2)
        for button, what in (("1", "Alt+drag moves"), ("3", "Alt+right-drag resizes")):
            with self.subTest(what):
                # Step by step, as a hand does: openbox takes a drag from the first motion on.
                self.person.xdotool("mousemove", *map(str, start), "keydown", "alt", "sleep",
                                    "0.1", "mousedown", button, "sleep", "0.1")
                for dx in (20, 120, 240):
                    self.person.xdotool("mousemove", str(start[0] + dx), str(start[1] + dx),
                                        "sleep", "0.05")
                    self.assertEqual(self.display_geometry(), self.work_area, "while dragging")
                self.person.xdotool("mouseup", button, "keyup", "alt")
                time.sleep(0.3)
                self.assertEqual(self.display_geometry(), self.work_area, "after the drag")
        self.assertTrue(self.program.running(), "the drags are no click on the display")
        # What the window manager says it offers (openbox keeps minimising for every window).
        actions = {self.desktop.x.get_atom_name(a) for a in self.desktop.root_property(
            "_NET_WM_ALLOWED_ACTIONS", self.desktop.x.create_resource_object(
                "window", self.display.id))}
        self.assertFalse(actions & {"_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_RESIZE",
                                    "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                    "_NET_WM_ACTION_MAXIMIZE_VERT"}, actions)

    def test_display_takes_the_work_area_back(self):
        self.start_display()
        wid = str(self.display.id)
        # The display may take its place back before a look at its geometry sees it moved: the
        # move shows for sure in what the window manager tells the window (ConfigureNotify; a
        # move without a resize comes as a synthetic event in root coordinates).
        x = self.desktop.x
        x.create_resource_object("window", self.display.id).change_attributes(
            event_mask=X.StructureNotifyMask)
        x.sync()

        def told_elsewhere():
            x.sync()
            elsewhere = False
            while x.pending_events():
                e = x.next_event()
                if e.type == X.ConfigureNotify and e.window.id == self.display.id:
                    size_off = (e.width, e.height) != tuple(self.work_area[2:])
                    elsewhere |= size_off or (e.send_event and (e.x, e.y) != self.work_area[:2])
            return elsewhere

        for move in (("windowmove", wid, "100", "80"), ("windowsize", wid, "500", "300")):
            with self.subTest(move[0]):
                told_elsewhere()  # what came before the move
                self.person.xdotool(*move)
                wait_for(f"{move[0]} to take", lambda: told_elsewhere()
                         or self.display_geometry() != self.work_area, timeout=2)
                wait_for("the display back on the work area",
                         lambda: self.display_geometry() == self.work_area, timeout=5)

    def test_display_gives_in_to_a_window_manager_that_insists(self):
        # We play a window manager that puts the display somewhere else whenever it moves.
        self.start_display()
        window = self.desktop.x.create_resource_object("window", self.display.id)
        insisted = (10, 40, 300, 200)
        taken_back, was_there = 0, True
        deadline = time.monotonic() + 4
        while time.monotonic() < deadline:
            now = self.display_geometry()
            if now == self.work_area and not was_there:
                taken_back += 1
            was_there = now == self.work_area
            if now != insisted:
                window.configure(x=insisted[0], y=insisted[1], width=insisted[2],
                                 height=insisted[3])
                self.desktop.x.sync()
            time.sleep(0.02)
        self.assertGreaterEqual(taken_back, 1, "the display takes the work area back")
        self.assertLessEqual(taken_back, 3, "and gives in instead of fighting for ever")
        time.sleep(1)
        self.assertEqual(self.display_geometry(), insisted)


if __name__ == "__main__":
    unittest.main()
