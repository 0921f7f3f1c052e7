// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer target for the spin-field text rule. The input's first 4 bytes are the field's
// minimum (little-endian), the rest is the text. Every input is checked against a model written
// for this test alone: a table-driven state machine over character classes, which shares no code
// with SpinText.cpp. The same text goes through both overloads, byte by byte, and once more as
// UTF-16 code units (pairs of bytes), where a unit above 0xFF must never pass for its low byte.

#include "SpinText.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

enum Class : std::uint8_t { Space, Plus, Minus, Dollar, LetterX, Zero, Digit, HexLetter, Other };
constexpr int classCount = Other + 1;

enum State : std::uint8_t {
    Lead, // leading spaces
    Sign, // after '+' or '-'
    LoneZero, // a '0' first: decimal zero, or the start of "0x"
    HexPrefix, // after "$", "x" or "0x"
    Dec,
    Hex,
    Reject,
};
constexpr int stateCount = Reject + 1;

// next[state][class], one row per state, one column per class.
constexpr State L = Lead, S = Sign, Z = LoneZero, P = HexPrefix, D = Dec, H = Hex, R = Reject;
// clang-format off
constexpr State next[stateCount][classCount] = {
    //               Space Plus Minus Dollar LetterX Zero Digit HexLetter Other
    /* Lead */      { L,    S,   S,    P,     P,      Z,   D,    R,        R },
    /* Sign */      { R,    R,   R,    R,     R,      D,   D,    R,        R },
    /* LoneZero */  { R,    R,   R,    R,     P,      D,   D,    R,        R },
    /* HexPrefix */ { R,    R,   R,    R,     R,      H,   H,    H,        R },
    /* Dec */       { R,    R,   R,    R,     R,      D,   D,    R,        R },
    /* Hex */       { R,    R,   R,    R,     R,      H,   H,    H,        R },
    /* Reject */    { R,    R,   R,    R,     R,      R,   R,    R,        R },
};
// clang-format on
constexpr bool accepting[stateCount] = { false, false, true, false, true, true, false };

struct Unit
{
    Class cls = Other;
    std::uint8_t digit = 0; // its value as a hex digit (and as a decimal one where it is one)
};

constexpr std::array<Unit, 128> asciiTable = [] {
    std::array<Unit, 128> t {};
    t[' '] = { Space, 0 };
    t['+'] = { Plus, 0 };
    t['-'] = { Minus, 0 };
    t['$'] = { Dollar, 0 };
    t['x'] = t['X'] = { LetterX, 0 };
    t['0'] = { Zero, 0 };
    for (int d = 1; d <= 9; ++d)
        t[static_cast<std::size_t>('0' + d)] = { Digit, static_cast<std::uint8_t>(d) };
    for (int d = 0; d < 6; ++d) {
        t[static_cast<std::size_t>('a' + d)] = { HexLetter, static_cast<std::uint8_t>(10 + d) };
        t[static_cast<std::size_t>('A' + d)] = { HexLetter, static_cast<std::uint8_t>(10 + d) };
    }
    return t;
}();

Unit classify(std::uint32_t codeUnit)
{
    return codeUnit < asciiTable.size() ? asciiTable[codeUnit] : Unit {};
}

// The model. The magnitude saturates just past what any accepted text can hold, so it never
// overflows however many digits come.
template<typename Units> std::int32_t model(const Units &units, std::int32_t minValue)
{
    constexpr std::uint64_t cap = 0x1'0000'0000; // 2^32: beyond every accepted value
    State state = Lead;
    bool negative = false;
    std::uint64_t magnitude = 0;
    for (const std::uint32_t u : units) {
        const Unit unit = classify(u);
        const State to = next[state][unit.cls];
        if (state == Lead && unit.cls == Minus)
            negative = true;
        const std::uint64_t base = to == Hex ? 16 : 10;
        if ((to == Dec || to == Hex || to == LoneZero) && magnitude < cap)
            magnitude = magnitude * base + unit.digit;
        state = to;
        if (state == Reject)
            break;
    }
    if (!accepting[state])
        return minValue;
    if (state == Hex)
        return magnitude < cap ? static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude))
                               : minValue;
    if (negative)
        return magnitude <= 0x8000'0000
            ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
            : minValue;
    return magnitude <= 0x7FFF'FFFF ? static_cast<std::int32_t>(magnitude) : minValue;
}

