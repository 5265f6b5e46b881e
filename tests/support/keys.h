// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Keys as the player presses them.

#include "main_window/form1.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

namespace test {

// A key pressed and released where the player's keystrokes go: the window
// that has the keyboard focus, through the window system's path. When none
// that is shown has it (a dialog has closed), the dialog that is up, or else
// the main window, gets it back, as a window manager gives it (the offscreen
// platform leaves it with the hidden dialog).
inline void key(Qt::Key k)
{
    if (!QGuiApplication::focusWindow() || !QGuiApplication::focusWindow()->isVisible()) {
        QWidget *top = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : Form1;
        top->activateWindow();
        QTRY_VERIFY(QGuiApplication::focusWindow() && QGuiApplication::focusWindow()->isVisible());
    }
    QTest::keyClick(QGuiApplication::focusWindow(), k);
}

} // namespace test
