// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/form.h"
#include "rules/battle.h"
#include "rules/random.h"

#include <array>
#include <cstdint>

class QAction;
class QMenu;
class QMenuBar;

namespace platform {
class BitButton;
class DockArea;
class Gauge;
class Image;
class Label;
class Panel;
class Timer;
} // namespace platform

// The game's counters, process-wide, 0 at start.
extern int32_t ShotDown;    // targets hit since the last new game
extern int32_t BattleHits;  // targets hit in the current battle
extern int32_t CombatHours; // clock ticks of the current battle
extern int32_t Victories;   // battles won since the last new game
// Sets all four to 0, as at start.
void resetCounters();

// Where the target goes next; seeded once by the main window's creation.
extern rules::Random TargetRandom;

// The main window: battlefield, status panel and menu. Everything else of a
// game's state lives in its controls and is read back from them.
class TForm1 : public platform::Form
{
    Q_OBJECT

public:
    TForm1();

    // Client area below the menu bar.
    platform::DockArea *Client;
    platform::Image *Image1; // background
    std::array<platform::Image *, rules::slotCount> Slots; // Image2 to Image21: slot 1 to slot 20
    platform::Gauge *Gauge1;
    platform::Panel *Panel1;
    platform::Label *Label1, *Label2, *Label3, *Label5, *Label6, *Label7, *Label8;
    platform::Image *Image23;
    platform::Label *Label9, *Label10, *Label13, *Label11;
    platform::Image *Image22, *Image24;
    platform::BitButton *BitBtn1, *BitBtn2;
    QMenuBar *MainMenu1;
    QMenu *Igra1;
    QAction *Nova1, *Izlaz1;
    platform::Timer *Timer1, *Timer2, *Timer3;

    // Slot k (1 to 20) is the picture control numbered k + 1.
    platform::Image *slot(int k) const { return Slots.at(k - 1); }

    // Top-left corner of slot k in the client area: a 5 x 4 grid, 15 pixels apart.
    static QPoint slotPosition(int k);
    static constexpr QSize slotSize{129, 81};
    static constexpr int slotSpacing = 15;

    void FormCreate();
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void BitBtn1Click();
    void BitBtn2Click();
    void Nova1Click();
    void Izlaz1Click();
    void Image2Click() { shootSlot(1); }
    void Image3Click() { shootSlot(2); }
    void Image4Click() { shootSlot(3); }
    void Image5Click() { shootSlot(4); }
    void Image6Click() { shootSlot(5); }
    void Image7Click() { shootSlot(6); }
    void Image8Click() { shootSlot(7); }
    void Image9Click() { shootSlot(8); }
    void Image10Click() { shootSlot(9); }
    void Image11Click() { shootSlot(10); }
    void Image12Click() { shootSlot(11); }
    void Image13Click() { shootSlot(12); }
    void Image14Click() { shootSlot(13); }
    void Image15Click() { shootSlot(14); }
    void Image16Click() { shootSlot(15); }
    void Image17Click() { shootSlot(16); }
    void Image18Click() { shootSlot(17); }
    void Image19Click() { shootSlot(18); }
    void Image20Click() { shootSlot(19); }
    void Image21Click() { shootSlot(20); }

private:
    // A hit on slot k: the same four steps for every slot.
    void shootSlot(int k);
    void stopTimers();
    void hideSlots();
    void buildLayout();
};

extern TForm1 *Form1;
