// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "flags.h"

#include <QByteArray>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace assets {

// The game's jet fighter seen from above, nose to the right, in a 129 x 81 box:
// the size the target is shown at.
inline constexpr QSizeF jetDesignSize{129, 81};

// "Jetplane.wmf": the jet as vector records only, with nothing drawn around it,
// so the battlefield shows through.
QByteArray jetMetafile();

// Paints the same jet into target, stretched as the game stretches it, but
// flying for one of the alliance's states: its roundels show that state's
// flag instead of the enemy's rings.
void paintJet(QPainter &painter, const QRectF &target, Flag nation);

// The jet's outline in the design box, for drawing it as a silhouette.
QPainterPath jetSilhouette();

} // namespace assets
