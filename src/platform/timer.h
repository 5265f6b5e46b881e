// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace platform {

// A game timer with the results the game is built on, which QTimer alone does
// not give: an interval of 0 delivers no ticks at all; setting the interval or
// the enabled flag to the value it already has changes nothing; a new interval
// restarts a running timer's period. Ticks run through the failure guard.
class Timer : public QObject
{
    Q_OBJECT

public:
    Timer(QObject *parent, const QString &name, uint32_t interval, std::function<void()> onTimer);
    ~Timer() override;

    uint32_t interval() const { return m_interval; }
    void setInterval(uint32_t interval);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Instead of ticking every interval, tick once, one interval after each
    // tick of the leader, while enabled. A poll that only has something to
    // check after the leader's ticks gives the same results without waking
    // the process every millisecond.
    void followTicksOf(Timer &leader);

    bool isActive() const;

Q_SIGNALS:
    void ticked();

private:
    void fire();
    void restart();
    void startFollowerTick();

    QTimer m_timer;
    uint32_t m_interval;
    bool m_enabled{false};
    bool m_follower{false};
    int m_deadlineFd{-1}; // a follower's kernel timer
    bool m_armed{false};  // ... and whether its tick is due
    std::function<void()> m_onTimer;
};

} // namespace platform
