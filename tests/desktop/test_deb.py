#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Debian package: `cpack -G DEB` builds it with its control data and the files that
`cmake --install` installs (which desktop_install checks), lintian finds nothing to warn of, and
its change log is of this version; on a machine without Farbo 2, `apt-get install
./farbo2_*.deb` installs it (as root, or through sudo without a password: without either, that
part fails), the installed program runs on an X display through apply and end, and it is purged
again. The build is $FARBO2_BUILD.
"""

import functools
import glob
import gzip
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

from harness import Desktop, Farbo2, ids, install

APP_ID, BUILD_DIR, PROJECT_VERSION = ids.FARBO2_APP_ID, ids.FARBO2_BUILD, ids.FARBO2_VERSION
# The libraries the program links, whose packages dpkg-shlibdeps must find: the packages' names
# differ between releases (libqt6core6, libqt6core6t64), so they are read from this system.
LINKED = ["libc.so.6", "libstdc++.so.6", "libQt6Core.so.6", "libQt6Gui.so.6", "libQt6Widgets.so.6",
          "libQt6DBus.so.6", "libxcb.so.1", "libxcb-screensaver.so.0"]
# Declared by hand, for what no link shows.
DECLARED_DEPENDS = {"qt6-qpa-plugins", "fonts-liberation2"}
# Waits for the package lock, which a desktop's automatic updates may hold.
APT = ["env", "DEBIAN_FRONTEND=noninteractive", "apt-get", "-y", "-q",
       "-o", "DPkg::Lock::Timeout=120"]


def dpkg_deb(*args):
    return subprocess.run(["dpkg-deb", *args], capture_output=True, text=True,
                          check=True).stdout


@functools.cache
def multiarch():
    """This system's library folder name, e.g. x86_64-linux-gnu."""
    return subprocess.run(["dpkg-architecture", "-qDEB_HOST_MULTIARCH"], capture_output=True,
                          text=True, check=True).stdout.strip()


def owner(library):
    """The package that holds this system's copy of a shared library, e.g. libqt6core6t64."""
    found = subprocess.run(["dpkg-query", "-S", f"*/{multiarch()}/{library}"], capture_output=True,
                           text=True, check=True).stdout
    owners = {line.split(":")[0] for line in found.splitlines() if not line.startswith("diversion")}
    if len(owners) != 1:
        raise AssertionError(f"{library} belongs to {owners or 'no package'}")
    return owners.pop()


def as_root():
    """How to run a command as root here: directly, or through sudo without a password. None if
    neither works."""
    if os.geteuid() == 0:
        return []
    if shutil.which("sudo") and subprocess.run(["sudo", "-n", "true"], capture_output=True,
                                               stdin=subprocess.DEVNULL).returncode == 0:
        return ["sudo", "-n"]
    return None


