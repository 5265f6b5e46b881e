// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "scenery.h"

#include <array>

namespace assets {

// The battlefield of each of the 24 missions, in mission order: every
// territory by its own landscape, season and time of day.
const std::array<scenery::Scene, 24> &missionScenes();

// The campaign's end: victory over the continent, or the land in flames.
scenery::Scene victoryScene();
scenery::Scene defeatScene();

} // namespace assets
