// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scenery.h"

#include "scenery/painters.h"

#include <QPainter>

namespace assets::scenery {

// Paints a scene's layers back to front onto one black canvas, handing each layer to the draw
// overload for its type with a freshly seeded generator, and returns the picture without alpha.
QImage paint(const Scene &scene, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (std::size_t i = 0; i < scene.layers.size(); ++i) {
        Canvas canvas{painter, double(size.width()), double(size.height()),
                      Random(scene.seed * 1000003 + (i + 1) * 7919)};
        std::visit([&](const auto &layer) { draw(canvas, layer); }, scene.layers[i]);
    }
    // Painting has to be finished before the pixels are read for the conversion.
    painter.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace assets::scenery
