// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Clocks and small statistics shared by the benchmark programs.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <vector>

namespace bench {

inline int64_t nanoseconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// Wall time, immune to clock changes.
inline int64_t wallNs()
{
    return nanoseconds(CLOCK_MONOTONIC);
}

// CPU time of this thread: what a single-threaded decoder costs, without the
// time other programs on a shared machine take from it.
inline int64_t threadCpuNs()
{
    return nanoseconds(CLOCK_THREAD_CPUTIME_ID);
}

// CPU time of the whole process, all threads (the X connection's reader too).
inline int64_t processCpuNs()
{
    return nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
}

// The calling thread's account with the scheduler at one moment: wall time,
// time it has run and time it has waited on a run queue for a CPU, all in
// nanoseconds (/proc/thread-self/schedstat; zero where the kernel keeps none).
struct ThreadTime
{
    int64_t wallNs{0};
    int64_t runNs{0};
    int64_t waitNs{0};
};

inline ThreadTime threadTime()
{
    ThreadTime time{wallNs(), 0, 0};
    if (std::FILE *file = std::fopen("/proc/thread-self/schedstat", "r")) {
        long long run = 0, wait = 0;
        if (std::fscanf(file, "%lld %lld", &run, &wait) == 2) {
            time.runNs = run;
            time.waitNs = wait;
        }
        std::fclose(file);
    }
    return time;
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

// "met" or "missed" beside a figure: information only, never an exit code.
inline const char *verdict(bool met)
{
    return met ? "met" : "missed";
}

} // namespace bench
