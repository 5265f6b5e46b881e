// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icon.h"

#include "bitmap.h"
#include "byte_reader.h"
#include "error.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <cstdint>
#include <limits>

namespace picture {

namespace {

constexpr uint16_t cursorType = 2;
constexpr qsizetype directoryEntrySize = 16;

// Since Windows Vista an icon image may be a whole PNG file instead of a DIB.
constexpr QByteArrayView pngSignature{"\x89PNG\r\n\x1a\n", 8};
constexpr qsizetype pngHeaderEnd = 24; // signature, IHDR length and tag, width, height

bool isPng(QByteArrayView image)
{
    return image.startsWith(pngSignature);
}

// The size a PNG announces in its first chunk, read before the PNG decoder
// sees it, so that a forged size is refused instead of allocated.
QSize pngSize(QByteArrayView png)
{
    if (png.size() < pngHeaderEnd)
        throw Error(message::streamRead);
    if (png.sliced(12, 4) != "IHDR")
        throw Error(message::iconNotValid);
    const uint32_t width = qFromBigEndian<uint32_t>(png.data() + 16);
    const uint32_t height = qFromBigEndian<uint32_t>(png.data() + 20);
    constexpr uint32_t largest = std::numeric_limits<int32_t>::max();
    if (width == 0 || height == 0 || width > largest || height > largest)
        throw Error(message::iconNotValid);
    return QSize(int(width), int(height));
}

// Walks a PNG's chunks before the decoder sees any: each chunk within the
// bytes the icon's entry gives, the image header first, up to the end chunk.
// The decoder would otherwise set aside what a chunk announces, a gigabyte of
// text in a file of a few hundred bytes, before finding the file short.
void checkPngChunks(QByteArrayView png)
{
    constexpr qsizetype chunkFrame = 12; // length, type and checksum around the data
    constexpr uint32_t headerLength = 13;
    qsizetype pos = pngSignature.size();
    for (bool first = true;; first = false) {
        if (png.size() - pos < chunkFrame)
            throw Error(message::iconNotValid);
        const uint32_t length = qFromBigEndian<uint32_t>(png.data() + pos);
        const QByteArrayView type = png.sliced(pos + 4, 4);
        if (length > uint64_t(png.size() - pos - chunkFrame) || (first && (type != "IHDR" || length != headerLength)))
            throw Error(message::iconNotValid);
        pos += chunkFrame + length;
        if (type == "IEND")
            return;
    }
}

QImage readPng(QByteArrayView png)
{
    // The decoder may unpack to 64 bits a pixel, and no further than the
    // picture limit lets it.
    constexpr int allocationLimitMb = int(maxPixels * 8 / (1024 * 1024));
    checkPngChunks(png);
    QByteArray bytes = QByteArray::fromRawData(png.data(), png.size());
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "png");
    reader.setAllocationLimit(allocationLimitMb);
    const QImage image = reader.read();
    if (image.isNull())
        throw Error(message::iconNotValid);
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QList<QImage> readIcon(QByteArrayView file)
{
    if (file.isEmpty())
        throw Error(message::iconNotValid);
    ByteReader in(file);
    in.skip(2); // reserved
    // Type 1 is an icon; 0 appears in files written carelessly and is read the
    // same way. A cursor (2) and anything else is not an icon.
    if (in.u16() >= cursorType)
        throw Error(message::iconNotValid);
    const uint16_t count = in.u16();
    if (count == 0)
        throw Error(message::iconNotValid);

    // The directory's own width, height and colour fields often disagree with
    // the images; only where each image lies is taken from it.
    QList<QByteArrayView> images;
    images.reserve(count);
    for (int i = 0; i < count; ++i) {
        ByteReader entry(in.bytes(directoryEntrySize));
        entry.skip(8); // width, height, colours, reserved, planes, bit count
        const uint32_t size = entry.u32();
        const uint32_t offset = entry.u32();
        if (qint64(offset) + size > file.size())
            throw Error(message::streamRead);
        images.append(file.sliced(offset, size));
    }

    // Every image is checked, and the icon's pixels counted together, before
    // any is decoded: entries may share one image, so the file's size alone
    // does not bound what they would unpack to.
    qint64 pixels = 0;
    for (const QByteArrayView image : images) {
        const QSize size = isPng(image) ? pngSize(image) : readDibSize(image, true, message::iconNotValid);
        pixels += qint64(size.width()) * size.height();
        if (pixels > maxPixels)
            throw Error(message::tooLarge);
    }

    QList<QImage> decoded;
    decoded.reserve(images.size());
    for (const QByteArrayView image : images)
        decoded.append(isPng(image) ? readPng(image) : readDib(image, true, message::iconNotValid));
    return decoded;
}

} // namespace picture
