// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QtGlobal>

namespace picture {

// What a reader writes of its image: every pixel, or at most so many bytes
// of pixels, the others left as they start: 0, the first colour of the table.
struct Writes
{
    bool everyPixel;
    qint64 mostBytes;
};

// An image for the pixels of a bitmap; a large one in memory mapped for it
// alone (see ImageMemory), new and blank when the reader leaves pixels
// unwritten, and then in huge pages only if it may write half of them. Null
// when the system has no memory for it.
QImage newImage(int width, int height, QImage::Format format, Writes writes);

} // namespace picture