def installed(package):
    result = subprocess.run(["dpkg-query", "-W", "-f=${Status}", package],
                            capture_output=True, text=True)
    return "install ok installed" in result.stdout


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.out = tempfile.mkdtemp(prefix="farbo2-deb-")
        os.chmod(cls.out, 0o755)  # apt reads local packages as its own user
        subprocess.run(["cpack", "-G", "DEB", "--config",
                        os.path.join(BUILD_DIR, "CPackConfig.cmake"), "-B", cls.out],
                       check=True, stdout=subprocess.DEVNULL)
        debs = glob.glob(os.path.join(cls.out, "farbo2_*.deb"))
        if len(debs) != 1:
            raise AssertionError(f"cpack made {debs}")
        cls.deb = debs[0]
        cls.root = os.path.join(cls.out, "root")
        dpkg_deb("--extract", cls.deb, cls.root)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.out)

    def test_control_data(self):
        arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True,
                              text=True, check=True).stdout.strip()
        self.assertEqual(os.path.basename(self.deb), f"farbo2_{PROJECT_VERSION}_{arch}.deb")
        fields = {name: dpkg_deb("-f", self.deb, name).strip()
                  for name in ("Package", "Version", "Architecture", "Depends", "Recommends",
                               "Homepage", "Description")}
        self.assertEqual(fields["Package"], "farbo2")
        self.assertEqual(fields["Version"], PROJECT_VERSION)
        self.assertEqual(fields["Architecture"], arch)
        self.assertIn("colour", fields["Description"])
        metainfo = ET.parse(os.path.join(self.root, f"usr/share/metainfo/{APP_ID}.metainfo.xml"))
        self.assertEqual(fields["Homepage"], metainfo.findtext("url[@type='homepage']"))
        depends = {alternative.split()[0] for alternative in fields["Depends"].split(", ")}
        expected = DECLARED_DEPENDS | {owner(library) for library in LINKED}
        self.assertLessEqual(expected, depends, fields["Depends"])
        self.assertEqual(fields["Recommends"], "qt6-wayland")

    def test_lintian(self):
        # Errors and warnings fail; the rest is printed for whoever reads the log.
        result = subprocess.run(["lintian", "--fail-on", "error,warning", "--display-info",
                                 self.deb], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        print(result.stdout, end="", file=sys.stderr)
        # Built as Debian builds its packages: none of the hardening tags, which are only
        # informational and so pass the line above.
        hardening = [line for line in result.stdout.splitlines() if ": hardening-" in line]
        self.assertEqual(hardening, [], "the binary is not hardened as a Debian package is")

    def test_changelog_has_this_version(self):
        with gzip.open(os.path.join(self.root, "usr/share/doc/farbo2/changelog.gz"), "rt") as f:
            latest = f.readline()
        self.assertTrue(latest.startswith(f"farbo2 ({PROJECT_VERSION}) "), latest)

    def test_files(self):
        listing = dpkg_deb("--contents", self.deb).splitlines()
        files = {line.split()[-1] for line in listing if line.startswith("-")}
        root = install.staged_install()
        self.addCleanup(shutil.rmtree, root)
        self.assertEqual(files, {"./" + f for f in install.files(root)})
        owners = {line.split()[1] for line in listing}
        self.assertEqual(owners, {"root/root"})
        binary = next(line for line in listing if line.endswith("./usr/bin/farbo2"))
        self.assertTrue(binary.startswith("-rwxr-xr-x"), binary)

    def test_install_run_remove(self):
        root = as_root()
        if root is None:
            self.fail("installs the package, so needs root or sudo without a password (sudo -n)")
        if installed("farbo2") or os.path.exists("/usr/bin/farbo2"):
            self.fail("Farbo 2 is installed on this machine already, and this installs and purges "
                      "it: remove it first (apt-get remove farbo2)")
        purge = [*root, *APT, "purge", "farbo2"]
        # What it depends on is there after scripts/setup, so nothing is downloaded.
        subprocess.run([*root, *APT, "install", self.deb], check=True, stdout=subprocess.DEVNULL)
        self.addCleanup(lambda: installed("farbo2")
                        and subprocess.run(purge, stdout=subprocess.DEVNULL))
        self.assertTrue(installed("farbo2"))
        for path in ("/usr/bin/farbo2", f"/usr/share/applications/{APP_ID}.desktop"):
            self.assertTrue(os.path.isfile(path), path)

        with Desktop(dock=None) as desktop, tempfile.TemporaryDirectory() as nowhere, \
                Farbo2(desktop, path="/usr/bin/farbo2",
                       DBUS_SESSION_BUS_ADDRESS=f"unix:path={nowhere}/no-bus") as program:
            self.assertEqual(program.apply_and_end(), 0, program.output())
            self.assertEqual(program.output(), "")

        subprocess.run(purge, check=True, stdout=subprocess.DEVNULL)
        self.assertFalse(installed("farbo2"))
        self.assertFalse(os.path.exists("/usr/bin/farbo2"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
