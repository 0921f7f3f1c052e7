// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>

#include <cstdint>

// Colours as the form descriptions give them: a signed 32-bit value laid out as $00BBGGRR, or,
// with the top bit set, the number of a system colour, which is taken from the widget palette.
namespace vcl {

using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMedGray = 0xA4A0A0;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clWindowText = static_cast<TColor>(0x80000008u);

inline QColor toQColor(TColor c, const QPalette &palette = QPalette())
{
    if (c < 0) // a system colour: only the ones the forms use are known
        return palette.color(QPalette::WindowText);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

} // namespace vcl
