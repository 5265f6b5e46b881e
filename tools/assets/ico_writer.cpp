// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ico_writer.h"

#include "picture/byte_writer.h"
#include "picture/dib_header.h"

#include <stdexcept>

namespace assets {

namespace {

constexpr int iconDirBytes = 6;
constexpr int entryBytes = 16;

// The image as it sits in the file: header, colour rows, mask rows, both bottom-up.
QByteArray iconBitmap(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    const auto maskRowBytes = int(picture::dib::rowSize(width, 1));

    picture::ByteWriter out;
    out.u32(picture::dib::infoHeaderSize);
    out.u32(quint32(width));
    // The height covers the colour rows and the mask rows together.
    out.u32(quint32(2 * height));
    out.u16(1);
    out.u16(32);
    out.u32(picture::dib::rgb);
    out.u32(quint32(height * (width * 4 + maskRowBytes)));
    out.u32(0);
    out.u32(0);
    out.u32(0);
    out.u32(0);

    for (int y = height - 1; y >= 0; --y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            out.u8(qBlue(row[x])).u8(qGreen(row[x])).u8(qRed(row[x])).u8(qAlpha(row[x]));
    }
    // Readers that ignore alpha fall back on the mask: a set bit is transparent.
    for (int y = height - 1; y >= 0; --y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        QByteArray mask(maskRowBytes, '\0');
        for (int x = 0; x < width; ++x)
            if (qAlpha(row[x]) < 128)
                mask[x / 8] = char(mask[x / 8] | (0x80 >> (x % 8)));
        out.raw(mask);
    }
    return out.data();
}

} // namespace

QByteArray icoFile(const QList<QImage> &images)
{
    picture::ByteWriter directory;
    directory.u16(0);
    directory.u16(1);
    directory.u16(quint16(images.size()));

    QByteArray bitmaps;
    const auto firstOffset = quint32(iconDirBytes + entryBytes * images.size());
    for (const QImage &image : images) {
        if (image.width() != image.height() || image.width() > 256)
            throw std::invalid_argument("icon images must be square and at most 256 pixels");
        const QByteArray bitmap = iconBitmap(image);
        // A size of 256 is written as 0.
        directory.u8(image.width() % 256);
        directory.u8(image.height() % 256);
        directory.u8(0);
        directory.u8(0);
        directory.u16(1);
        directory.u16(32);
        directory.u32(quint32(bitmap.size()));
        directory.u32(firstOffset + quint32(bitmaps.size()));
        bitmaps += bitmap;
    }
    return directory.data() + bitmaps;
}

} // namespace assets
