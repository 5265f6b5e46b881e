// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "form1.h"

#include "dialog_references.h"
#include "game_info.h"

#include "content/pictures.h"

#include "platform/bit_button.h"
#include "platform/click_tracker.h"
#include "platform/dock_area.h"
#include "platform/failure.h"
#include "platform/gauge.h"
#include "platform/icon_file.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/main_menu.h"
#include "platform/panel.h"
#include "platform/timer.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

// Runs the main window, from its layout to the course of a campaign. Nova1Click resets the
// campaign and opens the first briefing, and BitBtn1Click starts a battle by enabling three
// timers: Timer1 moves the target, Timer2 counts the clock and Timer3 judges the result when the
// clock reaches the battle's length. A win leads to the next briefing or the victory dialog, a
// loss to the defeat dialog. The handlers share the global counters below and reach the dialogs
// through global pointers, which must be filled before play starts.
int32_t ShotDown = 0;
// Hits in the current battle, the number the verdict rests on. A win and "Nova" zero it, whereas
// ShotDown runs on from battle to battle until "Nova".
int32_t BattleHits = 0;
// Clock ticks of the current battle, zeroed by BitBtn1Click at its start.
int32_t CombatHours = 0;
int32_t Victories = 0;

// Clears the numbers alone: the captions and the gauge that show them keep their old values until
// something sets them.
void resetCounters()
{
    ShotDown = 0;
    BattleHits = 0;
    CombatHours = 0;
    Victories = 0;
}

rules::Random TargetRandom;
TForm1 *Form1 = nullptr;

namespace {

// "Nova" puts mission 1 on the main window itself; later missions come from their briefings.
const content::Mission &missionOne = content::missions[0];

} // namespace

// Creates widgets and timers but loads no pictures. That waits for FormCreate, which uses the
// global Form1 and so cannot run from inside this constructor.
TForm1::TForm1()
    : platform::Form{QStringLiteral("Form1"), QString::fromLatin1(game_info::title), QSize(544, 375),
                     platform::Position::Designed}
{
    buildLayout();
}

// Maps slot numbers, counted from 1, to a grid filled row by row. Slot 1 lies at (40, 32); slot
// slotColumns + 1 starts the second row, again at x 40, one slot height plus spacing lower.
QPoint TForm1::slotPosition(int k)
{
    const int column = (k - 1) % rules::slotColumns;
    const int row = (k - 1) / rules::slotColumns;
    return {40 + (slotSize.width() + slotSpacing) * column, 32 + (slotSize.height() + slotSpacing) * row};
}

