#pragma once

#include "platform/form.h"

class QPushButton;
class QMenuBar;
class QMenu;
class QAction;
class QTextBrowser;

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

extern TAboutBox *AboutBox;
