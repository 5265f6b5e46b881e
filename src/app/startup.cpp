// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup.h"

#include "exit_deadline.h"
#include "roster.h"

#include "game_info.h"

#include "main_window/form1.h"
#include "platform/failure.h"
#include "platform/skull_icon.h"
#include "platform/window_system.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

namespace app {

int run(int argc, char *argv[])
{
    // Made first, so that it outlives the application and bounds its end.
    ExitDeadline deadline;
    platform::choosePlatform();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(game_info::executable));
    QApplication::setApplicationVersion(QString::fromLatin1(game_info::version));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(game_info::applicationId));
    // The built-in skull stays the icon until the game's own icon file replaces it.
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(platform::skullIcon())));
    platform::setApplicationTitle(QString::fromLatin1(game_info::title));

    Roster roster(Roster::Dialogs::Later);
    Form1->showMaximized();
    // Let the window system map the main window while the dialogs are built;
    // no event is handled before they all exist.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    roster.createDialogs();
    roster.prepareDialogs();
    // A close box pressed while the main window was being mapped has closed
    // it already, and its quit found no event loop to end: the game is over.
    if (Form1->isVisible())
        QApplication::exec();
    // The windows and the application are destroyed in a few milliseconds,
    // or in a few seconds on a loaded machine in the sanitized build.
    deadline.arm(std::chrono::seconds(3));
    return 0;
}

} // namespace app