void TForm1::buildLayout()
{
    using platform::Label;
    move(192, 107);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    MainMenu1 = new platform::MainMenu(this, QStringLiteral("MainMenu1"));
    Igra1 = MainMenu1->addMenu(QStringLiteral("Igra"));
    Igra1->setObjectName(QStringLiteral("Igra1"));
    Nova1 = Igra1->addAction(QStringLiteral("Nova"));
    Nova1->setObjectName(QStringLiteral("Nova1"));
    Nova1->setShortcut(Qt::Key_F2);
    Izlaz1 = Igra1->addAction(QStringLiteral("Izlaz"));
    Izlaz1->setObjectName(QStringLiteral("Izlaz1"));
    Izlaz1->setShortcut(Qt::Key_F12);
    // The shortcuts act from anywhere in this window without opening the menu.
    addAction(Nova1);
    addAction(Izlaz1);
    connect(Nova1, &QAction::triggered, this, [this] { platform::guarded([this] { Nova1Click(); }); });
    connect(Izlaz1, &QAction::triggered, this, [this] { platform::guarded([this] { Izlaz1Click(); }); });
    layout->setMenuBar(MainMenu1);
    // The menu bar takes its real height instead of the designed one, so the
    // restored window keeps its designed client area below it.
    resize(width(), height() - designMenuBar + MainMenu1->heightForWidth(width()));

    Client = new platform::DockArea(this);
    Client->setObjectName(QStringLiteral("Client"));
    layout->addWidget(Client);

    // Creation order is stacking order: background, slots, gauge, panel.
    Image1 = new platform::Image(Client, QStringLiteral("Image1"), QRect(0, 0, 536, 232));
    Image1->setAccessibleName(QStringLiteral("Bojiste"));
    // Entry k - 1 serves slot k, so the order here must follow the slot numbers. An entry too many
    // fails to compile, but one too few would leave a null handler at the end.
    static constexpr std::array<void (TForm1::*)(), rules::slotCount> slotHandlers{
        &TForm1::Image2Click, &TForm1::Image3Click, &TForm1::Image4Click, &TForm1::Image5Click,
        &TForm1::Image6Click, &TForm1::Image7Click, &TForm1::Image8Click, &TForm1::Image9Click,
        &TForm1::Image10Click, &TForm1::Image11Click, &TForm1::Image12Click, &TForm1::Image13Click,
        &TForm1::Image14Click, &TForm1::Image15Click, &TForm1::Image16Click, &TForm1::Image17Click,
        &TForm1::Image18Click, &TForm1::Image19Click, &TForm1::Image20Click, &TForm1::Image21Click};
    for (int k = 1; k <= rules::slotCount; ++k) {
        // Widget names run one ahead of slot numbers, because Image1 is the background: slot 1 is
        // Image2 and slot 20 is Image21.
        auto *image = new platform::Image(Client, QStringLiteral("Image%1").arg(k + 1),
                                          QRect(slotPosition(k), slotSize));
        image->setAccessibleName(QStringLiteral("Cilj %1").arg(k));
        // The handler is copied into the lambda, since k has moved on by the time a click arrives.
        image->setOnClick([this, handler = slotHandlers[k - 1]] { (this->*handler)(); });
        image->hide();
        Slots[k - 1] = image;
    }
    Gauge1 = new platform::Gauge(Client, QStringLiteral("Gauge1"), QColor(0x00, 0x00, 0x80));
    Gauge1->setGeometry(0, 232, 536, 20);
    Gauge1->setAccessibleName(QStringLiteral("Napredak kampanje"));
    Panel1 = new platform::Panel(Client, QStringLiteral("Panel1"), QSize(536, 77));
    Panel1->move(0, 252);
    Panel1->setAccessibleName(QStringLiteral("Statusna tabla"));
    Client->dockClient(Image1);
    Client->dockBottom(Panel1);
    // Docked after Panel1, in keeping with the designed places: the gauge covers 232 to 252 and
    // the panel starts at 252.
    Client->dockBottom(Gauge1);

    Label1 = new Label(Panel1, QStringLiteral("Label1"), {16, 8}, QString::fromLatin1(missionOne.missionLabel), false);
    Label2 = new Label(Panel1, QStringLiteral("Label2"), {48, 24}, QString::fromLatin1(missionOne.territoryLabel), false);
    Label3 = new Label(Panel1, QStringLiteral("Label3"), {48, 40}, QStringLiteral("Tajmer interval:"), false);
    Label5 = new Label(Panel1, QStringLiteral("Label5"), {656, 8}, QStringLiteral("Statisticki podaci:"));
    Label6 = new Label(Panel1, QStringLiteral("Label6"), {664, 24}, QStringLiteral("Oboreno:"));
    Label7 = new Label(Panel1, QStringLiteral("Label7"), {664, 40}, QStringLiteral("Pobede:"));
    Label8 = new Label(Panel1, QStringLiteral("Label8"), {656, 56}, QStringLiteral("Borbeni sati:"));
    Image23 = new platform::Image(Panel1, QStringLiteral("Image23"), QRect(392, 3, 81, 72));
    Image23->setAccessibleName(QStringLiteral("Zastava Jugoslavije"));
    Label9 = new Label(Panel1, QStringLiteral("Label9"), {736, 24}, QStringLiteral("0"));
    Label10 = new Label(Panel1, QStringLiteral("Label10"), {736, 40}, QStringLiteral("0"));
    Label13 = new Label(Panel1, QStringLiteral("Label13"), {736, 56}, QStringLiteral("0"));
    Label11 = new Label(Panel1, QStringLiteral("Label11"), {168, 40}, QString::number(rules::startInterval), false);
    Image22 = new platform::Image(Panel1, QStringLiteral("Image22"), QRect(232, 3, 81, 72));
    Image22->setAccessibleName(QStringLiteral("Zastava Belorusije"));
    Image24 = new platform::Image(Panel1, QStringLiteral("Image24"), QRect(552, 3, 81, 72));
    Image24->setAccessibleName(QStringLiteral("Zastava Rusije"));

    BitBtn1 = new platform::BitButton(Panel1, QStringLiteral("BitBtn1"), QRect(315, 32, 75, 25),
                                      QStringLiteral("Napad"), platform::BitButton::Kind::Ok,
                                      [this] { BitBtn1Click(); });
    // Both battle buttons start disabled. "Nova" or a win enables this one, and pressing it swaps
    // the two, so a running battle cannot be started again.
    BitBtn1->setEnabled(false);
    BitBtn1->setDefault(true);
    BitBtn2 = new platform::BitButton(Panel1, QStringLiteral("BitBtn2"), QRect(475, 32, 75, 25),
                                      QStringLiteral("Nazad"), platform::BitButton::Kind::Abort,
                                      [this] { BitBtn2Click(); });
    BitBtn2->setEnabled(false);
    setTabOrder(BitBtn1, BitBtn2);
    // A screen reader says each number with what it counts, and reads the
    // panel left to right, as the player sees it; the captions are said with
    // their numbers, not on their own.
    Label11->setLabelledBy(Label3);
    Label9->setLabelledBy(Label6);
    Label10->setLabelledBy(Label7);
    Label13->setLabelledBy(Label8);
    Panel1->setReadingOrder({Label1, Label2, Label11, Image22, BitBtn1, Image23, BitBtn2, Image24, Label5, Label9,
                             Label10, Label13});

    Timer1 = new platform::Timer(this, QStringLiteral("Timer1"), rules::startInterval, [this] { Timer1Timer(); });
    Timer2 = new platform::Timer(this, QStringLiteral("Timer2"), rules::clockInterval, [this] { Timer2Timer(); });
    Timer3 = new platform::Timer(this, QStringLiteral("Timer3"), rules::judgeInterval, [this] { Timer3Timer(); });
    // The judge has nothing to decide until the clock has ticked, so it looks
    // one judge period after each clock tick instead of polling every millisecond.
    Timer3->followTicksOf(*Timer2);

    new platform::ClickTracker(this);
}

