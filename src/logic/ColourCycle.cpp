// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColourCycle.h"

namespace cycle {

// Runs the shared tick on the object's own state and steps, merging each new level into its byte
// of the stored colour.
void Cycle::tick()
{
    cycle::tick(
        m_state, [this](StepField f) { return m_steps[static_cast<std::size_t>(f)]; },
        [this](Channel c, std::uint8_t level) {
            switch (c) {
            case Channel::Rot:
                m_colour = rot(m_colour, level);
                break;
            case Channel::Gruen:
                m_colour = gruen(m_colour, level);
                break;
            case Channel::Blau:
                m_colour = blau(m_colour, level);
                break;
            }
        });
}

void Cycle::setStep(StepField field, std::int32_t value)
{
    // The enumerator is the index, so the constructor's array must list its steps in StepField
    // order.
    m_steps[static_cast<std::size_t>(field)] = value;
}

} // namespace cycle
