// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// A failing handler ends at the failure and is reported in the error box; the game goes on.
#include "platform/failure.h"
#include "picture/error.h"

#include "game_test.h"

// Two sides of failure reporting are checked: the rule that ends a message with a full stop, row
// by row on the text alone, and a guarded handler that throws, whose error box is read back from
// the modal script. The second builds on the first, since the thrown text gains its full stop on
// the way to the box.
class TestFailure : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::setGameTitle(); }

    void fullStopRule_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Cannot open file 1.bmp" << "Cannot open file 1.bmp.";
        // The last character's code decides, against the dot's 0x2E: ")" is 0x29 and stays bare,
        // while "2" at 0x32 gains a dot.
        QTest::newRow("closing bracket sorts before the dot") << "Unknown picture file extension (.txt)"
                                                                << "Unknown picture file extension (.txt)";
        QTest::newRow("full stop") << "Done." << "Done.";
        QTest::newRow("digit") << "Error 42" << "Error 42.";
        QTest::newRow("comma sorts before the dot") << "a," << "a,";
        QTest::newRow("slash sorts after") << "a/" << "a/.";
        QTest::newRow("empty") << "" << "";
    }
    void fullStopRule()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(platform::errorBoxText(message), shown);
    }

    void guardReportsAndStopsTheHandler()
    {
        // Set up before the guarded call, so that it is there to record the box.
        test::ModalScript script;
        QStringList steps;
        platform::guarded([&] {
            steps << "before";
            throw picture::Error("Stream read error");
            steps << "after";
        });
        QCOMPARE(steps, QStringList{"before"});
        QCOMPARE(script.errorTexts, QStringList{"Stream read error."});
        QCOMPARE(script.errorTitles, QStringList{test::gameTitle()});
        // A handler that does not fail shows nothing.
        platform::guarded([&] { steps << "fine"; });
        QCOMPARE(script.errorTexts.size(), 1);
    }
};

QTEST_MAIN(TestFailure)
#include "test_failure.moc"
