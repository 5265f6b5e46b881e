// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMenuBar>

namespace platform {

// A window's main menu bar. Besides the mouse, the keyboard reaches it as
// desktop users expect of a window with a menu: Alt pressed and released
// alone, or F10, puts the focus on its first menu; the arrows move along the
// bar, Enter or Down opens a menu, and Escape (or Alt or F10 again) leaves
// the bar and gives the focus back to where it was.
class MainMenu : public QMenuBar
{
    Q_OBJECT

public:
    MainMenu(QWidget *window, const QString &name);
};

} // namespace platform
