#include "timer.h"

#include "failure.h"

#include <algorithm>
#include <climits>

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

void Timer::followTicksOf(Timer &leader)
{
    m_follower = true;
    m_timer.setSingleShot(true);
    m_timer.stop();
    connect(&leader, &Timer::ticked, this, [this] {
        if (m_enabled && m_interval > 0)
            m_timer.start(int(std::min<uint32_t>(m_interval, INT_MAX)));
    });
}

void Timer::restart()
{
    m_timer.stop();
    if (m_enabled && m_interval > 0 && !m_follower)
        m_timer.start(int(std::min<uint32_t>(m_interval, INT_MAX)));
}

void Timer::fire()
{
    guarded(m_onTimer);
    Q_EMIT ticked();
}

} // namespace platform
