# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the build knows and the tests need, handed over by CTest's environment (ENVIRONMENT in
tests/CMakeLists.txt and tests/desktop/CMakeLists.txt), so that nothing here is a copy:

    FARBO2          the program under test
    FARBO2_TRACE    the tool that prints the colour cycle tick by tick
    FARBO2_APP_ID   the desktop-file id that names the menu entry, the icon and the metadata
    FARBO2_BUILD    the build directory (for `cmake --install` and cpack)
    FARBO2_VERSION  the project's version
    FARBO2_SANDBOX  a library that, preloaded, makes the host stricter as its environment says:
                    memfd_create denied, compositor globals hidden (tests/sandbox.c)

Each is read when it is first used (`ids.FARBO2`), so a script that needs only some of them runs
without the others; a missing one fails with the name of what to set.
"""

import os

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

_NAMES = ("FARBO2", "FARBO2_TRACE", "FARBO2_APP_ID", "FARBO2_BUILD", "FARBO2_VERSION",
          "FARBO2_SANDBOX")


def __getattr__(name):
    if name not in _NAMES:
        raise AttributeError(name)
    value = os.environ.get(name)
    if not value:
        raise RuntimeError(f"{name} is not set: run this through ctest, which sets it from the "
                           f"build, or set it by hand")
    return value
