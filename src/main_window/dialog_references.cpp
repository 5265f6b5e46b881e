// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dialog_references.h"

#include "content/missions.h"

#include <array>

// Holds the dialog pointers, null until start-up fills them, and finds a briefing's pointer by
// mission number.
platform::Form *Form2, *Form3, *Form4, *Form5, *Form6, *Form7, *Form8, *Form9, *Form10, *Form11, *Form12,
    *Form13, *Form14, *Form15, *Form16, *Form17, *Form18, *Form19, *Form20, *Form21, *Form22, *Form23, *Form24,
    *Form25, *Form26, *Form27;

platform::Form *&briefingForm(int mission)
{
    static const std::array<platform::Form **, content::missionCount> briefings{
        &Form2, &Form3, &Form4, &Form5, &Form6, &Form7, &Form8, &Form9, &Form10, &Form11, &Form12, &Form13,
        &Form14, &Form15, &Form16, &Form17, &Form18, &Form19, &Form20, &Form21, &Form22, &Form23, &Form24, &Form25};
    // Returns the pointer itself by reference, so a caller can also assign it. Mission 0 or 25
    // makes at() throw.
    return *briefings.at(mission - 1);
}
