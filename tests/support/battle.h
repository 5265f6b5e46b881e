// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Drives battles through the main window's real handlers, one tick at a time.

#include "main_window/form1.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/timer.h"

#include <QTest>

#include <functional>

namespace test {

inline int visibleSlot()
{
    int shown = 0;
    for (int k = 1; k <= rules::slotCount; ++k) {
        if (!Form1->slot(k)->isHidden()) {
            if (shown != 0)
                return -1; // more than one: never allowed
            shown = k;
        }
    }
    return shown;
}

inline bool allTimers(bool running)
{
    return Form1->Timer1->isEnabled() == running && Form1->Timer2->isEnabled() == running
           && Form1->Timer3->isEnabled() == running;
}

// 60 clock ticks of a started battle, with a spawner tick before each and a
// hit on the shown target for the first `hits` of them, then the judge.
// `halfway` runs before the 31st clock tick.
inline void fightStartedBattle(int hits, const std::function<void()> &halfway = {})
{
    for (int tick = 0; tick < rules::battleLength; ++tick) {
        Form1->Timer1Timer();
        if (tick < hits)
            Form1->slot(visibleSlot())->click();
        if (tick == rules::battleLength / 2 && halfway)
            halfway();
        Form1->Timer2Timer();
        // The judge looks after every clock tick.
        Form1->Timer3Timer();
    }
}

// "Napad", then the battle.
inline void fightBattle(int hits)
{
    Form1->BitBtn1Click();
    fightStartedBattle(hits);
}

} // namespace test
