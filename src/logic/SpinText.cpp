// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpinText.h"

#include <optional>

namespace spintext {
namespace {

// Turns a text into a 32-bit integer: parse() skips leading spaces, chooses hexadecimal or decimal
// by the prefix, and gives up with nullopt at the first character that does not fit. Both
// valueOf() overloads turn that nullopt into the caller's minimum.
int hexDigit(char32_t c)
{
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    return -1;
}

// Characters are compared as unsigned code units, so a byte above 127 never looks like a digit.
template<typename Char> char32_t at(std::basic_string_view<Char> s, std::size_t i)
{
    return static_cast<char32_t>(static_cast<std::make_unsigned_t<Char>>(s[i]));
}

template<typename Char> std::optional<std::int32_t> parse(std::basic_string_view<Char> text)
{
    std::size_t i = 0;
    while (i < text.size() && at(text, i) == ' ')
        ++i;
    if (i == text.size())
        return std::nullopt;

    // Zero can mean "no prefix", because a prefix always puts the first hex digit at index 1 or
    // later.
    std::size_t hexStart = 0;
    if (at(text, i) == '$' || at(text, i) == 'x' || at(text, i) == 'X')
        hexStart = i + 1;
    else if (i + 1 < text.size() && at(text, i) == '0'
        && (at(text, i + 1) == 'x' || at(text, i + 1) == 'X'))
        hexStart = i + 2;

    if (hexStart != 0) {
        if (hexStart == text.size())
            return std::nullopt;
        std::uint64_t bits = 0;
        for (std::size_t k = hexStart; k < text.size(); ++k) {
            const int d = hexDigit(at(text, k));
            if (d < 0)
                return std::nullopt;
            bits = bits * 16 + static_cast<std::uint64_t>(d);
            // Tested after every digit, so the 64-bit sum cannot wrap however long the text is;
            // leading zeros do no harm.
            if (bits > 0xFFFF'FFFFu)
                return std::nullopt;
        }
        // The bits are kept and the sign follows from them: "$FFFFFFFF" gives -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    }

    const bool negative = at(text, i) == '-';
    if (negative || at(text, i) == '+')
        ++i;
    // A sign with nothing after it is no number.
    if (i == text.size())
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char32_t c = at(text, i);
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + static_cast<std::int64_t>(c - '0');
        if (magnitude > 2'147'483'648) // one past INT32_MAX, reachable only with a minus sign
            return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    // 2147483648 passes the loop's limit: with a minus sign it becomes INT32_MIN, without one it
    // is refused here.
    if (value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

std::int32_t valueOf(std::u16string_view text, std::int32_t minValue) noexcept
{
    return parse(text).value_or(minValue);
}

std::int32_t valueOf(std::string_view text, std::int32_t minValue) noexcept
{
    return parse(text).value_or(minValue);
}

} // namespace spintext
