// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/form.h"

class QAction;
class QMenu;
class QMenuBar;
class QTextBrowser;

// The help window: declared with its menu and an empty text view, never opened by the game.
class TForm28 : public platform::Form
{
    Q_OBJECT

public:
    TForm28();

    QMenuBar *MainMenu1;
    QMenu *Pomoc1;
    QAction *Izlaz1;
    QTextBrowser *WebBrowser1;

    void Izlaz1Click();
};
