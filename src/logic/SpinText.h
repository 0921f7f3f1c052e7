// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

// The number that a spin field's text stands for. The whole text must be one integer: leading
// spaces (and no other blanks), then either decimal digits with an optional sign, within the
// signed 32-bit range, or a hexadecimal prefix ("$", "x", "0x", any case, no sign) and up to 32
// bits of hex digits, taken as the bit pattern. Any other text reads as the field's minimum. The
// value is not pulled into the field's bounds; that is the field's business, not the rule's.
namespace spintext {

std::int32_t valueOf(std::u16string_view text, std::int32_t minValue) noexcept;

// The same rule on bytes, each taken as one character (for tools and fuzzing).
std::int32_t valueOf(std::string_view text, std::int32_t minValue) noexcept;

} // namespace spintext
