// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/form.h"

class QPushButton;

namespace platform {
class Label;
class Panel;
} // namespace platform

// "Autor": the about dialog. Created with the other windows; nothing in the game shows it.
class TAboutBox : public platform::Form
{
    Q_OBJECT

public:
    TAboutBox();

    platform::Panel *Panel1;
    platform::Label *ProductName;
    platform::Label *Version;
    platform::Label *Comments;
    platform::Label *Label1;
    QPushButton *OKButton;

    void FormCreate();
    void OKButtonClick();
};

extern TAboutBox *AboutBox;
