// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// Watches an X display for a named top-level window being mapped, without
// polling: the root window's substructure events say the moment it happens.
//
//   bench_x11 startup NAME DIR RSS_MS TIMEOUT_MS -- PROGRAM [ARG...]
//       Starts PROGRAM in DIR, waits for its window NAME to be mapped, reads
//       its resident memory RSS_MS after the start (or at the mapping, if
//       that is later), ends it, and prints "map_ms=... cpu_ms=... rss_kb=...",
//       cpu_ms being the CPU time it had used when its window was mapped.
//   bench_x11 wait NAME TIMEOUT_MS
//       Returns as soon as a window NAME is mapped (at once if one already
//       is); exit code 1 after TIMEOUT_MS without one.
//
// Without a window manager every top-level window is a child of the root
// window, so its MapNotify reaches us directly.

#include "measure.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class Watcher
{
public:
    Watcher()
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            return;
        m_root = DefaultRootWindow(m_display);
        m_netWmName = XInternAtom(m_display, "_NET_WM_NAME", False);
        m_utf8 = XInternAtom(m_display, "UTF8_STRING", False);
        XSelectInput(m_display, m_root, SubstructureNotifyMask);
        XSync(m_display, False);
    }
    ~Watcher()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }

    bool connected() const { return m_display != nullptr; }

    std::string nameOf(Window window) const
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        std::string name;
        if (XGetWindowProperty(m_display, window, m_netWmName, 0, 1024, False, m_utf8, &type, &format, &count,
                               &after, &data) == Success && data && type == m_utf8) {
            name.assign(reinterpret_cast<char *>(data), count);
        }
        if (data)
            XFree(data);
        if (name.empty()) {
            char *plain = nullptr;
            if (XFetchName(m_display, window, &plain) && plain) {
                name = plain;
                XFree(plain);
            }
        }
        return name;
    }

    bool alreadyMapped(const std::string &name) const
    {
        Window rootReturn = 0, parent = 0;
        Window *children = nullptr;
        unsigned int count = 0;
        bool found = false;
        if (XQueryTree(m_display, m_root, &rootReturn, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count && !found; ++i) {
                XWindowAttributes attributes{};
                if (XGetWindowAttributes(m_display, children[i], &attributes)
                    && attributes.map_state == IsViewable && nameOf(children[i]) == name)
                    found = true;
            }
        }
        if (children)
            XFree(children);
        return found;
    }

    // Waits until a window with that name is mapped; the wall time it was seen,
    // or nothing at the deadline or when keepWaiting says to stop.
    template<typename KeepWaiting>
    std::optional<int64_t> waitForMap(const std::string &name, int64_t deadlineNs, KeepWaiting keepWaiting)
    {
        const int fd = ConnectionNumber(m_display);
        for (;;) {
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type == MapNotify && !event.xmap.override_redirect
                    && nameOf(event.xmap.window) == name)
                    return bench::wallNs();
            }
            const int64_t now = bench::wallNs();
            if (now >= deadlineNs || !keepWaiting())
                return std::nullopt;
            pollfd pfd{fd, POLLIN, 0};
            // Wake now and then to notice a program that died before showing anything.
            const int64_t waitMs = std::min<int64_t>((deadlineNs - now) / 1'000'000 + 1, 50);
            poll(&pfd, 1, int(waitMs));
        }
    }

private:
    Display *m_display{nullptr};
    Window m_root{0};
    Atom m_netWmName{None};
    Atom m_utf8{None};
};

// CPU time (user + system) a process has used so far, from the scheduler's
// per-thread account in nanoseconds.
int64_t cpuNs(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    int64_t total = 0;
    if (DIR *dir = opendir(tasks.c_str())) {
        while (const dirent *entry = readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
            int64_t value = 0;
            if (schedstat >> value)
                total += value;
        }
        closedir(dir);
    }
    return total;
}

long residentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

void sleepUntil(int64_t wallNs)
{
    const int64_t now = bench::wallNs();
    if (wallNs <= now)
        return;
    const int64_t left = wallNs - now;
    timespec ts{time_t(left / 1'000'000'000), long(left % 1'000'000'000)};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

void endChild(pid_t pid)
{
    kill(pid, SIGTERM);
    const int64_t deadline = bench::wallNs() + 3'000'000'000;
    while (bench::wallNs() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(10'000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

int startup(int argc, char **argv)
{
    // NAME DIR RSS_MS TIMEOUT_MS -- PROGRAM [ARG...]
    if (argc < 6 || std::strcmp(argv[4], "--") != 0) {
        std::fprintf(stderr, "usage: bench_x11 startup NAME DIR RSS_MS TIMEOUT_MS -- PROGRAM [ARG...]\n");
        return 2;
    }
    const std::string name = argv[0];
    const char *dir = argv[1];
    const int64_t rssAfterNs = std::atoll(argv[2]) * 1'000'000;
    const int64_t timeoutNs = std::atoll(argv[3]) * 1'000'000;
    char **program = argv + 5;

    Watcher watcher;
    if (!watcher.connected()) {
        std::fprintf(stderr, "bench_x11: cannot open the display\n");
        return 2;
    }
    const int64_t start = bench::wallNs();
    const pid_t pid = fork();
    if (pid < 0)
        return 2;
    if (pid == 0) {
        if (chdir(dir) != 0)
            _exit(126);
        execv(program[0], program);
        _exit(127);
    }
    bool alive = true;
    const auto mapped = watcher.waitForMap(name, start + timeoutNs, [&] {
        alive = waitpid(pid, nullptr, WNOHANG) == 0;
        return alive;
    });
    if (!mapped) {
        if (alive)
            endChild(pid);
        std::printf("map_ms=nan cpu_ms=nan rss_kb=-1\n");
        return 1;
    }
    const int64_t cpuAtMap = cpuNs(pid);
    sleepUntil(start + rssAfterNs);
    const long rss = residentKb(pid);
    endChild(pid);
    std::printf("map_ms=%.2f cpu_ms=%.2f rss_kb=%ld\n", double(*mapped - start) / 1e6, double(cpuAtMap) / 1e6, rss);
    return 0;
}

int wait(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_x11 wait NAME TIMEOUT_MS\n");
        return 2;
    }
    const std::string name = argv[0];
    const int64_t deadline = bench::wallNs() + std::atoll(argv[1]) * 1'000'000;
    Watcher watcher;
    if (!watcher.connected()) {
        std::fprintf(stderr, "bench_x11: cannot open the display\n");
        return 2;
    }
    // Subscribed before looking, so a window mapped in between is not missed.
    if (watcher.alreadyMapped(name))
        return 0;
    return watcher.waitForMap(name, deadline, [] { return true; }) ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "startup") == 0)
        return startup(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "wait") == 0)
        return wait(argc - 2, argv + 2);
    std::fprintf(stderr, "usage: bench_x11 startup|wait ...\n");
    return 2;
}
