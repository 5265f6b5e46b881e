// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// A hit is a left press on a shown target and its release inside that slot; double clicks and other buttons count nothing.
#include "app/roster.h"
#include "main_window/form1.h"
#include "platform/dock_area.h"
#include "platform/panel.h"

#include "battle.h"
#include "game_test.h"

#include <QMenuBar>
#include <QWindow>

#include <memory>

class TestClicks : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Game> m_game;

    static QWindow *window() { return Form1->windowHandle(); }
    static QPoint centreOf(int k)
    {
        platform::Image *slot = Form1->slot(k);
        return slot->mapTo(Form1, slot->rect().center());
    }
    // Shows the target in slot k, as a spawner tick would.
    static void showTarget(int k)
    {
        for (int i = 1; i <= rules::slotCount; ++i)
            Form1->slot(i)->setVisible(i == k);
    }

private Q_SLOTS:
    void initTestCase()
    {
        test::setGameTitle();
        m_game = std::make_unique<test::Game>();
        Form1->resize(800, 600);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        Form1->Nova1Click();
        Form1->BitBtn1Click();
        // Ticks come from the test, not from the clock.
        Form1->Timer1->setEnabled(false);
        Form1->Timer2->setEnabled(false);
        Form1->Timer3->setEnabled(false);
    }
    void cleanupTestCase()
    {
        m_game.reset();
    }
    void init() { resetCounters(); }

    void clickOnTheTargetHits()
    {
        showTarget(7);
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(7));
        QCOMPARE(ShotDown, 1);
        QVERIFY(Form1->slot(7)->isHidden());
        QCOMPARE(Form1->Label9->text(), QStringLiteral("1"));
    }

    void pressHeldWhileTheTargetMoves()
    {
        showTarget(3);
        QTest::mousePress(window(), Qt::LeftButton, {}, centreOf(3));
        showTarget(12); // a spawner tick while the button is held
        QTest::mouseRelease(window(), Qt::LeftButton, {}, centreOf(3) + QPoint(20, 10));
        QCOMPARE(ShotDown, 1);
        QVERIFY(!Form1->slot(12)->isHidden()); // the new target stays and can be hit too
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(12));
        QCOMPARE(ShotDown, 2);
    }

    void releaseOutsideTheSlotCountsNothing()
    {
        showTarget(5);
        QTest::mousePress(window(), Qt::LeftButton, {}, centreOf(5));
        QTest::mouseRelease(window(), Qt::LeftButton, {}, centreOf(5) + QPoint(70, 0)); // 64 is the half width
        QCOMPARE(ShotDown, 0);
        QVERIFY(!Form1->slot(5)->isHidden());
    }

    void pressBesideReleaseOnTheTarget()
    {
        showTarget(0);
        QTest::mousePress(window(), Qt::LeftButton, {}, centreOf(8));
        showTarget(8); // the target appears under the held button
        QTest::mouseRelease(window(), Qt::LeftButton, {}, centreOf(8));
        QCOMPARE(ShotDown, 0);
    }

    void secondPressOfADoubleClick()
    {
        showTarget(9);
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(9));
        QCOMPARE(ShotDown, 1);
        showTarget(9); // a new target in the same place before the second press
        // The second press follows at once: within the double-click time.
        QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(9));
        QCOMPARE(ShotDown, 1);
        QVERIFY(!Form1->slot(9)->isHidden());
    }

    void otherButtonsAndHiddenSlots()
    {
        showTarget(2);
        QTest::mouseClick(window(), Qt::RightButton, {}, centreOf(2));
        QTest::mouseClick(window(), Qt::MiddleButton, {}, centreOf(2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(4)); // a hidden slot: the background
        QCOMPARE(ShotDown, 0);
        QVERIFY(!Form1->slot(2)->isHidden());
    }

    void coveredSlotsTakeNoClicks()
    {
        // In a window this low the fourth row lies under the gauge and the panel.
        Form1->resize(800, 450);
        QTRY_COMPARE(Form1->Client->height(), 450 - Form1->MainMenu1->height());
        showTarget(16);
        const QPoint underPanel = Form1->slot(16)->mapTo(Form1, QPoint(60, 75));
        QVERIFY(Form1->Panel1->geometry().contains(Form1->Client->mapFrom(Form1, underPanel)));
        QTest::mouseClick(window(), Qt::LeftButton, {}, underPanel);
        QCOMPARE(ShotDown, 0);
    }

    void panelHidesCoveredSlots()
    {
        // A target under the panel shows nowhere on it, not even between its labels.
        Form1->resize(800, 450);
        QTRY_COMPARE(Form1->Client->height(), 450 - Form1->MainMenu1->height());
        const QRect panel = Form1->Panel1->geometry();
        QVERIFY(panel.intersects(Form1->slot(18)->geometry()));
        showTarget(0);
        const QImage withoutTarget = Form1->Client->grab(panel).toImage();
        showTarget(18);
        const QImage withTarget = Form1->Client->grab(panel).toImage();
        QCOMPARE(withTarget, withoutTarget);
    }
};

QTEST_MAIN(TestClicks)
#include "test_clicks.moc"
