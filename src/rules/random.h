// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace rules {

// The target's random source: a 32-bit linear congruential generator. A draw
// with range n yields 0 to n - 1 evenly (0 for n = 0) and always advances the
// state by one step; the state is 0 until seeded.
class Random
{
public:
    void seed(uint32_t state) { m_state = state; }
    uint32_t state() const { return m_state; }

    uint32_t draw(uint32_t range)
    {
        m_state = m_state * 134775813u + 1u;
        return uint32_t((uint64_t(m_state) * range) >> 32);
    }

private:
    uint32_t m_state{0};
};

// Milliseconds since midnight, UTC: the seed the game takes at start-up.
uint32_t millisecondsSinceUtcMidnight();

} // namespace rules
