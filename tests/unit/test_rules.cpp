// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// The target's random source and the campaign's arithmetic follow fixed rules.
#include "rules/battle.h"
#include "rules/random.h"

#include <QTest>

// The rules are pinned to exact values: a check makes its own generator or passes plain numbers,
// so none depends on another and no application object is needed. The generator is followed from
// single draws with known states to the spread of many; the campaign rows sit on both sides of
// each boundary.
class TestRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void generatorFromKnownState()
    {
        // state' = state * 134775813 + 1 (mod 2^32); draw(n) = upper half of state' * n.
        rules::Random random;
        // A new generator starts from state 0, so its first step gives 0 * 134775813 + 1 = 1.
        QCOMPARE(random.draw(20), 0u);              // state 1
        QCOMPARE(random.state(), 1u);
        QCOMPARE(random.draw(20), 0u);              // state 134775814
        QCOMPARE(random.state(), 134775814u);
        // 3698175007 * 100 / 2^32 is 86.1, cut to 86; the product needs 64 bits.
        QCOMPARE(random.draw(100), 86u);            // state 3698175007
        QCOMPARE(random.state(), 3698175007u);
        QCOMPARE(random.draw(0xffffffffu), 870078619u); // state 870078620: the widest range yields nearly the state
    }

    void zeroAndOneAlwaysYieldZeroButAdvance()
    {
        rules::Random random;
        random.seed(123456789);
        // A draw that can only be 0 still has to step the state: returning early would shift the
        // draws after it.
        QCOMPARE(random.draw(0), 0u);
        QCOMPARE(random.state(), 2335298922u);
        QCOMPARE(random.draw(1), 0u);
        QCOMPARE(random.state(), 1699992339u);
    }

    void drawsAreEvenOverManySteps()
    {
        rules::Random random;
        random.seed(42);
        std::array<int, 20> counts{};
        // 200000 draws over 20 values average 10000 each, give or take 5%. The fixed seed repeats
        // the same counts on each run, and at() throws on a draw of 20 or more.
        for (int i = 0; i < 200000; ++i)
            ++counts.at(random.draw(20));
        for (int count : counts)
            QVERIFY2(count > 9500 && count < 10500, qPrintable(QString::number(count)));
    }

    void seedIsMillisecondsOfTheUtcDay()
    {
        QVERIFY(rules::millisecondsSinceUtcMidnight() < 24u * 60 * 60 * 1000);
    }

    void verdict_data()
    {
        QTest::addColumn<int>("hits");
        QTest::addColumn<bool>("won");
        QTest::newRow("none") << 0 << false;
        QTest::newRow("30 loses") << 30 << false;
        QTest::newRow("31 wins") << 31 << true;
        QTest::newRow("60") << 60 << true;
    }
    void verdict()
    {
        QFETCH(int, hits);
        QFETCH(bool, won);
        QCOMPARE(rules::battleWon(hits), won);
    }

    void whatFollowsAWin_data()
    {
        QTest::addColumn<int>("victories");
        QTest::addColumn<rules::AfterWin>("after");
        QTest::newRow("1") << 1 << rules::AfterWin::Briefing;
        QTest::newRow("23") << 23 << rules::AfterWin::Briefing;
        // 24 is the only row that ends in victory; 25 and 0 lie outside the campaign.
        QTest::newRow("24") << 24 << rules::AfterWin::Victory;
        QTest::newRow("25") << 25 << rules::AfterWin::Nothing;
        QTest::newRow("0") << 0 << rules::AfterWin::Nothing;
    }
    void whatFollowsAWin()
    {
        QFETCH(int, victories);
        QFETCH(rules::AfterWin, after);
        QCOMPARE(rules::afterWin(victories), after);
    }
};

QTEST_APPLESS_MAIN(TestRules)
#include "test_rules.moc"
