# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What desktops and people do to the program: the X server dies under it, the work area moves
while it ticks at full speed, a mebibyte is pasted into a field, bad text in several fields.
The screen changing its size is in test_resize.py, on another X server."""

import signal
import time
import unittest

from harness import DISPLAY, SETTINGS, Farbo2TestCase, wait_for

MIB = 1 << 20


class Faults(Farbo2TestCase):
    def test_x_server_dies(self):
        # Whatever the program was doing: it ends by itself at once, with an error status of its
        # own (not a signal: no abort, no crash, so no core dump) and one line on stderr.
        cases = [("settings window shown", False, signal.SIGKILL),
                 ("display at 1 ms", True, signal.SIGKILL),
                 ("display at 1 ms, server ends in order", True, signal.SIGTERM)]
        for name, applied, sig in cases:
            with self.subTest(name):
                self.start_program()
                if applied:
                    self.set_interval("1")
                    self.apply()
                    self.fast_ticks([1, 2, 4, 3, 2, 5], seconds=0.5)
                self.desktop.kill_server(sig)
                died = time.monotonic()
                while self.program.running() and time.monotonic() - died < 5:
                    time.sleep(0.01)
                ended_after = time.monotonic() - died
                self.assertIsNotNone(self.program.returncode, "farbo2 hangs without its server")
                stderr = self.program.output()
                self.assertGreater(self.program.returncode, 0,
                                   f"ended by signal {-self.program.returncode}: {stderr}")
                self.assertLess(ended_after, 1.0, "took longer than a second to notice")
                self.assertEqual(len(stderr.splitlines()), 1, stderr)
                self.assertTrue(stderr.endswith("\n"), stderr)

    def test_work_area_moves_while_ticking_at_1_ms(self):
        self.start_program()
        self.set_interval("1")
        self.apply()
        dock = self.desktop.dock
        # One move after the other, each as soon as the window manager has taken the last.
        for edge, size in (("bottom", 48), ("left", 64), ("right", 20), ("top", 100),
                           ("left", 1), ("bottom", 300)):
            dock.place(edge, size)
        wait_for("the display to fit the last work area",
                 lambda: (w := self.shown(DISPLAY)) and w.client == dock.work_area)
        self.assertEqual(len(self.person.colours_in(*dock.work_area)), 1,
                         "one colour over the whole work area")
        self.fast_ticks([1, 2, 4, 3, 2, 5])

    def test_one_mebibyte_paste(self):
        # Into the first field (the focus starts there), then the interval field: both read as
        # their minimum, so red never moves and the display ticks every millisecond.
        self.start_program()
        huge = "9" * MIB
        for index in (0, 6):
            if index:
                self.person.key(*["Tab"] * 6)
            started = time.monotonic()
            self.person.paste(huge)
            copied = self.person.copy_field()
            took = time.monotonic() - started
            self.assertEqual(len(copied), MIB, "the field must hold the whole paste")
            self.assertEqual(set(copied), {"9"})
            print(f"\n1 MiB paste into SpinEdit{index + 1} and copy back: {took:.1f} s",
                  flush=True)
        self.apply()
        self.assertIsNone(self.shown(SETTINGS))
        ticks = self.fast_ticks([0, 2, 4, 3, 2, 5])
        self.assertGreater(ticks[-1], 0)

    def test_bad_text_in_the_fields(self):
        # A person's mix, each field left by Tab, so a value out of bounds comes back in them,
        # while text that holds no integer stays and reads as 0.
        self.start_program()
        p = self.person
        p.type("1,5")  # red up: the comma is refused, and 15 is pulled to 5 by Tab
        p.key("Tab")
        p.paste("1e3")  # red down: no integer, 0
        p.key("Tab")
        p.paste("\u0663")  # green up: an Arabic-Indic three is no digit here, 0
        p.key("Tab", "Tab")  # green down: untouched, 3, but never read
        p.paste(" +3")  # blue up: a blank, a sign, 3
        p.key("Tab")
        p.paste("$4")  # blue down: hex 4
        p.key("Tab")
        p.paste("$1")  # the interval: 1 ms
        expected = ["5", "1e3", "\u0663", "3", " +3", "$4", "$1"]
        self.assertEqual(p.copy_field(), expected[6])
        for index in (0, 1, 2, 4, 5, 6):  # the empty one copies nothing
            self.click_field(index)
            self.assertEqual(p.copy_field(), expected[index], f"SpinEdit{index + 1}")
        self.apply()
        # Red climbs by 5 to 255 and stays there; green stays at 0; blue goes on up and down.
        self.fast_ticks([5, 0, 0, 3, 3, 4])


if __name__ == "__main__":
    unittest.main()
