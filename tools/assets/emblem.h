#pragma once

#include <QImage>

namespace assets {

// The game's emblem: the alliance's roundel in a gold ring, crossed by the jet.
// It is the game's icon and its desktop icon.
QImage emblem(int size);

} // namespace assets
