// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace app {

// Starts the game: creates every window, shows the main window maximised and
// runs until it closes. Returns the process's exit code, 0.
int run(int argc, char *argv[]);

} // namespace app