struct Bytes
{
    std::string_view s;
    struct It
    {
        const char *p;
        std::uint32_t operator*() const { return static_cast<unsigned char>(*p); }
        It &operator++()
        {
            ++p;
            return *this;
        }
        bool operator!=(const It &o) const { return p != o.p; }
    };
    It begin() const { return { s.data() }; }
    It end() const { return { s.data() + s.size() }; }
};

struct Units16
{
    std::u16string_view s;
    auto begin() const { return s.begin(); }
    auto end() const { return s.end(); }
};

[[noreturn]] void mismatch(const char *what, std::string_view text, std::int32_t minValue,
    std::int32_t got, std::int32_t want)
{
    std::fprintf(stderr, "%s: text of %zu units, minimum %d: rule gives %d, model %d\n", what,
        text.size(), minValue, got, want);
    std::abort();
}

// The model must hold for the cases that pin the rule down, or agreeing with it proves nothing.
void checkModel()
{
    struct Case
    {
        std::string_view text;
        std::int32_t expected;
    };
    constexpr std::int32_t min = -77;
    const Case cases[] = {
        { "0", 0 },
        { "-0", 0 },
        { "+7", 7 },
        { "  -12", -12 },
        { "0009", 9 },
        { "2147483647", 2147483647 },
        { "2147483648", min },
        { "-2147483648", INT32_MIN },
        { "-2147483649", min },
        { "99999999999999999999999", min },
        { "$1F", 31 },
        { "x10", 16 },
        { "0XaB", 171 },
        { " $FFFFFFFF", -1 },
        { "$000000001", 1 },
        { "$100000000", min },
        { "0x", min },
        { "00x1", min },
        { "-$1", min },
        { "$-1", min },
        { "", min },
        { "   ", min },
        { "+", min },
        { "1 ", min },
        { "\t1", min },
        { "1.5", min },
        { "1e3", min },
        { "abc", min },
        { std::string_view("3\0", 2), min },
    };
    for (const Case &c : cases) {
        const std::int32_t got = model(Bytes { c.text }, min);
        if (got != c.expected) {
            std::fprintf(stderr, "the model is wrong for \"%.*s\": %d, not %d\n",
                static_cast<int>(c.text.size()), c.text.data(), got, c.expected);
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    checkModel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 4)
        return 0;
    std::int32_t minValue = 0;
    std::memcpy(&minValue, data, 4);
    const std::string_view text(reinterpret_cast<const char *>(data) + 4, size - 4);

    const std::int32_t want = model(Bytes { text }, minValue);
    const std::int32_t got = spintext::valueOf(text, minValue);
    if (got != want)
        mismatch("bytes", text, minValue, got, want);

    const std::u16string widened(text.begin(), text.end());
    const std::int32_t gotWide = spintext::valueOf(std::u16string_view(widened), minValue);
    if (gotWide != want)
        mismatch("bytes widened to UTF-16", text, minValue, gotWide, want);

    // The same bytes as UTF-16 code units, low byte first.
    std::u16string units(text.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(text[2 * i])
            | static_cast<unsigned char>(text[2 * i + 1]) << 8);
    const std::int32_t want16 = model(Units16 { units }, minValue);
    const std::int32_t got16 = spintext::valueOf(std::u16string_view(units), minValue);
    if (got16 != want16)
        mismatch("UTF-16 code units", text, minValue, got16, want16);
    return 0;
}
