// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// The yardstick for start-up time and memory: the least a Qt Widgets program
// with a main window does, a menu and one label, shown maximised.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    QMenu *menu = window.menuBar()->addMenu(QStringLiteral("Igra"));
    menu->addAction(QStringLiteral("Nova"));
    menu->addAction(QStringLiteral("Izlaz"));
    window.setCentralWidget(new QLabel(QStringLiteral("Brantek 2000"), &window));
    window.showMaximized();
    return QApplication::exec();
}
