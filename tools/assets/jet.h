#pragma once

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

// Paints the same jet into target, stretched as the game stretches it.
void paintJet(QPainter &painter, const QRectF &target);

// The jet's outline in the design box, for drawing it as a silhouette.
QPainterPath jetSilhouette();

} // namespace assets
