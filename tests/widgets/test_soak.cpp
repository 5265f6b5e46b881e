// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole campaign at full speed with a restless player: random clicks,
// keys and window sizes between the clock's ticks, every target of a battle
// still shot by a real click, and each dialog answered from the keyboard or
// by the mouse. Then a campaign lost in its first battle, and "Nova".
// The run is seeded; BRANTEK_SOAK_SEED repeats the one a failure printed.
#include "main_window/form1.h"
#include "platform/bit_button.h"
#include "platform/gauge.h"
#include "platform/label.h"
#include "platform/timer.h"

#include "battle.h"
#include "game_test.h"
#include "keys.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMenuBar>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>

#include <array>
#include <memory>

namespace {

// Keys that leave a battle running whatever holds the focus: no command key,
// no menu key, and Enter and Space only where they click no button.
constexpr std::array restlessKeys{Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,
                                  Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown, Qt::Key_Escape,
                                  Qt::Key_A, Qt::Key_N, Qt::Key_F1, Qt::Key_Return, Qt::Key_Space};

// The test's ticks are the only ones in a battle. Qt's test functions run
// the event loop after each key and click, where the game's own timers (plain
// QTimers without a parent inside its timer controls) would tick as well:
// while the battle clock runs, their timer events are held back.
class GameTimersHeld : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return event->type() == QEvent::Timer && Form1 && Form1->Timer2->isEnabled() && !watched->parent()
               && qobject_cast<QTimer *>(watched);
    }
};

using test::key;

// A left click on a widget, delivered to its window as the window system
// delivers it: the game's click rules see presses there.
void click(QWidget *widget, QPoint at)
{
    QWidget *window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, at));
}

} // namespace

class TestSoak : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Game> m_game;
    GameTimersHeld m_timersHeld;
    QRandomGenerator m_random;
    quint32 m_seed = 0;
    QStringList m_focusAtOpening; // "title: control" for each dialog shown
    QStringList m_enterIgnored;   // dialogs where Enter did not press the button

    int below(int n) { return int(m_random.bounded(quint32(n))); }

    QByteArray where() const
    {
        return QStringLiteral("seed %1 (BRANTEK_SOAK_SEED=%1 repeats this run), mission %2, hour %3")
            .arg(m_seed)
            .arg(Victories + 1)
            .arg(CombatHours)
            .toLocal8Bit();
    }

    // One to three things a restless player does between two ticks.
    void restless()
    {
        for (int n = 1 + below(3); n > 0; --n) {
            switch (below(3)) {
            case 0: { // a click anywhere on the battlefield or the panel, but not on a button or the menu bar
                const QPoint at(below(Form1->windowHandle()->width()), below(Form1->windowHandle()->height()));
                QWidget *under = Form1->childAt(at);
                if (under && !qobject_cast<QAbstractButton *>(under) && !qobject_cast<QMenuBar *>(under))
                    click(under, under->mapFrom(Form1, at));
                break;
            }
            case 1: { // a key, but not one that would click a button
                const Qt::Key k = restlessKeys[below(int(restlessKeys.size()))];
                const bool clicks = (k == Qt::Key_Return || k == Qt::Key_Space)
                                    && qobject_cast<QAbstractButton *>(QApplication::focusWidget());
                if (!clicks)
                    key(k);
                break;
            }
            case 2: { // the window dragged to another size, or maximised, on this screen
                const QSize screen = Form1->screen()->availableSize();
                if (below(4) == 0) {
                    Form1->showMaximized();
                } else {
                    Form1->showNormal();
                    Form1->resize(745 + below(screen.width() - 745), 498 + below(screen.height() - 498));
                }
                break;
            }
            }
        }
    }

    // A started battle, tick by tick through the handlers: the shown
    // target is shot by a click in its middle until the battle is won
    // (`hits` of them, then only now and then), the player fidgeting between.
    void fight(int hits)
    {
        for (int tick = 0; tick < rules::battleLength; ++tick) {
            Form1->Timer1Timer();
            restless();
            const int shown = test::visibleSlot();
            QVERIFY2(shown >= 0, where());
            if (shown > 0 && (BattleHits < hits || below(4) == 0) && BattleHits <= hits) {
                QWidget *target = Form1->slot(shown);
                click(target, target->rect().center());
            }
            restless();
            Form1->Timer2Timer();
            QCOMPARE(CombatHours, tick + 1); // the test's ticks only
            Form1->Timer3Timer();
        }
    }

    // Each dialog as it opens: "Start" (or the ending's button) holds the
    // focus; keys that do nothing there, then Enter or a click on the button.
    void answer(QWidget *dialog)
    {
        QWidget *button = dialog->findChild<QWidget *>(QStringLiteral("BitBtn1"));
        if (!QTest::qWaitFor([dialog] { return QGuiApplication::focusWindow() == dialog->windowHandle(); }))
            qWarning("%s did not take the focus", qPrintable(dialog->windowTitle()));
        QWidget *focused = QApplication::focusWidget();
        m_focusAtOpening << dialog->windowTitle() + QStringLiteral(": ") + (focused ? focused->objectName() : QStringLiteral("none"));
        for (int n = below(3); n > 0; --n)
            key(std::array{Qt::Key_Escape, Qt::Key_F2, Qt::Key_F12}[below(3)]);
        if (below(2)) {
            key(Qt::Key_Return);
            if (dialog->isVisible()) {
                m_enterIgnored << dialog->windowTitle();
                click(button, button->rect().center());
            }
        } else {
            click(button, button->rect().center());
        }
    }

