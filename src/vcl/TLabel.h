// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace vcl {
using TLabel = QLabel; // a label needs nothing beyond QLabel: text, font, colour, no focus
} // namespace vcl
