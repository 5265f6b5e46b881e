// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// The bound on the game's teardown: a teardown that hangs ends at the
// deadline with exit code 0; one that ends in time is not cut short.

#include "app/exit_deadline.h"

#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Runs BODY in a child process and returns its wait status. A child still
// running 20 s on is ended by its alarm, so a broken deadline fails the
// test rather than hanging it.
template<typename Body>
int inChild(Body body)
{
    const pid_t child = fork();
    if (child == 0) {
        alarm(20);
        body();
        _exit(99);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

} // namespace

class TestExitDeadline : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void endsAHungTeardown()
    {
        const int status = inChild([] {
            app::ExitDeadline deadline;
            deadline.arm(100ms);
            for (;;)
                pause();
        });
        QVERIFY2(WIFEXITED(status), "the hung teardown was not ended by the deadline");
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    void leavesATimelyTeardownAlone()
    {
        const int status = inChild([] {
            {
                app::ExitDeadline deadline;
                deadline.arm(100ms);
            }
            // Well past the deadline: only the process's own exit code may end it.
            usleep(400'000);
            _exit(7);
        });
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 7);
    }
};

QTEST_APPLESS_MAIN(TestExitDeadline)
#include "test_exit_deadline.moc"
