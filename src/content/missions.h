// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>

namespace content {

inline constexpr int briefingLines = 7;
using Prose = std::array<const char *, briefingLines>;

// One row of the campaign: what its briefing dialog shows and what its
// "Start" puts on the main window.
struct Mission
{
    int number;                 // 1 to 24
    const char *caption;        // briefing window title
    const char *operation;      // briefing Label1
    const char *date;           // briefing Label2
    Prose briefing;             // briefing Memo1, one entry per line
    const char *missionLabel;   // main window Label1
    const char *territoryLabel; // main window Label2
    const char *backgroundFile; // picture loaded into the battlefield
    uint32_t intervalBonus;     // milliseconds added to the spawner interval
    // Where a briefing was laid out apart from the others.
    int dialogNarrower = 0;     // pixels its dialog is narrower than the others
    int labelLeft = 16;         // left edge of its Label1 and Label2
};

inline constexpr int missionCount = 24;
extern const std::array<Mission, missionCount> missions;

// The closing dialogs of a campaign.
struct Ending
{
    const char *caption;
    const char *headline; // Label1
    const char *date;     // Label2
    const char *button;
    Prose text;           // Memo1
    const char *endPicture;
};

extern const Ending victory;
extern const Ending defeat;

} // namespace content
