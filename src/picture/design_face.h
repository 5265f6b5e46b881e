// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLatin1String>

namespace picture {

// The face every window of the game is set in, installed with the game
// (Debian's fonts-liberation). Metafile text whose own face this machine
// lacks is drawn in it too, so a picture looks the same on every machine.
inline constexpr QLatin1String designFace{"Liberation Sans"};

} // namespace picture
