// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <vector>

namespace platform {
class Form;
}

namespace app {

class DialogPreparation;

// Every window of the game, created once in a fixed order: the main window
// first (it becomes the main window and its creation handler runs before any
// dialog exists), the 24 briefings, victory, defeat, and last the about
// dialog. Each global reference is filled before the window's creation
// handler runs. Destroying the roster destroys them all.
class Roster
{
public:
    enum class Dialogs { Now, Later };

    // With Dialogs::Later only the main window is created, and the dialogs
    // wait for createDialogs(): start-up shows the main window first and
    // builds the dialogs while the window system maps it, before any event
    // is handled.
    explicit Roster(Dialogs dialogs = Dialogs::Now);
    ~Roster();

    void createDialogs();
    // Prepares the first showing of each dialog the campaign shows (the about
    // box never shows), one an event-loop pass, from the main window's first
    // drawing on: none of it delays start-up, and the first verdict or
    // briefing a player meets comes as fast as any later one.
    void prepareDialogs();
    Roster(const Roster &) = delete;
    Roster &operator=(const Roster &) = delete;

    // In creation order.
    const std::vector<std::unique_ptr<platform::Form>> &windows() const { return m_windows; }

private:
    template<typename T, typename Reference, typename... Args>
    void create(Reference *&reference, Args &&...args);

    std::vector<std::unique_ptr<platform::Form>> m_windows;
    std::unique_ptr<DialogPreparation> m_preparation;
};

} // namespace app
