// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// window-grabs OUT_FOLDER: starts the game's windows as the game does, in the
// working directory's pictures, and writes each window as drawn to
// OUT_FOLDER/<name>.png (Form1.png ... Form27.png, AboutBox.png, Form28.png),
// to compare with another machine's, another Qt's or another release's. The
// main window is drawn at its designed size. Exit code 0, 1 when a picture
// cannot be written, 2 on a usage error.

#include "app/roster.h"
#include "dialogs/help.h"
#include "platform/form.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2) {
        QTextStream(stderr) << "usage: window-grabs OUT_FOLDER\n";
        return 2;
    }
    const QDir out(arguments[1]);
    if (!QDir().mkpath(out.path())) {
        QTextStream(stderr) << "cannot make " << out.path() << '\n';
        return 1;
    }

    app::Roster roster;
    TForm28 help;
    std::vector<platform::Form *> windows;
    for (const auto &window : roster.windows())
        windows.push_back(window.get());
    windows.push_back(&help);

    for (platform::Form *window : windows) {
        window->show();
        QApplication::processEvents();
        const QString file = out.filePath(window->objectName() + QStringLiteral(".png"));
        if (!window->grab().save(file)) {
            QTextStream(stderr) << "cannot write " << file << '\n';
            return 1;
        }
        window->hide();
    }
    QTextStream(stdout) << windows.size() << " windows drawn into " << out.path() << Qt::endl;
    return 0;
}
