// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// Battles: the spawner, hits, the clock, the judge and the four commands change the game as designed.
#include "app/roster.h"
#include "main_window/dialog_references.h"
#include "main_window/form1.h"
#include "platform/bit_button.h"
#include "platform/failure.h"
#include "platform/gauge.h"

#include "battle.h"
#include "game_test.h"

#include <QRandomGenerator>

#include <memory>

class TestBattle : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Game> m_game;

    void newGame()
    {
        Form1->Nova1Click();
        QCOMPARE(m_game->script.shown.last(), QStringLiteral("Misija 1"));
    }

private Q_SLOTS:
    void initTestCase() { test::setGameTitle(); }
    void init()
    {
        m_game = std::make_unique<test::Game>();
    }
    void cleanup()
    {
        m_game.reset();
    }

    // Each tick draws with ranges 0 to 20 and shows the slot of the last draw;
    // the slots and states below were worked out once from the generator's rule.
    void spawnerShowsTheLastOfTwentyOneDraws_data()
    {
        QTest::addColumn<uint32_t>("seed");
        QTest::addColumn<QList<int>>("slots");
        QTest::addColumn<uint32_t>("stateAfter");
        QTest::newRow("seeded") << 987654321u << QList<int>{11, 17, 8, 18, 15, 18, 13, 19, 20, 2} << 382261183u;
        QTest::newRow("never seeded") << 0u << QList<int>{14, 3, 10, 13, 3, 17, 3, 2, 19, 2} << 417518518u;
    }
    void spawnerShowsTheLastOfTwentyOneDraws()
    {
        QFETCH(uint32_t, seed);
        QFETCH(QList<int>, slots);
        QFETCH(uint32_t, stateAfter);
        TargetRandom.seed(seed);
        QList<int> shown;
        for (int tick = 0; tick < slots.size(); ++tick) {
            Form1->Timer1Timer();
            shown << test::visibleSlot();
        }
        QCOMPARE(shown, slots);
        QCOMPARE(TargetRandom.state(), stateAfter);
    }

    void spawnerSpreadsTargetsEvenly()
    {
        TargetRandom.seed(4242);
        std::array<int, 21> counts{};
        int stayed = 0;
        int previous = 0;
        const int ticks = 4000;
        for (int tick = 0; tick < ticks; ++tick) {
            Form1->Timer1Timer();
            const int slot = test::visibleSlot();
            QVERIFY(slot >= 1);
            ++counts.at(slot);
            stayed += slot == previous;
            previous = slot;
        }
        for (int k = 1; k <= 20; ++k)
            QVERIFY2(counts.at(k) > 140 && counts.at(k) < 260, qPrintable(QString::number(counts.at(k))));
        QVERIFY2(stayed > 140 && stayed < 260, qPrintable(QString::number(stayed)));
    }

    void hitHidesTheTargetAndCountsTwice()
    {
        newGame();
        Form1->BitBtn1Click();
        Form1->Timer1Timer();
        const int slot = test::visibleSlot();
        QVERIFY(slot > 0);
        Form1->slot(slot)->click();
        QCOMPARE(test::visibleSlot(), 0);
        QCOMPARE(ShotDown, 1);
        QCOMPARE(BattleHits, 1);
        QCOMPARE(Form1->Label9->text(), QStringLiteral("1"));
        // A held press on a target moved away still counts: hiding a hidden slot changes nothing.
        Form1->slot(slot)->click();
        QCOMPARE(ShotDown, 2);
        QCOMPARE(Form1->Label9->text(), QStringLiteral("2"));
    }

    void verdict_data()
    {
        QTest::addColumn<int>("hits");
        QTest::addColumn<bool>("won");
        QTest::newRow("30 hits lose") << 30 << false;
        QTest::newRow("31 hits win") << 31 << true;
    }
    void verdict()
    {
        QFETCH(int, hits);
        QFETCH(bool, won);
        newGame();
        test::fightBattle(hits);
        QVERIFY(test::allTimers(false));
        QCOMPARE(test::visibleSlot(), 0);
        QCOMPARE(CombatHours, 60);
        if (won) {
            // The next briefing's "Start" has reset the clock display.
            QCOMPARE(Form1->Label13->text(), QStringLiteral("0"));
            QCOMPARE(Form1->Gauge1->percentDone(), 4);
            QCOMPARE(m_game->script.shown, (QStringList{"Misija 1", "Misija 2"}));
            QCOMPARE(Victories, 1);
            QCOMPARE(Form1->Label10->text(), QStringLiteral("1"));
            QCOMPARE(BattleHits, 0);
            QCOMPARE(Form1->Timer1->interval(), 950u);
            QVERIFY(Form1->BitBtn1->isEnabled());
            QVERIFY(Form1->BitBtn2->isEnabled());
        } else {
            QCOMPARE(Form1->Label13->text(), QStringLiteral("60"));
            QCOMPARE(m_game->script.shown, (QStringList{"Misija 1", "Poraz"}));
            QCOMPARE(Victories, 0);
            QCOMPARE(BattleHits, 30);
            QCOMPARE(Form1->Timer1->interval(), 1000u);
            // The defeat dialog's button has put the main window in its end state.
            QVERIFY(!Form1->BitBtn1->isEnabled());
            QVERIFY(!Form1->BitBtn2->isEnabled());
            QCOMPARE(Form1->Gauge1->percentDone(), 0);
        }
        // The judge never acts twice for one battle: its timer is stopped.
        QVERIFY(!Form1->Timer3->isEnabled());
    }

    void lostBattleClosedByCloseBoxLeavesHalted()
    {
        newGame();
        m_game->script.queue(&test::ModalScript::closeBox);
        test::fightBattle(0);
        QCOMPARE(m_game->script.shown.last(), QStringLiteral("Poraz"));
        QVERIFY(!Form1->BitBtn1->isEnabled());
        QVERIFY(Form1->BitBtn2->isEnabled());
        QVERIFY(Form1->Label1->isVisibleTo(Form1));
        QCOMPARE(Form1->Gauge1->progress(), 60);
        QCOMPARE(Victories, 0);
    }

    void dialogAfterEachWin_data()
    {
        QTest::addColumn<int>("victories");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("1") << 1 << "Misija 2";
        QTest::newRow("7") << 7 << "Misija 8";
        QTest::newRow("8") << 8 << "misija 9";
        QTest::newRow("9") << 9 << "Misija 10";
        QTest::newRow("23") << 23 << "Misija 24";
        QTest::newRow("24") << 24 << "Pobeda";
        QTest::newRow("25") << 25 << "";
    }
    void dialogAfterEachWin()
    {
        QFETCH(int, victories);
        QFETCH(QString, dialog);
        Form1->BitBtn1Click();
        Victories = victories - 1;
        BattleHits = 31;
        CombatHours = 60;
        m_game->script.queue(&test::ModalScript::closeBox);
        Form1->Timer3Timer();
        QCOMPARE(Victories, victories);
        QCOMPARE(Form1->Label10->text(), QString::number(victories));
        QCOMPARE(m_game->script.shown.join(QString()), dialog);
        QVERIFY(test::allTimers(false));
    }

    // The spawner's interval at each "Napad" of a campaign: 1000 ms at "Nova",
    // 50 ms less after each won battle, and 400 ms more when the briefing of
    // mission 9 is started, 200 ms more when that of mission 18 is; a briefing
    // closed by its close box adds nothing. Worked out mission by mission.
    void intervalsOverAWholeCampaign_data()
    {
        QTest::addColumn<QList<int>>("closedBriefings");
        QTest::addColumn<QList<uint32_t>>("intervals"); // ms, from mission 1 on
        QList<int> everyBriefing;
        for (int mission = 2; mission <= 24; ++mission)
            everyBriefing << mission;
        QTest::newRow("with both bonuses")
            << QList<int>{}
            << QList<uint32_t>{1000, 950, 900, 850, 800, 750, 700, 650,   // missions 1 to 8
                               1000, 950, 900, 850, 800, 750, 700, 650,   // 9 to 16
                               600, 750, 700, 650, 600, 550, 500, 450};   // 17 to 24
        QTest::newRow("only mission 9's bonus")
            << QList<int>{18}
            << QList<uint32_t>{1000, 950, 900, 850, 800, 750, 700, 650,
                               1000, 950, 900, 850, 800, 750, 700, 650,
                               600, 550, 500, 450, 400, 350, 300, 250};
        QTest::newRow("only mission 18's bonus")
            << QList<int>{9}
            << QList<uint32_t>{1000, 950, 900, 850, 800, 750, 700, 650,
                               600, 550, 500, 450, 400, 350, 300, 250,
                               200, 350, 300, 250, 200, 150, 100, 50};
        // Mission 21 comes with 0 ms: its spawner never ticks, and with no
        // target the battle is lost.
        QTest::newRow("briefings closed by their close box")
            << everyBriefing
            << QList<uint32_t>{1000, 950, 900, 850, 800, 750, 700, 650,
                               600, 550, 500, 450, 400, 350, 300, 250,
                               200, 150, 100, 50, 0};
    }
    void intervalsOverAWholeCampaign()
    {
        QFETCH(QList<int>, closedBriefings);
        QFETCH(QList<uint32_t>, intervals);
        newGame();
        QList<uint32_t> seen;
        for (int mission = 1; mission <= 24; ++mission) {
            Form1->BitBtn1Click();
            seen << Form1->Timer1->interval();
            QCOMPARE(Form1->Label11->text(), QString::number(seen.last()));
            if (seen.last() == 0) {
                QVERIFY(Form1->Timer1->isEnabled());
                QVERIFY(!Form1->Timer1->isActive());
                test::fightStartedBattle(0);
                QCOMPARE(m_game->script.shown.last(), QStringLiteral("Poraz"));
                break;
            }
            // The won battle's dialog is the briefing of the next mission.
            if (closedBriefings.contains(mission + 1))
                m_game->script.queue(&test::ModalScript::closeBox);
            test::fightStartedBattle(31);
        }
        QCOMPARE(seen, intervals);
        if (intervals.size() == 24) {
            QCOMPARE(m_game->script.shown.last(), QStringLiteral("Pobeda"));
            QCOMPARE(Victories, 24);
            QCOMPARE(Form1->Gauge1->percentDone(), 100);
        }
    }

    void gaugeOverTheCampaign()
    {
        newGame();
        const QList<int> afterBattle{4, 8, 12, 16, 20, 25, 29, 33, 37, 41, 45, 50,
                                     54, 58, 62, 66, 70, 75, 79, 83, 87, 91, 95, 100};
        for (int battle = 0; battle < 24; ++battle) {
            test::fightBattle(31);
            QCOMPARE(Form1->Gauge1->percentDone(), afterBattle.at(battle));
        }
        QCOMPARE(Form1->Gauge1->progress(), 1440);
        // The victory dialog's button ended the campaign; the gauge stays full.
        QVERIFY(!Form1->BitBtn1->isEnabled());
        // Past 24 wins (victory dialog closed by its close box) the gauge stays at 1440.
        newGame();
        m_game->script.queue(&test::ModalScript::closeBox); // "Pobeda" this time
        Form1->Gauge1->setProgress(1440);
        Victories = 23;
        test::fightBattle(31);
        QCOMPARE(m_game->script.shown.last(), QStringLiteral("Pobeda"));
        QVERIFY(Form1->BitBtn1->isEnabled());
        test::fightBattle(31);
        QCOMPARE(Victories, 25);
        QCOMPARE(Form1->Label10->text(), QStringLiteral("25"));
        QCOMPARE(Form1->Gauge1->progress(), 1440);
        QCOMPARE(Form1->Gauge1->percentDone(), 100);
    }

    void novaInTheMiddleOfABattle()
    {
        newGame();
        test::fightBattle(31);
        Form1->BitBtn1Click();
        for (int tick = 0; tick < 10; ++tick) {
            Form1->Timer1Timer();
            Form1->Timer2Timer();
        }
        Form1->slot(test::visibleSlot())->click();
        Form1->Timer1Timer();
        QVERIFY(test::visibleSlot() > 0);
        newGame();
        QCOMPARE(test::visibleSlot(), 0);
        QVERIFY(test::allTimers(false));
        QCOMPARE(ShotDown + BattleHits + Victories, 0);
        QCOMPARE(CombatHours, 10); // only "Napad" resets the clock count
        for (platform::Label *label : {Form1->Label9, Form1->Label10, Form1->Label13})
            QCOMPARE(label->text(), QStringLiteral("0"));
        QCOMPARE(Form1->Label11->text(), QStringLiteral("1000"));
        QCOMPARE(Form1->Timer1->interval(), 1000u);
        QCOMPARE(Form1->Gauge1->percentDone(), 0);
        QCOMPARE(Form1->Gauge1->maxValue(), 1440);
        QVERIFY(Form1->BitBtn1->isEnabled());
        QVERIFY(!Form1->BitBtn2->isEnabled());
        // No verdict came for the abandoned battle.
        QCOMPARE(m_game->script.shown, (QStringList{"Misija 1", "Misija 2", "Misija 1"}));
        // The next battle lasts its full 60 ticks.
        Form1->BitBtn1Click();
        QCOMPARE(CombatHours, 0);
    }

    void nazadInEachPhase()
    {
        // Idle: the button is disabled, so only a click that gets through would matter.
        QVERIFY(!Form1->BitBtn2->isEnabled());
        newGame();
        QVERIFY(!Form1->BitBtn2->isEnabled()); // ready
        test::fightBattle(31);                  // ready after a win
        Form1->BitBtn2Click();
        QVERIFY(Form1->BitBtn1->isEnabled());
        QVERIFY(Form1->BitBtn2->isEnabled());
        QVERIFY(test::allTimers(false));
        Form1->BitBtn1Click();                  // in battle
        Form1->Timer1Timer();
        Form1->Timer2Timer();
        Form1->Timer2Timer();
        Form1->BitBtn2Click();                  // halted
        QVERIFY(test::allTimers(false));
        QCOMPARE(test::visibleSlot(), 0);
        QVERIFY(!Form1->BitBtn1->isEnabled());
        QVERIFY(Form1->BitBtn2->isEnabled());
        QCOMPARE(Form1->Label13->text(), QStringLiteral("2"));
        Form1->BitBtn2Click();                  // again: nothing changes
        QCOMPARE(Form1->Label13->text(), QStringLiteral("2"));
        QVERIFY(!Form1->BitBtn1->isEnabled());
    }

    void novaWithoutItsBackground()
    {
        test::fightBattle(0); // a battle before any "Nova" is not possible: the button is disabled
        newGame();
        Form1->Gauge1->setProgress(30);
        QVERIFY(m_game->folder.remove(QStringLiteral("1.bmp")));
        const picture::Picture before = Form1->Image1->picture();
        Form1->Label1->hide();
        platform::guarded([] { Form1->Nova1Click(); });
        QCOMPARE(m_game->script.errorTexts.last(), QStringLiteral("Cannot open file 1.bmp."));
        // Steps before the load took effect, those after it did not.
        QVERIFY(Form1->BitBtn1->isEnabled());
        QCOMPARE(Form1->Label9->text(), QStringLiteral("0"));
        QCOMPARE(Form1->Gauge1->progress(), 30);
        QVERIFY(!Form1->Label1->isVisibleTo(Form1));
        QCOMPARE(Form1->Image1->picture().bitmap()->cacheKey(), before.bitmap()->cacheKey());
        QCOMPARE(m_game->script.shown.count(QStringLiteral("Misija 1")), 1);
    }

    // Thousands of random events through the real handlers; the game's
    // invariants hold after every one.
    void invariantsUnderRandomPlay()
    {
        QRandomGenerator random(20261216);
        int battlesStarted = 0;
        for (int step = 0; step < 10000; ++step) {
            const bool running = Form1->Timer1->isEnabled();
            // Dialogs that the next event may open are closed either way.
            m_game->script.queue(random.bounded(4) == 0 ? test::ModalScript::Answer(&test::ModalScript::closeBox)
                                                  : test::ModalScript::Answer(&test::ModalScript::pressButton));
            if (running && CombatHours == rules::battleLength) {
                // The judge comes before any further clock tick.
                Form1->Timer3Timer();
            } else {
                switch (random.bounded(10)) {
                case 0:
                    // Rare mid-game; soon after the game has stopped, as a player would.
                    if (random.bounded(Form1->BitBtn1->isEnabled() || running ? 200 : 2) == 0)
                        Form1->Nova1Click();
                    break;
                case 1:
                    if (Form1->BitBtn1->isEnabled()) {
                        QCOMPARE(BattleHits, 0);
                        Form1->BitBtn1Click();
                        ++battlesStarted;
                    }
                    break;
                case 2:
                    if (Form1->BitBtn2->isEnabled() && random.bounded(200) == 0)
                        Form1->BitBtn2Click();
                    break;
                case 3:
                case 4:
                    if (running && Form1->Timer1->interval() > 0)
                        Form1->Timer1Timer();
                    break;
                case 5:
                case 6:
                    if (const int slot = test::visibleSlot(); slot > 0)
                        Form1->slot(slot)->click();
                    break;
                case 7:
                case 8:
                    if (running)
                        Form1->Timer2Timer();
                    break;
                default:
                    if (running)
                        Form1->Timer3Timer();
                    break;
                }
            }
            QVERIFY2(test::visibleSlot() >= 0, "more than one target shown");
            QVERIFY(test::allTimers(true) || test::allTimers(false));
            QVERIFY(CombatHours >= 0 && CombatHours <= rules::battleLength);
            if (!Form1->Timer1->isEnabled())
                QCOMPARE(test::visibleSlot(), 0);
        }
        QVERIFY(battlesStarted > 20);
        QVERIFY(m_game->script.shown.contains(QStringLiteral("Poraz")));
        QVERIFY(m_game->script.shown.contains(QStringLiteral("Misija 2")));
        QVERIFY(m_game->script.errorTexts.isEmpty());
    }
};

QTEST_MAIN(TestBattle)
#include "test_battle.moc"
