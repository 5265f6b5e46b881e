// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "content/missions.h"

#include <cstdint>

namespace rules {

inline constexpr int32_t battleLength = 60;          // clock ticks of one battle
inline constexpr int32_t hitsNeeded = 31;            // more than 30 hits win
inline constexpr uint32_t startInterval = 1000;      // spawner interval of a new game, ms
inline constexpr uint32_t speedUpPerWin = 50;        // ms taken off after every won battle
inline constexpr uint32_t clockInterval = 1000;      // ms
inline constexpr uint32_t judgeInterval = 1;         // ms
inline constexpr int32_t gaugeRange = content::missionCount * battleLength; // 1440 ticks in a campaign
inline constexpr int slotCount = 20;
inline constexpr int slotColumns = 5;

inline bool battleWon(int32_t battleHits)
{
    return battleHits >= hitsNeeded;
}

// What follows the v-th won battle: the briefing of mission v + 1 for v from 1
// to 23, the victory dialog for 24, nothing after that.
enum class AfterWin { Briefing, Victory, Nothing };
inline AfterWin afterWin(int32_t victories)
{
    if (victories >= 1 && victories < content::missionCount)
        return AfterWin::Briefing;
    return victories == content::missionCount ? AfterWin::Victory : AfterWin::Nothing;
}

} // namespace rules
