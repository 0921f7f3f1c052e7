// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb_ewmh.h>

namespace platform::xcb {

// The desktop's (EWMH) atoms on Qt's X connection, interned once per application object; null
// where the program does not run on X11.
const xcb_ewmh_connection_t *ewmh();

} // namespace platform::xcb
