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

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from harness import BLACK, ROOT_RGB, Farbo2TestCase, match_ticks, trace, wait_for  # noqa: E402

OUT = os.path.abspath(sys.argv[3])


class Screenshots(Farbo2TestCase):
    def grab(self, name, *options):
        self.person.screenshot(os.path.join(OUT, name), *options)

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
    os.environ["FARBO2"], os.environ["FARBO2_TRACE"] = sys.argv[1], sys.argv[2]
    os.makedirs(OUT, exist_ok=True)
    result = unittest.TextTestRunner().run(Screenshots())
    sys.exit(0 if result.wasSuccessful() else 1)
