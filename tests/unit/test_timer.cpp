// Game timers: interval 0 never ticks, same values change nothing, a new interval restarts the period.
#include "platform/timer.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>

class TestTimer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void intervalZeroDeliversNoTicks()
    {
        int ticks = 0;
        platform::Timer timer(nullptr, QStringLiteral("t"), 0, [&] { ++ticks; });
        timer.setEnabled(true);
        QVERIFY(timer.isEnabled());
        QVERIFY(!timer.isActive());
        QTest::qWait(50);
        QCOMPARE(ticks, 0);
        // Giving it an interval while enabled starts it.
        timer.setInterval(5);
        QTRY_VERIFY(ticks > 0);
        timer.setInterval(0);
        const int before = ticks;
        QTest::qWait(30);
        QCOMPARE(ticks, before);
    }

    void sameValueDoesNotRestart()
    {
        int ticks = 0;
        platform::Timer timer(nullptr, QStringLiteral("t"), 100, [&] { ++ticks; });
        timer.setEnabled(true);
        // Re-setting the same interval or enabled flag every 40 ms must not keep
        // pushing the first tick away.
        QElapsedTimer clock;
        clock.start();
        while (ticks == 0 && clock.elapsed() < 1000) {
            QTest::qWait(40);
            timer.setInterval(100);
            timer.setEnabled(true);
        }
        QVERIFY(ticks > 0);
    }

    void newIntervalRestartsThePeriod()
    {
        int ticks = 0;
        platform::Timer timer(nullptr, QStringLiteral("t"), 100, [&] { ++ticks; });
        timer.setEnabled(true);
        // Alternating new values about every 40 ms restarts the period each
        // time, so a 100 ms or 90 ms timer gets to tick only when a wait ran
        // a whole period long (a busy machine may stall one).
        QElapsedTimer sinceRestart;
        sinceRestart.start();
        qint64 longestGap = 0;
        for (int i = 0; i < 10; ++i) {
            QTest::qWait(40);
            longestGap = std::max(longestGap, sinceRestart.restart());
            timer.setInterval(i % 2 ? 100 : 90);
        }
        QTest::qWait(40);
        longestGap = std::max(longestGap, sinceRestart.elapsed());
        QVERIFY2(ticks == 0 || longestGap >= 90, qPrintable(QStringLiteral("%1 ticks, longest wait %2 ms")
                                                                .arg(ticks).arg(longestGap)));
    }

    void stoppedTimerDeliversNothing()
    {
        int ticks = 0;
        platform::Timer timer(nullptr, QStringLiteral("t"), 5, [&] { ++ticks; });
        timer.setEnabled(true);
        QTRY_VERIFY(ticks > 0);
        timer.setEnabled(false);
        const int before = ticks;
        QTest::qWait(30);
        QCOMPARE(ticks, before);
    }

    void followerTicksOnceAfterEachLeaderTick()
    {
        int leaderTicks = 0;
        int followerTicks = 0;
        platform::Timer leader(nullptr, QStringLiteral("leader"), 30, [&] { ++leaderTicks; });
        platform::Timer follower(nullptr, QStringLiteral("follower"), 1, [&] {
            ++followerTicks;
            // The follower looks after every leader tick, before the next one.
            QCOMPARE(followerTicks, leaderTicks);
        });
        follower.followTicksOf(leader);
        follower.setEnabled(true);
        QTest::qWait(20);
        QCOMPARE(followerTicks, 0); // nothing to look at before the leader ticks
        leader.setEnabled(true);
        QTRY_VERIFY(followerTicks >= 3);
        follower.setEnabled(false);
        const int before = followerTicks;
        QTest::qWait(80);
        QCOMPARE(followerTicks, before);
        QVERIFY(leaderTicks > before);
    }
};

QTEST_MAIN(TestTimer)
#include "test_timer.moc"
