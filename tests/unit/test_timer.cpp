// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// Game timers: interval 0 never ticks, same values change nothing, a new interval restarts the period, a stopped
// timer is silent, and a follower ticks once after each tick of its leader, with the kernel's timer or without.
//
// The checks read the order of ticks and their counts, never a length of time. The timers that set values are
// Qt timers like the one checked, and Qt runs the timers that are due in the order they fell due, so the order is
// the same on a loaded machine. A leader waits for its follower's tick before it ticks again. A check that a timer
// did not tick first lets a like timer tick a few times, so that it fails for a timer that ticks when it should not.
#include "platform/timer.h"

#include <QSocketNotifier>
#include <QTest>

#include <algorithm>
#include <functional>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A timer with the given interval, enabled now and stopped by its own `ticks`-th tick. Once it has ticked that
// often, a timer with that interval that was running all the while has had its chances to tick too.
bool likeTimerTicked(uint32_t interval, int ticks)
{
    int count = 0;
    platform::Timer like(nullptr, QStringLiteral("like"), interval, [&] { ++count; });
    QObject::connect(&like, &platform::Timer::ticked, [&] {
        if (count == ticks)
            like.setEnabled(false);
    });
    like.setEnabled(true);
    return QTest::qWaitFor([&] { return count == ticks; });
}

// Leaves the process no free file descriptor while it lives, so a follower
// cannot have the kernel's timer and keeps to Qt's.
class NoFileDescriptorLeft
{
public:
    NoFileDescriptorLeft()
    {
        getrlimit(RLIMIT_NOFILE, &m_limit);
        // Descriptors are handed out lowest first: the next one is this.
        const int next = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (next >= 0)
            ::close(next);
        rlimit none = m_limit;
        none.rlim_cur = rlim_t(std::max(next, 0));
        setrlimit(RLIMIT_NOFILE, &none);
    }
    ~NoFileDescriptorLeft() { setrlimit(RLIMIT_NOFILE, &m_limit); }

private:
    rlimit m_limit{};
};

// The follower checks run with the kernel's timer and with Qt's.
void addFollowerRows()
{
    QTest::addColumn<bool>("kernelTimer");
    QTest::newRow("kernel timer") << true;
    QTest::newRow("Qt timer, no file descriptor left") << false;
}

