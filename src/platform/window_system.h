// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

class QProcessEnvironment;
class QVersionNumber;

namespace platform {

// The Qt platform plugin the game asks for in a session described by
// ENVIRONMENT, under Qt QT_VERSION; empty leaves the choice to Qt.
//
// Under GNOME's Wayland session, a Qt older than 6.8 cannot tell the
// compositor that a window is a modal dialog (xdg-dialog-v1): GNOME then puts
// the briefings at the screen's top-left corner and Qt draws title bars with
// minimise and maximise boxes, whose minimise leaves a game that takes no
// input. The game runs through Xwayland there, where GNOME centres its
// dialogs over the main window and gives them a close box only, as it does on
// X11. A player's QT_QPA_PLATFORM always wins.
QByteArray preferredPlatform(const QProcessEnvironment &environment, const QVersionNumber &qtVersion);

// Asks Qt for the preferred platform of this process's session; call before
// the application is made.
void choosePlatform();

} // namespace platform
