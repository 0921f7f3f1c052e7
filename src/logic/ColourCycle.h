// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

// The colour cycle: three channel levels that each climb by a rising step until they pass 250,
// then fall by a falling step until they drop below 5, and so on for ever. After every change a
// level is merged into a colour value laid out as $00BBGGRR. The cycle knows nothing of windows
// or timers: whoever runs a tick hands it the step values, read at the moment they are needed,
// and takes each new level where the colour lives.
namespace cycle {

// A colour value as the form library keeps it: a signed 32-bit integer, red in the low byte.
using TColor = std::int32_t;

// The six step fields, in the order of the settings window's SpinEdit1 to SpinEdit6.
enum class StepField { RotVorw, RotRueckw, GruenVorw, GruenRueckw, BlauVorw, BlauRueckw };

enum class Channel { Rot, Gruen, Blau };

// The channel setters' arithmetic: quotient and remainder by 256 and 65536, truncated toward
// zero. For the colours that occur (0 to $FFFFFF) each replaces exactly one byte.
constexpr TColor rot(TColor old, std::uint8_t v) noexcept
{
    return (old / 256) * 256 + v;
}

constexpr TColor gruen(TColor old, std::uint8_t v) noexcept
{
    return (old % 256) + v * 256 + (old / 65536) * 65536;
}

constexpr TColor blau(TColor old, std::uint8_t v) noexcept
{
    return (old % 65536) + v * 65536;
}

// The cycle's state: a level and a "falling" flag per channel, all zero at the start.
struct State
{
    std::uint8_t rotWert = 0;
    std::uint8_t gruenWert = 0;
    std::uint8_t blauWert = 0;
    bool rotRueckw = false;
    bool gruenRueckw = false;
    bool blauRueckw = false;
};

// One tick, red, green and blue in turn: read the step for the channel's current direction with
// readStep(StepField), move the level by its low 8 bits (wrapping modulo 256), hand the new level
// to setLevel(Channel, level), and only then test the thresholds, so the level that crosses one is
// the level shown. Only the field for the current direction is read.
template<typename ReadStep, typename SetLevel>
void tick(State &s, ReadStep &&readStep, SetLevel &&setLevel)
{
    struct Lane
    {
        std::uint8_t &level;
        bool &falling;
        StepField up;
        StepField down;
        Channel channel;
    };
    const std::array<Lane, 3> lanes { {
        { s.rotWert, s.rotRueckw, StepField::RotVorw, StepField::RotRueckw, Channel::Rot },
        { s.gruenWert, s.gruenRueckw, StepField::GruenVorw, StepField::GruenRueckw,
            Channel::Gruen },
        { s.blauWert, s.blauRueckw, StepField::BlauVorw, StepField::BlauRueckw, Channel::Blau },
    } };
    for (const Lane &lane : lanes) {
        const auto step = static_cast<std::uint8_t>(readStep(lane.falling ? lane.down : lane.up));
        lane.level
            = static_cast<std::uint8_t>(lane.falling ? lane.level - step : lane.level + step);
        setLevel(lane.channel, lane.level);
        if (lane.level > 250)
            lane.falling = true;
        if (lane.level < 5)
            lane.falling = false;
    }
}

// The cycle on its own, with its steps and its colour as plain values: what the trace tool and
// the tests run. The display window runs the same tick on its own state.
class Cycle
{
public:
    explicit Cycle(const std::array<std::int32_t, 6> &steps)
        : m_steps(steps)
    { }

    void tick();

    const State &state() const { return m_state; }
    TColor colour() const { return m_colour; }
    void setStep(StepField field, std::int32_t value);

private:
    std::array<std::int32_t, 6> m_steps;
    State m_state;
    TColor m_colour = 0;
};

} // namespace cycle
