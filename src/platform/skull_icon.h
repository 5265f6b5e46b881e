// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>

namespace platform {

// The game's own icon, built into the program: a grey-and-white skull with
// green eyes on a transparent background, 32 x 32 in the classic 16 colours.
// It is the window icon until "Ikona.ico" is loaded, and for the whole run if
// that file cannot be read.
QImage skullIcon();

} // namespace platform
