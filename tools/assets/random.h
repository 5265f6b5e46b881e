// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace assets {

// SplitMix64 with a fixed seed per picture. The standard distributions differ
// between library implementations, so the scaling to ranges is done here: the
// pictures must come out byte for byte the same on every build.
class Random
{
public:
    explicit Random(std::uint64_t seed) : m_state{seed} {}

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // A number in [low, high).
    double uniform(double low, double high)
    {
        return low + (high - low) * double(next() >> 11) * 0x1.0p-53;
    }

    // An integer in [0, count).
    int below(int count) { return int(next() % std::uint64_t(count)); }

private:
    std::uint64_t m_state{};
};

} // namespace assets
