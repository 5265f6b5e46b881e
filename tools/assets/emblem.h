// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>

namespace assets {

// The game's emblem: the alliance's roundel in a gold ring, crossed by the jet.
// It is the game's icon and its desktop icon.
QImage emblem(int size);

} // namespace assets
