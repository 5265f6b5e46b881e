// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// The player closes the main window the moment it maps, while the game is
// still starting: the game must end as it would later, with exit code 0,
// not go on running without a window. The close is given at the first event
// the game handles, which is while the main window is being mapped, before
// the event loop runs.
//
// A plain program rather than a Qt Test, for the game makes its own
// application object; it runs in the folder of the built pictures.

#include "app/startup.h"
#include "main_window/form1.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

void closeAtOnce()
{
    QTimer::singleShot(0, [] {
        if (Form1 && Form1->isVisible())
            Form1->close();
        else {
            std::fprintf(stderr, "FAIL: the main window was not shown at the first event\n");
            std::_Exit(1);
        }
    });
    // Far beyond the second that start-up takes in the sanitized build: a game that is still running has lost the close.
    QTimer::singleShot(60000, [] {
        std::fprintf(stderr, "FAIL: the game still runs a minute after its main window was closed\n");
        std::_Exit(1);
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(closeAtOnce)

int main(int argc, char *argv[])
{
    QDir::setCurrent(QStringLiteral(BRANTEK_DATA_DIR));
    const int status = app::run(argc, argv);
    if (status != 0)
        std::fprintf(stderr, "FAIL: the game ended with exit code %d\n", status);
    return status;
}
