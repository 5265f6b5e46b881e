#pragma once

namespace app {

// Starts the game: creates every window, shows the main window maximised and
// runs until it closes. Returns the process's exit code, 0.
int run(int argc, char *argv[]);

} // namespace app
