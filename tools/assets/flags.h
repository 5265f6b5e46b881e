// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

namespace assets {

// The alliance's three flags, left to right in the status panel.
enum class Flag { Belarus, Yugoslavia, Russia };

void paintFlag(QPainter &painter, Flag flag, const QRectF &target);
QImage flagImage(Flag flag, QSize size);

} // namespace assets
