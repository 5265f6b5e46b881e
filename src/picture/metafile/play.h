// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "data.h"

class QPainter;

namespace picture::gdi {

// Plays the steps once, in order, with the file's bounding box or frame
// stretched onto target. Leaves the painter as it found it.
void play(const Metafile::Data &data, QPainter &painter, const QRectF &target);

} // namespace picture::gdi
