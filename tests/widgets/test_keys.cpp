// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard alone plays the campaign: Enter clicks "Napad" in every ready phase unless the player gave another button the focus, Enter and Space change nothing in a battle, F2 and F12 wait while a dialog or an error box is up, and F10 or Alt reaches the menu bar.
#include "main_window/form1.h"
#include "platform/bit_button.h"
#include "platform/failure.h"
#include "platform/label.h"
#include "platform/timer.h"

#include "battle.h"
#include "game_test.h"
#include "keys.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSignalSpy>
#include <QWindow>

#include <array>
#include <memory>
#include <random>
#include <stdexcept>

namespace {

using test::key;

// Answers a dialog as a player at the keyboard does: Enter.
void pressEnter(QWidget *dialog)
{
    QCOMPARE(QGuiApplication::focusWindow(), dialog->windowHandle());
    key(Qt::Key_Return);
}

// The game's phase as the player sees it: the two buttons and the clock.
QString phase()
{
    return QStringLiteral("Napad %1, Nazad %2, timers %3")
        .arg(Form1->BitBtn1->isEnabled() ? u"on" : u"off", Form1->BitBtn2->isEnabled() ? u"on" : u"off",
             Form1->Timer2->isEnabled() ? u"running" : u"stopped");
}

} // namespace

class TestKeys : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Game> m_game;

    // Fights the battle that Enter has just started, Enter and Space pressed
    // halfway through; the judge then shows the next dialog, which the script
    // answers.
    void fightStartedBattle(int hits)
    {
        QCOMPARE(phase(), QStringLiteral("Napad off, Nazad on, timers running"));
        test::fightStartedBattle(hits, [] {
            const int hours = CombatHours;
            key(Qt::Key_Return);
            key(Qt::Key_Space);
            QCOMPARE(phase(), QStringLiteral("Napad off, Nazad on, timers running"));
            QCOMPARE(CombatHours, hours);
            QVERIFY(QApplication::focusWidget() != Form1->BitBtn2);
        });
    }

    void newGameFromTheKeyboard()
    {
        m_game->script.queue(pressEnter);
        key(Qt::Key_F2);
        QCOMPARE(m_game->script.shown.last(), QStringLiteral("Misija 1"));
        QCOMPARE(phase(), QStringLiteral("Napad on, Nazad off, timers stopped"));
    }