void follow(platform::Timer &follower, platform::Timer &leader, bool kernelTimer)
{
    if (kernelTimer) {
        follower.followTicksOf(leader);
    } else {
        NoFileDescriptorLeft noneLeft;
        follower.followTicksOf(leader);
    }
}

} // namespace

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
        QVERIFY(likeTimerTicked(5, 4));
        QCOMPARE(ticks, 0);
        // Giving it an interval while enabled starts it; its second tick sets 0 again, which stops it.
        connect(&timer, &platform::Timer::ticked, this, [&] {
            if (ticks == 2)
                timer.setInterval(0);
        });
        timer.setInterval(5);
        QVERIFY(timer.isActive());
        QTRY_COMPARE(ticks, 2);
        QVERIFY(timer.isEnabled());
        QVERIFY(!timer.isActive());
        QVERIFY(likeTimerTicked(5, 4));
        QCOMPARE(ticks, 2);
    }

    // Another timer sets the value the timer already has at 60 ms and 120 ms,
    // and stops it at 120 ms: the 100 ms timer's first tick still comes between.
    void sameValueDoesNotRestart_data()
    {
        QTest::addColumn<bool>("sameInterval"); // or else the same enabled flag
        QTest::newRow("interval") << true;
        QTest::newRow("enabled flag") << false;
    }
    void sameValueDoesNotRestart()
    {
        QFETCH(bool, sameInterval);
        QStringList order;
        platform::Timer timer(nullptr, QStringLiteral("t"), 100, [&] { order << "tick"; });
        int sets = 0;
        platform::Timer setter(nullptr, QStringLiteral("setter"), 60, [&] {
            order << "same value";
            if (sameInterval)
                timer.setInterval(100);
            else
                timer.setEnabled(true);
        });
        connect(&setter, &platform::Timer::ticked, this, [&] {
            if (++sets == 2) {
                setter.setEnabled(false);
                timer.setEnabled(false);
            }
        });
        timer.setEnabled(true);
        setter.setEnabled(true);
        QTRY_VERIFY(!timer.isActive() && !setter.isActive());
        QCOMPARE(order, (QStringList{"same value", "tick", "same value"}));
    }

    // Another timer sets 90 ms and 100 ms by turns, five times, every 60 ms:
    // each new value starts the period again, so the timer first ticks after the last.
    void newIntervalRestartsThePeriod()
    {
        QStringList order;
        platform::Timer timer(nullptr, QStringLiteral("t"), 100, [&] { order << "tick"; });
        int sets = 0;
        platform::Timer setter(nullptr, QStringLiteral("setter"), 60, [&] {
            const uint32_t interval = timer.interval() == 100 ? 90 : 100;
            order << QString::number(interval);
            timer.setInterval(interval);
        });
        connect(&timer, &platform::Timer::ticked, this, [&] { timer.setEnabled(false); });
        connect(&setter, &platform::Timer::ticked, this, [&] {
            if (++sets == 5)
                setter.setEnabled(false);
        });
        timer.setEnabled(true);
        setter.setEnabled(true);
        QTRY_VERIFY(!timer.isActive() && !setter.isActive());
        QCOMPARE(order, (QStringList{"90", "100", "90", "100", "90", "tick"}));
        QCOMPARE(timer.interval(), 90u);
    }

    void stoppedTimerDeliversNothing()
    {
        int ticks = 0;
        platform::Timer timer(nullptr, QStringLiteral("t"), 5, [&] { ++ticks; });
        // Made with an interval, it waits to be enabled.
        QVERIFY(!timer.isEnabled());
        QVERIFY(!timer.isActive());
        QVERIFY(likeTimerTicked(5, 4));
        QCOMPARE(ticks, 0);
        // Enabled, it ticks; its second tick disables it, and none follows.
        connect(&timer, &platform::Timer::ticked, this, [&] {
            if (ticks == 2)
                timer.setEnabled(false);
        });
        timer.setEnabled(true);
        QTRY_COMPARE(ticks, 2);
        QVERIFY(!timer.isActive());
        QVERIFY(likeTimerTicked(5, 4));
        QCOMPARE(ticks, 2);
    }

    // The leader here stops at each tick and starts again at the follower's,
    // so that no leader tick comes before the follower has looked.
    void followerTicksOnceAfterEachLeaderTick_data()
    {
        addFollowerRows();
    }
    void followerTicksOnceAfterEachLeaderTick()
    {
        QFETCH(bool, kernelTimer);
        QStringList order;
        platform::Timer leader(nullptr, QStringLiteral("leader"), 20, [&] { order << "leader"; });
        platform::Timer follower(nullptr, QStringLiteral("follower"), 5, [&] { order << "follower"; });
        follow(follower, leader, kernelTimer);
        QCOMPARE(follower.findChildren<QSocketNotifier *>().size(), kernelTimer ? 1 : 0);
        follower.setEnabled(true);
        // Nothing to look at before the leader ticks.
        QVERIFY(!follower.isActive());
        QVERIFY(likeTimerTicked(5, 4));
        QVERIFY(order.isEmpty());

        bool dueAfterEachLeaderTick = true;
        connect(&leader, &platform::Timer::ticked, this, [&] {
            // Due one interval on, not in the leader's tick.
            dueAfterEachLeaderTick = dueAfterEachLeaderTick && follower.isActive() && order.last() == "leader";
            leader.setEnabled(false);
        });
        connect(&follower, &platform::Timer::ticked, this, [&] {
            if (order.count(QStringLiteral("follower")) < 3)
                leader.setEnabled(true);
        });
        leader.setEnabled(true);
        QTRY_COMPARE(order.size(), 6);
        QVERIFY(dueAfterEachLeaderTick);
        QVERIFY(!follower.isActive());
        QVERIFY(likeTimerTicked(5, 4));
        QCOMPARE(order, (QStringList{"leader", "follower", "leader", "follower", "leader", "follower"}));
    }

    void disabledFollowerLooksAfterNothing_data()
    {
        addFollowerRows();
    }
    void disabledFollowerLooksAfterNothing()
    {
        QFETCH(bool, kernelTimer);
        QStringList order;
        platform::Timer leader(nullptr, QStringLiteral("leader"), 20, [&] { order << "leader"; });
        platform::Timer follower(nullptr, QStringLiteral("follower"), 5, [&] { order << "follower"; });
        follow(follower, leader, kernelTimer);
        // The leader ticks once each time it is enabled; what else happens in its tick is the step's.
        std::function<void()> inLeaderTick;
        connect(&leader, &platform::Timer::ticked, this, [&] {
            leader.setEnabled(false);
            if (inLeaderTick)
                inLeaderTick();
        });
        const auto leaderTicksOnce = [&] {
            const qsizetype before = order.count(QStringLiteral("leader"));
            leader.setEnabled(true);
            return QTest::qWaitFor([&] { return order.count(QStringLiteral("leader")) == before + 1; });
        };

        // Disabled when the leader ticks.
        QVERIFY(leaderTicksOnce());
        QVERIFY(!follower.isActive());
        // Disabled after the leader's tick, while its own is due.
        follower.setEnabled(true);
        inLeaderTick = [&] {
            QVERIFY(follower.isActive());
            follower.setEnabled(false);
            QVERIFY(!follower.isActive());
        };
        QVERIFY(leaderTicksOnce());
        QVERIFY(likeTimerTicked(5, 4));
        QCOMPARE(order, (QStringList{"leader", "leader"}));
        // Enabled again, the same follower looks after the next leader tick.
        inLeaderTick = {};
        follower.setEnabled(true);
        QVERIFY(leaderTicksOnce());
        QTRY_COMPARE(order.size(), 4);
        QVERIFY(likeTimerTicked(5, 4));
        QCOMPARE(order, (QStringList{"leader", "leader", "leader", "follower"}));
    }
};

QTEST_MAIN(TestTimer)
#include "test_timer.moc"
