// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "emblem.h"

#include "jet.h"

#include <QPainter>

namespace assets {

QImage emblem(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // Drawn on a 256-unit square whatever the size, so every size shows the same badge.
    painter.scale(size / 256.0, size / 256.0);
    const QPointF centre(128, 128);
    const auto disc = [&](double radius, QColor fill) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(centre, radius, radius);
    };
    disc(127, QColor(0x3A, 0x2E, 0x0E));
    disc(122, QColor(0xD8, 0xAE, 0x2C));
    disc(106, QColor(0x3A, 0x2E, 0x0E));
    disc(102, QColor(0x1F, 0x3F, 0x9F));
    disc(74, QColor(0xF4, 0xF4, 0xF4));
    disc(46, QColor(0xC8, 0x23, 0x2C));

    // The jet climbs to the upper right across the roundel, edged in white so
    // it stands out against every ring.
    painter.translate(centre);
    painter.rotate(-45);
    const double length = 204;
    painter.scale(length / jetDesignSize.width(), length / jetDesignSize.width());
    painter.translate(-jetDesignSize.width() / 2, -jetDesignSize.height() / 2);
    const QPainterPath jet = jetSilhouette();
    painter.strokePath(jet, QPen(QColor(0xF4, 0xF4, 0xF4), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(jet, QColor(0x24, 0x28, 0x2E));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace assets