// Must run after Form1 has been assigned, as the window icon is set through that pointer. The icon
// loaded here replaces the one start-up gave the application.
void TForm1::FormCreate()
{
    removeTitleBarButtons(platform::BorderIcon::Maximize, platform::BorderIcon::Minimize);
    QApplication::setWindowIcon(platform::loadIconFile(QString::fromLatin1(content::iconFile)));
    Form1->setWindowIcon(platform::loadIconFile(QString::fromLatin1(content::iconFile)));
    platform::setApplicationTitle(QString::fromLatin1(game_info::title));
    Image1->loadFromFile(QString::fromLatin1(missionOne.backgroundFile));
    for (platform::Image *image : Slots)
        image->loadFromFile(QString::fromLatin1(content::targetFile));
    Image22->loadFromFile(QString::fromLatin1(content::belarusFlagFile));
    Image23->loadFromFile(QString::fromLatin1(content::yugoslaviaFlagFile));
    Image24->loadFromFile(QString::fromLatin1(content::russiaFlagFile));
    // Seeding from the time of day lets the targets follow a different sequence from one start to
    // another.
    TargetRandom.seed(rules::millisecondsSinceUtcMidnight());
}

void TForm1::Timer1Timer()
{
    // 21 passes, each drawing a slot and showing it alone. Only the last pass
    // is ever seen, since the window repaints after the tick, so the passes
    // run on plain flags and the slots take the outcome once: showing and
    // hiding widgets 420 times would cost most of a tick.
    std::array<bool, rules::slotCount> visible{};
    for (uint32_t i = 0; i <= uint32_t(rules::slotCount); ++i) {
        // The draw counts from 0 and slots from 1, so a result of 4 marks slot 5 and clears the
        // other flags. A result of 20 or more would leave every slot hidden.
        const uint32_t r = TargetRandom.draw(i);
        for (int k = 1; k <= rules::slotCount; ++k)
            visible[k - 1] = uint32_t(k) == r + 1;
    }
    for (int k = 1; k <= rules::slotCount; ++k)
        slot(k)->setVisible(visible[k - 1]);
}

// Expects k from 1 to slotCount. Hiding the slot first means it takes no further click until
// Timer1 shows it again, so one appearance scores one hit. Both counters rise together but are
// reset at different times.
void TForm1::shootSlot(int k)
{
    slot(k)->hide();
    ShotDown += 1;
    Label9->setCaption(QString::number(ShotDown));
    BattleHits += 1;
}

