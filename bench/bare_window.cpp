// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// The yardstick for start-up time and memory: the least a Qt Widgets program
// with a main window does, a menu and one label, shown maximised. Without a
// window manager nothing is maximised, and an argument WIDTHxHEIGHT gives the
// window the size the game's window has there, so that both paint as much.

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
    const QStringList size = argc > 1 ? QString::fromLocal8Bit(argv[1]).split(u'x') : QStringList();
    if (size.size() == 2)
        window.resize(size[0].toInt(), size[1].toInt());
    window.showMaximized();
    return QApplication::exec();
}
