#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Takes the README's pictures on a test desktop:
    tests/e2e/screenshots.py FARBO2 FARBO2_TRACE OUTDIR
writes OUTDIR/settings.png (the settings window in its frame) and OUTDIR/display.png (the whole
screen while the display runs, at half size)."""

import os
import sys
import unittest

os.environ["FARBO2"], os.environ["FARBO2_TRACE"] = sys.argv[1], sys.argv[2]

from desktop import ROOT_RGB, wait_for  # noqa: E402 (needs the environment above)
from program import BLACK, Farbo2TestCase, match_ticks, trace  # noqa: E402

OUT = os.path.abspath(sys.argv[3])


class Screenshots(Farbo2TestCase):
    def grab(self, name, *options):
        # 8-bit, no time stamps: the same picture gives the same file.
        rc, _, err = self.desktop.run(["import", "-window", "root", *options, "-depth", "8",
                                       "-strip", os.path.join(OUT, name)], timeout=30)
        self.assertEqual(rc, 0, err.decode())

    def runTest(self):
        settings = self.start_program()
        x, y = settings.client[:2]
        wait_for("the first paint", lambda: self.person.pixel(x + 60, y + 6) != ROOT_RGB)
        fx, fy, fw, fh = settings.frame
        self.grab("settings.png", "-crop", f"{fw}x{fh}+{fx}+{fy}", "+repage")

        self.apply()
        # Default steps at 10 ms: by tick 150 the screen has drifted into a mixed colour.
        cycle = trace([1, 2, 4, 3, 2, 5], 1000)
        self.watch_colours(lambda c: c[-1][1] != BLACK
                           and match_ticks([c[-1][1]], cycle)[0] >= 150)
        self.grab("display.png", "-resize", "50%")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    result = unittest.TextTestRunner().run(Screenshots())
    sys.exit(0 if result.wasSuccessful() else 1)
