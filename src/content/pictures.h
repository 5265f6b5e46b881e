// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <vector>

namespace content {

// The pictures the game reads from its folder besides the backgrounds, which
// the mission table and the two endings name.
inline constexpr char iconFile[] = "Ikona.ico";         // the windows' icon
inline constexpr char targetFile[] = "Jetplane.wmf";    // the jet in every slot
inline constexpr char belarusFlagFile[] = "Belarusf.bmp";
inline constexpr char yugoslaviaFlagFile[] = "Yugoslaviaf.bmp";
inline constexpr char russiaFlagFile[] = "Russiaf.bmp";

// Every picture file of the game, each once: what the build draws and what an
// installed game holds.
std::vector<const char *> pictureFiles();

} // namespace content