private Q_SLOTS:
    void initTestCase() { test::setGameTitle(); }
    void init()
    {
        m_game = std::make_unique<test::Game>();
        Form1->show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }
    void cleanup() { m_game.reset(); }

    void threeBattlesAndAHaltFromTheKeyboard()
    {
        newGameFromTheKeyboard();
        for (int mission = 1; mission <= 3; ++mission) {
            key(Qt::Key_Return); // "Napad"
            m_game->script.queue(pressEnter);
            fightStartedBattle(31);
            QCOMPARE(Victories, mission);
            QCOMPARE(m_game->script.shown.last(), QStringLiteral("Misija %1").arg(mission + 1));
            QCOMPARE(Form1->Label1->text().left(9), QStringLiteral("Misija %1:").arg(mission + 1));
            QCOMPARE(phase(), QStringLiteral("Napad on, Nazad on, timers stopped"));
        }
        // The fourth battle, halted by a player who tabs to "Nazad".
        key(Qt::Key_Return);
        QCOMPARE(phase(), QStringLiteral("Napad off, Nazad on, timers running"));
        Form1->Timer2Timer();
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Form1->BitBtn2);
        key(Qt::Key_Return);
        QCOMPARE(phase(), QStringLiteral("Napad off, Nazad on, timers stopped"));
        QCOMPARE(CombatHours, 1);
        QCOMPARE(Victories, 3);
    }

    void spaceClicksOnlyTheFocusedButton()
    {
        newGameFromTheKeyboard();
        // No button has the focus until the player gives it one.
        key(Qt::Key_Space);
        QCOMPARE(phase(), QStringLiteral("Napad on, Nazad off, timers stopped"));
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Form1->BitBtn1);
        key(Qt::Key_Space);
        QCOMPARE(phase(), QStringLiteral("Napad off, Nazad on, timers running"));
        QCOMPARE(QApplication::focusWidget(), Form1);
        // Tab reaches "Nazad", which Space and Enter then click.
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Form1->BitBtn2);
        key(Qt::Key_Space);
        QCOMPARE(phase(), QStringLiteral("Napad off, Nazad on, timers stopped"));
    }

    void enterWhileNapadIsDisabled()
    {
        // At start nothing is enabled; after "Nazad" only "Nazad" is.
        key(Qt::Key_Return);
        QCOMPARE(phase(), QStringLiteral("Napad off, Nazad off, timers stopped"));
        newGameFromTheKeyboard();
        key(Qt::Key_Return);
        Form1->BitBtn2->click();
        QCOMPARE(phase(), QStringLiteral("Napad off, Nazad on, timers stopped"));
        key(Qt::Key_Return);
        QCOMPARE(phase(), QStringLiteral("Napad off, Nazad on, timers stopped"));
        // F2 brings "Napad" back, and Enter with it.
        newGameFromTheKeyboard();
        key(Qt::Key_Return);
        QCOMPARE(phase(), QStringLiteral("Napad off, Nazad on, timers running"));
    }

    void commandKeysWaitForDialogsAndErrorBoxes()
    {
        QSignalSpy novas(Form1->Nova1, &QAction::triggered);
        QSignalSpy exits(Form1->Izlaz1, &QAction::triggered);
        // The spies count a command once its handler has returned.
        const auto commandKeysDoNothing = [&](QWidget *window) {
            QCOMPARE(QGuiApplication::focusWindow(), window->windowHandle());
            const auto novasBefore = novas.size();
            key(Qt::Key_F2);
            key(Qt::Key_F12);
            QCOMPARE(novas.size(), novasBefore);
            QCOMPARE(exits.size(), 0);
            QVERIFY(window->isVisible());
        };
        // A briefing.
        m_game->script.queue([&](QWidget *dialog) {
            commandKeysDoNothing(dialog);
            pressEnter(dialog);
        });
        key(Qt::Key_F2);
        QCOMPARE(m_game->script.shown, QStringList{"Misija 1"});

        // The defeat dialog after a lost battle.
        key(Qt::Key_Return);
        m_game->script.queue([&](QWidget *dialog) {
            commandKeysDoNothing(dialog);
            pressEnter(dialog);
        });
        fightStartedBattle(30);
        QCOMPARE(m_game->script.shown, (QStringList{"Misija 1", "Poraz"}));

        // An error box.
        bool boxSeen = false;
        m_game->script.beforeErrorBoxIsDismissed = [&](QMessageBox *box) {
            commandKeysDoNothing(box);
            boxSeen = true;
        };
        platform::guarded([] { throw std::runtime_error("Cannot open file 2.bmp"); });
        QVERIFY(boxSeen);
        QVERIFY(Form1->isVisible());
    }

    // F10, or Alt pressed and released alone, puts the focus on the menu
    // "Igra" without opening it; Down opens it, Escape closes it and then
    // leaves the menu bar, and the window has the focus again, so Enter
    // reaches "Napad". Pressed again on the bar, the key leaves it too.
    void menuBarFromTheKeyboard_data()
    {
        QTest::addColumn<Qt::Key>("menuKey");
        QTest::newRow("F10") << Qt::Key_F10;
        QTest::newRow("Alt alone") << Qt::Key_Alt;
    }
    void menuBarFromTheKeyboard()
    {
        QFETCH(Qt::Key, menuKey);
        const QString ready = QStringLiteral("Napad on, Nazad off, timers stopped");
        const QString inBattle = QStringLiteral("Napad off, Nazad on, timers running");
        newGameFromTheKeyboard();
        key(menuKey);
        QCOMPARE(QApplication::focusWidget(), Form1->MainMenu1);
        QCOMPARE(Form1->MainMenu1->activeAction(), Form1->Igra1->menuAction());
        QVERIFY(!QApplication::activePopupWidget());
        key(Qt::Key_Down);
        QCOMPARE(QApplication::activePopupWidget(), Form1->Igra1);
        QCOMPARE(Form1->Igra1->activeAction(), Form1->Nova1);
        key(Qt::Key_Escape);
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(QApplication::focusWidget(), Form1->MainMenu1);
        key(Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), Form1);
        QVERIFY(!Form1->MainMenu1->activeAction());
        QCOMPARE(phase(), ready);
        key(Qt::Key_Return);
        QCOMPARE(phase(), inBattle);

        // In a battle the key enters the bar and leaves it; the battle goes on.
        key(menuKey);
        QCOMPARE(QApplication::focusWidget(), Form1->MainMenu1);
        key(Qt::Key_Return); // opens the menu, clicks nothing
        QCOMPARE(QApplication::activePopupWidget(), Form1->Igra1);
        key(Qt::Key_Escape);
        key(menuKey);
        QCOMPARE(QApplication::focusWidget(), Form1);
        QCOMPARE(phase(), inBattle);

        // F2 still starts a new game from the bar, which then gives the focus back.
        key(menuKey);
        m_game->script.queue(pressEnter);
        key(Qt::Key_F2);
        QCOMPARE(m_game->script.shown.last(), QStringLiteral("Misija 1"));
        QCOMPARE(phase(), ready);
        key(Qt::Key_Return);
        QCOMPARE(phase(), inBattle);
    }

    void anyKeyLeavesAPhaseOfTheGame()
    {
        // Seeded random keys in whatever window has the focus, dialogs
        // included, between clock ticks and hits: the game is always in one of
        // its five phases, and only Napad starts a battle.
        const QStringList phases{QStringLiteral("Napad off, Nazad off, timers stopped"),
                                 QStringLiteral("Napad on, Nazad off, timers stopped"),
                                 QStringLiteral("Napad on, Nazad on, timers stopped"),
                                 QStringLiteral("Napad off, Nazad on, timers running"),
                                 QStringLiteral("Napad off, Nazad on, timers stopped")};
        constexpr std::array keys{Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Tab, Qt::Key_Backtab,
                                  Qt::Key_Escape, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right,
                                  Qt::Key_Home, Qt::Key_F1, Qt::Key_F2, Qt::Key_F10, Qt::Key_Alt, Qt::Key_Menu,
                                  Qt::Key_A, Qt::Key_N};
        std::mt19937 random(20001216);
        const auto anyKey = [&] { return keys[std::uniform_int_distribution<std::size_t>(0, keys.size() - 1)(random)]; };
        QSignalSpy attacks(Form1->BitBtn1, &QAbstractButton::clicked);
        // Dialogs get a few keys too, then their button.
        m_game->script.unqueuedAnswer = [&](QWidget *dialog) {
            for (int i = int(random() % 4); i > 0; --i)
                key(anyKey());
            if (QApplication::activePopupWidget())
                key(Qt::Key_Escape);
            if (dialog->isVisible())
                test::ModalScript::pressButton(dialog);
        };
        for (int step = 0; step < 3000; ++step) {
            if (QApplication::activePopupWidget())
                key(Qt::Key_Escape);
            const QString before = phase();
            const auto attacksBefore = attacks.size();
            key(anyKey());
            const QString after = phase();
            QVERIFY2(phases.contains(after), qPrintable(after));
            if (after.endsWith(u"running") && !before.endsWith(u"running"))
                QCOMPARE(attacks.size(), attacksBefore + 1);
            if (Form1->Timer2->isEnabled()) {
                Form1->Timer1Timer();
                if (random() % 2 && test::visibleSlot() > 0)
                    Form1->slot(test::visibleSlot())->click();
                Form1->Timer2Timer();
                Form1->Timer3Timer();
                QVERIFY2(phases.contains(phase()), qPrintable(phase()));
            }
            QVERIFY(CombatHours >= 0 && CombatHours <= rules::battleLength);
            QVERIFY(ShotDown >= 0 && Victories >= 0 && BattleHits >= 0);
        }
        QVERIFY(attacks.size() > 10);
        QVERIFY(m_game->script.shown.size() > 10);
    }
};

QTEST_MAIN(TestKeys)
#include "test_keys.moc"