private Q_SLOTS:
    void initTestCase() { test::setGameTitle(); }
    void init()
    {
        m_seed = qEnvironmentVariableIsSet("BRANTEK_SOAK_SEED")
                     ? quint32(qEnvironmentVariableIntValue("BRANTEK_SOAK_SEED"))
                     : QRandomGenerator::global()->generate();
        qInfo("seed %u", m_seed);
        m_random.seed(m_seed);
        qApp->installEventFilter(&m_timersHeld);
        m_game = std::make_unique<test::Game>();
        m_game->script.unqueuedAnswer = [this](QWidget *dialog) { answer(dialog); };
        Form1->show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }
    void cleanup() { m_game.reset(); }

    void wholeCampaignThenALostOne()
    {
        key(Qt::Key_F2);
        for (int mission = 1; mission <= 24; ++mission) {
            QVERIFY2(Form1->BitBtn1->isEnabled(), where());
            click(Form1->BitBtn1, Form1->BitBtn1->rect().center()); // "Napad"
            QVERIFY2(Form1->Timer2->isEnabled(), where());
            fight(31);
            QCOMPARE(Victories, mission);
        }
        QCOMPARE(m_game->script.shown.size(), 25);
        QCOMPARE(m_game->script.shown.last(), QStringLiteral("Pobeda"));
        QCOMPARE(Form1->Gauge1->percentDone(), 100);
        QCOMPARE(ShotDown, Form1->Label9->text().toInt());

        // A new campaign, lost in its first battle; then "Nova" once more.
        key(Qt::Key_F2);
        QCOMPARE(m_game->script.shown.last(), QStringLiteral("Misija 1"));
        click(Form1->BitBtn1, Form1->BitBtn1->rect().center());
        fight(0);
        QCOMPARE(m_game->script.shown.last(), QStringLiteral("Poraz"));
        QCOMPARE(Victories, 0);
        key(Qt::Key_F2);
        QCOMPARE(m_game->script.shown.last(), QStringLiteral("Misija 1"));
        QCOMPARE(Form1->Label1->text(), QStringLiteral("Misija 1: Unistenje terorista"));
        QVERIFY(Form1->BitBtn1->isEnabled());
        QVERIFY(m_game->script.errorTexts.isEmpty());

        // Every dialog opened with its button holding the focus.
        for (const QString &opening : std::as_const(m_focusAtOpening))
            QVERIFY2(opening.endsWith(u": BitBtn1"), qPrintable(opening + QStringLiteral(", ") + QString::fromLocal8Bit(where())));
        QCOMPARE(m_focusAtOpening.size(), 28);
        QVERIFY2(m_enterIgnored.isEmpty(), qPrintable(m_enterIgnored.join(u", ")));
    }
};

QTEST_MAIN(TestSoak)
#include "test_soak.moc"
