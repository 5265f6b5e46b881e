// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exit_deadline.h"

#include <cstdio>
#include <unistd.h>

namespace app {

void ExitDeadline::arm(std::chrono::milliseconds limit)
{
    m_watch = std::thread([this, limit] {
        std::unique_lock lock(m_mutex);
        if (m_ended.wait_for(lock, limit, [this] { return m_done; }))
            return;
        std::fprintf(stderr, "The window system did not let the game go within %lld ms; it ends without waiting.\n",
                     static_cast<long long>(limit.count()));
        // Nothing of the game is left to save or flush: its windows are gone.
        _exit(0);
    });
}

ExitDeadline::~ExitDeadline()
{
    {
        const std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_ended.notify_one();
    if (m_watch.joinable())
        m_watch.join();
}

} // namespace app
