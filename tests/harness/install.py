# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The build installed into a directory of its own, as a package would install it.

    root = staged_install()          # cmake --install $FARBO2_BUILD --prefix /usr, DESTDIR=root
    files(root)                      # {"usr/bin/farbo2", ...}
"""

import os
import subprocess
import tempfile

from . import ids


def staged_install(prefix="/usr"):
    """A new temporary directory holding `cmake --install` of the build under `prefix`; the
    caller removes it."""
    root = tempfile.mkdtemp(prefix="farbo2-install-")
    subprocess.run(["cmake", "--install", ids.FARBO2_BUILD, "--prefix", prefix],
                   env=dict(os.environ, DESTDIR=root), check=True, stdout=subprocess.DEVNULL)
    return root


def files(root):
    """Every file below `root`, as paths relative to it."""
    found = set()
    for directory, _, names in os.walk(root):
        found |= {os.path.relpath(os.path.join(directory, n), root) for n in names}
    return found
