// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <functional>

namespace platform {

// The title every error box carries; the game sets it at start-up.
QString applicationTitle();
void setApplicationTitle(const QString &title);

// The error box text: the failure's message, with a full stop appended when
// its last character sorts after "." (so "Cannot open file 1.bmp" gains one).
QString errorBoxText(const QString &message);

// Shows the modal error box: the application title as caption, an error icon,
// the message and one OK button. Timers keep running meanwhile.
void showErrorBox(const QString &message);

// Runs one event handler. A failure ends the handler where it happened and is
// reported in the error box; the event loop and the game go on. Every handler
// the toolkit calls (clicks, menu commands, timer ticks, creation) runs through
// here, so no exception ever crosses Qt's event loop.
void guarded(const std::function<void()> &handler);

} // namespace platform
