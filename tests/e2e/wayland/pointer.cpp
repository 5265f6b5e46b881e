// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// wayland_pointer: the Wayland end-to-end tests' mouse. A compositor gives a
// client no way to move the seat's pointer, so this one makes a pointer device
// of its own through the virtual pointer protocol (sway and other wlroots
// compositors offer it), and its events reach the game as a real mouse's do.
// It runs for the whole test: the seat has a pointer only while a pointer
// device exists, and a client takes its pointer from the seat when the seat
// first has one, so one made for a single click would be gone before the game
// had taken it.
//
// It reads commands from its standard input, one a line:
//
//   WIDTH HEIGHT ACTION...
//
// WIDTH x HEIGHT is the output layout in logical pixels. The actions, done in
// order:
//   move X Y   moves the pointer to X,Y of the layout
//   down, up   presses or releases the left button
//   click      down, then up
// and answers each line with "done" once the compositor has handled it, or
// with "bad command" (then it goes on).
//
// Exit codes: 0 at the end of the input, 1 no compositor or no virtual pointer.

#include "virtual-pointer-client-protocol.h"

#include <wayland-client.h>

#include <linux/input-event-codes.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Globals
{
    wl_seat *seat = nullptr;
    zwlr_virtual_pointer_manager_v1 *manager = nullptr;
};

void announce(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    auto *globals = static_cast<Globals *>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
        globals->seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        globals->manager = static_cast<zwlr_virtual_pointer_manager_v1 *>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}

void withdraw(void *, wl_registry *, uint32_t) {}

const wl_registry_listener registryListener{announce, withdraw};

// The time of the next event, in milliseconds: the clock's, but always after
// the last event's, as a real device's events are. Events of one time would
// be one instant: Qt 6.11 takes two presses of the same millisecond for no
// double click.
uint32_t nextEventMs()
{
    using namespace std::chrono;
    static uint32_t last = 0;
    const auto now = static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    last = now > last ? now : last + 1;
    return last;
}

bool toNumber(const std::string &text, uint32_t limit, uint32_t &value)
{
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = static_cast<uint32_t>(std::stoul(text));
    return value <= limit;
}

struct Step
{
    enum Kind { Move, Down, Up } kind;
    uint32_t x = 0, y = 0;
};

struct Command
{
    uint32_t width = 0, height = 0;
    std::vector<Step> steps;
};

std::optional<Command> parse(const std::string &line)
{
    std::istringstream words(line);
    std::vector<std::string> w{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
    Command command;
    if (w.size() < 3 || !toNumber(w[0], 1u << 16, command.width) || !toNumber(w[1], 1u << 16, command.height))
        return std::nullopt;
    for (size_t i = 2; i < w.size(); ++i) {
        if (w[i] == "move") {
            Step move{Step::Move};
            if (i + 2 >= w.size() || !toNumber(w[i + 1], command.width, move.x)
                || !toNumber(w[i + 2], command.height, move.y))
                return std::nullopt;
            command.steps.push_back(move);
            i += 2;
        } else if (w[i] == "down" || w[i] == "click") {
            command.steps.push_back({Step::Down});
            if (w[i] == "click")
                command.steps.push_back({Step::Up});
        } else if (w[i] == "up") {
            command.steps.push_back({Step::Up});
        } else {
            return std::nullopt;
        }
    }
    return command;
}

} // namespace

int main()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        std::fputs("wayland_pointer: no Wayland compositor to connect to (WAYLAND_DISPLAY)\n", stderr);
        return 1;
    }
    Globals globals;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.manager) {
        std::fputs("wayland_pointer: the compositor offers no virtual pointer\n", stderr);
        wl_display_disconnect(display);
        return 1;
    }
    zwlr_virtual_pointer_v1 *pointer
        = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, globals.seat);
    wl_display_roundtrip(display);

    std::string line;
    while (std::getline(std::cin, line)) {
        const std::optional<Command> command = parse(line);
        if (!command) {
            std::cout << "bad command" << std::endl;
            continue;
        }
        for (const Step &step : command->steps) {
            if (step.kind == Step::Move)
                zwlr_virtual_pointer_v1_motion_absolute(pointer, nextEventMs(), step.x, step.y, command->width,
                                                        command->height);
            else
                zwlr_virtual_pointer_v1_button(pointer, nextEventMs(), BTN_LEFT,
                                               step.kind == Step::Down ? WL_POINTER_BUTTON_STATE_PRESSED
                                                                       : WL_POINTER_BUTTON_STATE_RELEASED);
            zwlr_virtual_pointer_v1_frame(pointer);
        }
        if (wl_display_roundtrip(display) < 0)
            break;
        std::cout << "done" << std::endl;
    }
    wl_display_disconnect(display);
    return 0;
}
