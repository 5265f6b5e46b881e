// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// Built into every executable of the sanitized builds (the sanitize and fuzz
// presets), so that the game started by hand is as strict and as quiet as
// its tests: the sanitizers' runtime asks for these at start-up.

#include <cstdlib>

// Memory the system's libraries keep for the whole process, or free in a way
// LeakSanitizer cannot follow. A leak with one of these in its stack is theirs;
// every other leak is ours and fails the run.
extern "C" const char *__lsan_default_suppressions()
{
    return
        // Fontconfig keeps its configuration and the fonts it has matched
        // until the process ends, without a pointer LeakSanitizer can see.
        "leak:libfontconfig.so\n"
        // The D-Bus client library keeps a connection's buffers until it is
        // shut down, which Qt's accessibility bridge never asks of it.
        "leak:libdbus-1.so\n"
        // Qt's Wayland plugin leaves the objects it made for the
        // compositor's globals (output, seat, shared memory, ...) to the end
        // of the process, and the Wayland client library does not free them
        // when the connection closes; the library's own stack frames end the
        // stack the default fast unwinder records.
        "leak:libwayland-client.so\n";
}

// Shared libraries stay loaded until the process ends. Mesa's software
// driver, which Qt's Wayland plugin loads through EGL, is unloaded when Qt
// ends EGL at exit, before the leak check runs: the memory its globals still
// held would then look leaked, from a module that is no longer there to be
// named. Kept loaded, what a library holds stays reachable as it is, and a
// real leak keeps the name of the library it came from.
extern "C" int dlclose(void *)
{
    return 0;
}

// Undefined behaviour stops the program (the build does not let UBSan go
// on); with its stack, the report says where.
extern "C" const char *__ubsan_default_options()
{
    return "print_stacktrace=1";
}

// Qt 6.8 asks the desktop portal for its version over D-Bus while the
// application starts, and the question's memory stays with a D-Bus
// connection that is never closed, to be reported as a leak when the process
// ends. The game uses none of the portal's services, so the sanitized
// programs do not ask (unless the variable is set otherwise).
[[gnu::constructor]] static void skipDesktopPortal()
{
    setenv("QT_NO_XDG_DESKTOP_PORTAL", "1", 0);
}