void TForm1::Timer2Timer()
{
    CombatHours += 1;
    Label13->setCaption(QString::number(CombatHours));
    Gauge1->setMinValue(0);
    Gauge1->setMaxValue(rules::gaugeRange);
    // BitBtn1Click resets CombatHours but not the gauge, so progress carries over from one battle
    // to the next until "Nova" sets it to 0.
    Gauge1->addProgress(1);
}

void TForm1::Timer3Timer()
{
    // The test is for equality, so the verdict falls at exactly one clock value. It relies on the
    // clock rising by 1 from 0 and on a look after each tick; a clock already past battleLength
    // would never be judged.
    if (CombatHours != rules::battleLength)
        return;
    if (!rules::battleWon(BattleHits)) {
        // The timers stop before the dialog opens, so no tick moves targets or the clock behind
        // it. The loss branch returns before the interval, BattleHits or Victories change.
        stopTimers();
        hideSlots();
        Form27->showModal();
        return;
    }
    stopTimers();
    // Shortened before the briefing opens, because the briefing's button adds its mission's bonus
    // to this new interval and then shows the sum in Label11.
    Timer1->setInterval(Timer1->interval() - rules::speedUpPerWin);
    BitBtn1->setEnabled(true);
    hideSlots();
    BattleHits = 0;
    Victories += 1;
    Label10->setCaption(QString::number(Victories));
    switch (rules::afterWin(Victories)) {
    case rules::AfterWin::Briefing:
        // Victories has already been raised: after the first win it is 1, and mission 2's
        // briefing, Form3, opens. After 24 wins there is no further briefing and the lookup would
        // throw, so afterWin must not answer Briefing then.
        briefingForm(Victories + 1)->showModal();
        break;
    case rules::AfterWin::Victory:
        Form26->showModal();
        break;
    case rules::AfterWin::Nothing:
        break;
    }
}

// Can be chosen in the middle of a battle, so it stops the timers and clears the field before
// resetting anything. The interval, captions and picture of mission 1 must be in place before its
// briefing opens, since that briefing's button leaves them alone and just reads the interval back.
void TForm1::Nova1Click()
{
    BitBtn1->setEnabled(true);
    BitBtn2->setEnabled(false);
    stopTimers();
    hideSlots();
    Timer1->setInterval(rules::startInterval);
    Label11->setCaption(QString::number(rules::startInterval));
    Label9->setCaption(QStringLiteral("0"));
    Label10->setCaption(QStringLiteral("0"));
    Label13->setCaption(QStringLiteral("0"));
    BattleHits = 0;
    ShotDown = 0;
    Victories = 0;
    Label1->setCaption(QString::fromLatin1(missionOne.missionLabel));
    Label2->setCaption(QString::fromLatin1(missionOne.territoryLabel));
    Image1->loadFromFile(QString::fromLatin1(missionOne.backgroundFile));
    Gauge1->setProgress(0);
    // These four are the labels built with a final false argument in buildLayout.
    Label1->show();
    Label2->show();
    Label11->show();
    Label3->show();
    briefingForm(1)->showModal();
}

// Starts the battle with the interval left by "Nova" or the last briefing. The clock must return
// to 0 here, or Timer3Timer would compare a count that includes the previous battle.
void TForm1::BitBtn1Click()
{
    Timer1->setEnabled(true);
    Timer2->setEnabled(true);
    Timer3->setEnabled(true);
    CombatHours = 0;
    Label13->setCaption(QStringLiteral("0"));
    BitBtn1->setEnabled(false);
    BitBtn2->setEnabled(true);
    Label11->setCaption(QString::number(Timer1->interval()));
}

// Breaks off the battle without a verdict; the counters, the gauge and the state of both buttons
// stay as they are.
void TForm1::BitBtn2Click()
{
    stopTimers();
    hideSlots();
}

void TForm1::Izlaz1Click()
{
    closeForm();
}

// Leaves the last target on the field, so callers that end a battle also call hideSlots.
void TForm1::stopTimers()
{
    Timer1->setEnabled(false);
    Timer2->setEnabled(false);
    Timer3->setEnabled(false);
}

// Hides every slot without checking which one is showing. With Timer1 still running, its next tick
// could bring a target back.
void TForm1::hideSlots()
{
    for (platform::Image *image : Slots)
        image->hide();
}
