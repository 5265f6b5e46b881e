// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QRectF>
#include <QSize>

#include <memory>

class QPainter;

namespace picture {

// A Windows metafile, placeable or enhanced, parsed and checked once at load
// and played any number of times afterwards.
class Metafile
{
public:
    // Throws picture::Error.
    static Metafile read(QByteArrayView file);

    // The picture's own size in pixels at 96 dots per inch: the placeable
    // bounding box (a file that gives 0 units per inch is taken as 1440, the
    // usual twips), or the enhanced frame. At least 1 x 1 for a loaded file,
    // even when the box has no area, and at most 2^24 a side; empty for a
    // default-constructed one.
    QSize size() const;
    bool isEnhanced() const;

    // Draws the picture stretched into target, width and height independently.
    // Nothing is painted where the metafile draws nothing, nor outside target.
    void play(QPainter &painter, const QRectF &target) const;

    struct Data;

private:
    std::shared_ptr<const Data> d;
};

} // namespace picture
