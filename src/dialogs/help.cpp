// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "help.h"

#include "game_info.h"

#include "platform/failure.h"

#include <QMenuBar>
#include <QTextBrowser>
#include <QVBoxLayout>

// Lays out a window with a one-entry menu above a text view that fills the rest; "Izlaz" closes it
// through Izlaz1Click.
TForm28::TForm28()
    : platform::Form{QStringLiteral("Form28"), QString::fromLatin1(game_info::title) + QStringLiteral(" - Pomoc"), QSize(433, 290),
                     platform::Position::MainFormCenter}
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    Pomoc1 = MainMenu1->addMenu(QStringLiteral("Pomoc"));
    Pomoc1->setObjectName(QStringLiteral("Pomoc1"));
    Izlaz1 = Pomoc1->addAction(QStringLiteral("Izlaz"));
    Izlaz1->setObjectName(QStringLiteral("Izlaz1"));
    connect(Izlaz1, &QAction::triggered, this, [this] { platform::guarded([this] { Izlaz1Click(); }); });
    // The layout places the menu bar above its contents, so the text view starts below it and is
    // not covered.
    layout->setMenuBar(MainMenu1);
    WebBrowser1 = new QTextBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // With this off, a clicked link does not make the view load another page; QTextBrowser only
    // emits its anchorClicked signal.
    WebBrowser1->setOpenLinks(false);
    layout->addWidget(WebBrowser1);
}

void TForm28::Izlaz1Click()
{
    closeForm();
}
