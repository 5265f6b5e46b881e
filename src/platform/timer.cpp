// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "timer.h"

#include "failure.h"

#include <QSocketNotifier>

#include <algorithm>
#include <climits>

#include <sys/timerfd.h>
#include <unistd.h>

namespace platform {

Timer::Timer(QObject *parent, const QString &name, uint32_t interval, std::function<void()> onTimer)
    : QObject{parent}
    , m_interval{interval}
    , m_onTimer{std::move(onTimer)}
{
    setObjectName(name);
    // Precise timers keep a 1000 ms clock from drifting over a battle.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Timer::fire);
}

void Timer::setInterval(uint32_t interval)
{
    if (interval == m_interval)
        return;
    m_interval = interval;
    restart();
}

void Timer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    restart();
}

Timer::~Timer()
{
    if (m_deadlineFd >= 0)
        ::close(m_deadlineFd);
}

bool Timer::isActive() const
{
    return m_timer.isActive() || m_armed;
}

void Timer::followTicksOf(Timer &leader)
{
    m_follower = true;
    m_timer.setSingleShot(true);
    m_timer.stop();
    // Qt rounds every timer's wait up to a whole millisecond, so a 1 ms timer
    // fires 1 to 2 ms after it starts. The follower's one tick is when a
    // battle's verdict is due: a timer of the kernel's keeps it one interval
    // after the leader's. Without one, Qt's timer does, less exactly.
    m_deadlineFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_deadlineFd >= 0) {
        auto *deadline = new QSocketNotifier(qintptr(m_deadlineFd), QSocketNotifier::Read, this);
        connect(deadline, &QSocketNotifier::activated, this, [this] {
            uint64_t expirations = 0;
            const bool expired = ::read(m_deadlineFd, &expirations, sizeof expirations) == sizeof expirations;
            if (expired && m_armed) {
                m_armed = false;
                fire();
            }
        });
    }
    connect(&leader, &Timer::ticked, this, [this] {
        if (m_enabled && m_interval > 0)
            startFollowerTick();
    });
}

void Timer::startFollowerTick()
{
    const uint32_t ms = std::min<uint32_t>(m_interval, INT_MAX);
    if (m_deadlineFd >= 0) {
        itimerspec due{};
        due.it_value.tv_sec = time_t(ms / 1000);
        due.it_value.tv_nsec = long(ms % 1000) * 1'000'000L;
        m_armed = timerfd_settime(m_deadlineFd, 0, &due, nullptr) == 0;
        if (m_armed)
            return;
    }
    m_timer.start(int(ms));
}

void Timer::restart()
{
    m_timer.stop();
    if (m_armed) {
        const itimerspec never{};
        timerfd_settime(m_deadlineFd, 0, &never, nullptr);
        m_armed = false;
    }
    if (m_enabled && m_interval > 0 && !m_follower)
        m_timer.start(int(std::min<uint32_t>(m_interval, INT_MAX)));
}

void Timer::fire()
{
    guarded(m_onTimer);
    Q_EMIT ticked();
}

} // namespace platform
