// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "about.h"

#include "game_info.h"

#include "platform/label.h"
#include "platform/panel.h"

#include <QPushButton>

// Builds the about dialog: a panel with product name, version, note and author lines, and a button
// below it that closes the window. The constructor makes the widgets, and FormCreate trims the
// title bar afterwards. AboutBox starts null and nothing here assigns it, so it must be filled
// before use.
TAboutBox *AboutBox = nullptr;

namespace {
constexpr QSize aboutClient{298, 213};
} // namespace

TAboutBox::TAboutBox()
    : platform::Form{QStringLiteral("AboutBox"), QStringLiteral("Autor"), aboutClient + designFrame,
                     platform::Position::ScreenCenter}
{
    // A fixed dialog frame: the window cannot be resized.
    setFixedSize(aboutClient);
    // Labels placed on Panel1 use coordinates inside the panel, while the panel and the button use
    // those of the dialog.
    Panel1 = new platform::Panel(this, QStringLiteral("Panel1"), QSize(281, 161));
    Panel1->move(8, 8);
    ProductName = new platform::Label(Panel1, QStringLiteral("ProductName"), {8, 16},
                                      QStringLiteral("Naziv proizvoda: ") + QString::fromLatin1(game_info::title));
    Version = new platform::Label(Panel1, QStringLiteral("Version"), {8, 40},
                                  QStringLiteral("Verzija: ") + QString::fromLatin1(game_info::version));
    Comments = new platform::Label(Panel1, QStringLiteral("Comments"), {8, 88},
                                   QStringLiteral("Napomena: Nadamo se da vam se igra dopala. Vase primedbe, "
                                                  "komentare i pohvale rado cemo procitati."));
    // The note keeps its width and wraps over three lines.
    Comments->setWordWrap(true);
    Comments->setGeometry(8, 88, 264, 39);
    Label1 = new platform::Label(Panel1, QStringLiteral("Label1"), {8, 136}, QStringLiteral("Autor: Brantek tim"));
    OKButton = new QPushButton(QStringLiteral("Zatvori"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // Panel1 ends at 8 + 161 = 169, so the button at 180 clears it and ends at 205, inside the
    // height of 213. Its left edge, 111, centres 75 pixels in 298.
    OKButton->setGeometry(111, 180, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this,
            [this] { pressButton(platform::ModalResult::Ok, [this] { OKButtonClick(); }); });
}

void TAboutBox::FormCreate()
{
    removeTitleBarButtons(platform::BorderIcon::Minimize, platform::BorderIcon::Maximize);
}

void TAboutBox::OKButtonClick()
{
    closeForm();
}
