// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace app {

// A bound on the game's teardown once its last window has closed. Qt 6.4's
// Wayland plugin can deadlock while it closes its connection to the
// compositor (its event thread waits for a read that no other thread will
// make), which would leave a game with no window that never ends. Once armed,
// the process ends with exit code 0 at the deadline, unless the deadline is
// destroyed first.
class ExitDeadline
{
public:
    ExitDeadline() = default;
    ExitDeadline(const ExitDeadline &) = delete;
    ExitDeadline &operator=(const ExitDeadline &) = delete;
    ~ExitDeadline();

    // Once only.
    void arm(std::chrono::milliseconds limit);

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_watch;
};

} // namespace app
