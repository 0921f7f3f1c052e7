#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A staged install (`cmake --install` of $FARBO2_BUILD with DESTDIR) holds exactly the files a
desktop needs, the desktop entry, the AppStream metadata, the manual and the scalable icon pass
their validators, and they agree with each other and with the installed program and icons.
"""

import configparser
import gzip
import os
import shutil
import struct
import subprocess
import unittest
import xml.etree.ElementTree as ET

from harness import ids, install

APP_ID, PROJECT_VERSION = ids.FARBO2_APP_ID, ids.FARBO2_VERSION
# What a desktop needs, named by the desktop-file id; desktop_deb checks that the package holds
# what the install holds.
EXPECTED = {
    "usr/bin/farbo2",
    f"usr/share/applications/{APP_ID}.desktop",
    f"usr/share/metainfo/{APP_ID}.metainfo.xml",
    "usr/share/man/man1/farbo2.1.gz",
    f"usr/share/icons/hicolor/32x32/apps/{APP_ID}.png",
    f"usr/share/icons/hicolor/48x48/apps/{APP_ID}.png",
    f"usr/share/icons/hicolor/128x128/apps/{APP_ID}.png",
    f"usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg",
    "usr/share/doc/farbo2/copyright",
    "usr/share/doc/farbo2/changelog.gz",
}


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n" or header[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", header[16:24])


def premultiplied_pixels(png):
    """The pixels of a PNG (a path, or its bytes) as premultiplied RGBA tuples, row by row."""
    source, data = (png, None) if isinstance(png, str) else ("png:-", png)
    raw = subprocess.run(["convert", source, "-depth", "8", "rgba:-"], input=data,
                         capture_output=True, check=True).stdout
    return [tuple(c * raw[i + 3] // 255 for c in raw[i:i + 3]) + (raw[i + 3],)
            for i in range(0, len(raw), 4)]


class StagedInstall(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = install.staged_install()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root)

    def path(self, relative):
        return os.path.join(self.root, relative)

    def run_checker(self, *args):
        result = subprocess.run(args, capture_output=True, text=True)
        return result.returncode, (result.stdout + result.stderr).strip()

    def test_every_file_and_nothing_else(self):
        self.assertEqual(install.files(self.root), EXPECTED)
        self.assertTrue(os.access(self.path("usr/bin/farbo2"), os.X_OK))

    def test_icons(self):
        for size in (32, 48, 128):
            with self.subTest(size=size):
                icon = self.path(f"usr/share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png")
                self.assertEqual(png_size(icon), (size, size))

    def test_scalable_icon(self):
        # Well-formed, and the 32 x 32 picture when drawn at that size: inside each area of one
        # colour exactly that colour, and on an edge at least half the picture's colour.
        svg = self.path(f"usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg")
        self.assertEqual(self.run_checker("xmllint", "--noout", svg), (0, ""))
        drawn = premultiplied_pixels(subprocess.run(
            ["rsvg-convert", "--width=32", "--height=32", svg],
            capture_output=True, check=True).stdout)
        picture = premultiplied_pixels(
            self.path(f"usr/share/icons/hicolor/32x32/apps/{APP_ID}.png"))
        self.assertEqual(len(drawn), len(picture))
        for y in range(32):
            for x in range(32):
                around = {picture[min(31, max(0, y + dy)) * 32 + min(31, max(0, x + dx))]
                          for dx in (-1, 0, 1) for dy in (-1, 0, 1)}
                tolerance = 8 if len(around) == 1 else 128
                difference = max(abs(a - b) for a, b in zip(drawn[y * 32 + x],
                                                             picture[y * 32 + x]))
                self.assertLessEqual(difference, tolerance, f"pixel {x},{y}")

    def test_desktop_entry(self):
        desktop = self.path(f"usr/share/applications/{APP_ID}.desktop")
        code, output = self.run_checker("desktop-file-validate", desktop)
        self.assertEqual((code, output), (0, ""))
        entry = configparser.ConfigParser(interpolation=None, comment_prefixes=("#",))
        entry.optionxform = str
        entry.read(desktop, encoding="utf-8")
        section = entry["Desktop Entry"]
        self.assertEqual(section["Exec"], "farbo2")  # found on PATH as usr/bin/farbo2
        self.assertEqual(section["Icon"], APP_ID)
        self.assertIn("light", section["Comment"].lower() + section["GenericName"].lower())

    def test_metainfo(self):
        metainfo = self.path(f"usr/share/metainfo/{APP_ID}.metainfo.xml")
        code, output = self.run_checker("appstreamcli", "validate", "--no-net", metainfo)
        self.assertEqual(code, 0, output)
        component = ET.parse(metainfo).getroot()
        self.assertEqual(component.findtext("id"), APP_ID)
        self.assertEqual(component.findtext("launchable"), f"{APP_ID}.desktop")
        self.assertEqual(component.findtext("provides/binary"), "farbo2")
        self.assertEqual(component.find("releases/release").get("version"), PROJECT_VERSION)

    def test_manual(self):
        manual = self.path("usr/share/man/man1/farbo2.1.gz")
        with gzip.open(manual, "rt", encoding="utf-8") as f:
            source = f.read()
        result = subprocess.run(["groff", "-man", "-ww", "-z"], input=source,
                                capture_output=True, text=True)
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))
        result = subprocess.run(["man", "--warnings", "-l", manual], capture_output=True,
                                text=True, env=dict(os.environ, MANWIDTH="80"))
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        text = result.stdout
        for heading in ("PHOTOSENSITIVITY WARNING", "EXIT STATUS", "Einstellungen",
                        "übernehmen", "Vorw", "Rückw", "Timer:"):
            with self.subTest(heading=heading):
                self.assertIn(heading, text)


if __name__ == "__main__":
    unittest.main(verbosity=2)
