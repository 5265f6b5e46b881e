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
