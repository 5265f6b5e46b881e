// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace platform {
class Form;
}

// The dialogs of the game, filled once by start-up. The main window shows them
// as plain forms; what they do is the campaign's business.
extern platform::Form *Form2, *Form3, *Form4, *Form5, *Form6, *Form7, *Form8, *Form9, *Form10, *Form11,
    *Form12, *Form13, *Form14, *Form15, *Form16, *Form17, *Form18, *Form19, *Form20, *Form21, *Form22, *Form23,
    *Form24, *Form25, *Form26, *Form27;

// The reference of mission 1 to 24's briefing dialog: Form2 to Form25.
platform::Form *&briefingForm(int mission);
