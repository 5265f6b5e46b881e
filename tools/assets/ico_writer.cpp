// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ico_writer.h"


#include <stdexcept>

namespace assets {

namespace {

// Builds a Windows icon file in memory. icoFile fills two buffers in one pass, the directory and
// the bitmaps, and joins them at the end, so each entry's offset can be worked out from the
// bitmaps gathered so far. iconBitmap encodes one image, and the numbers go through the put
// helpers, which write the low byte first whatever the machine's own order.
constexpr int iconDirBytes = 6;
constexpr int entryBytes = 16;
constexpr int infoHeaderBytes = 40;

void putU8(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
}

void putU16(QByteArray &out, quint32 value)
{
    putU8(out, int(value));
    putU8(out, int(value >> 8));
}

void putU32(QByteArray &out, quint32 value)
{
    putU16(out, value & 0xFFFF);
    putU16(out, value >> 16);
}

// The image as it sits in the file: header, colour rows, mask rows, both bottom-up.
QByteArray iconBitmap(const QImage &source)
{
    // This format lets a scan line be read as QRgb values, with colours not premultiplied by
    // alpha.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    // One bit a pixel, padded to a multiple of four bytes: a width of 48 needs 6 bytes and gets 8.
    const int maskRowBytes = (width + 31) / 32 * 4;

    QByteArray out;
    putU32(out, infoHeaderBytes);
    putU32(out, quint32(width));
    // The height covers the colour rows and the mask rows together.
    putU32(out, quint32(2 * height));
    putU16(out, 1);
    putU16(out, 32);
    putU32(out, 0);
    putU32(out, quint32(height * (width * 4 + maskRowBytes)));
    putU32(out, 0);
    putU32(out, 0);
    putU32(out, 0);
    putU32(out, 0);

    for (int y = height - 1; y >= 0; --y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            putU8(out, qBlue(row[x]));
            putU8(out, qGreen(row[x]));
            putU8(out, qRed(row[x]));
            putU8(out, qAlpha(row[x]));
        }
    }
    // Readers that ignore alpha fall back on the mask: a set bit is transparent.
    for (int y = height - 1; y >= 0; --y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        // The leftmost pixel takes the highest bit: x = 10 sets 0x20 in byte 1.
        QByteArray mask(maskRowBytes, '\0');
        for (int x = 0; x < width; ++x)
            if (qAlpha(row[x]) < 128)
                mask[x / 8] = char(mask[x / 8] | (0x80 >> (x % 8)));
        out += mask;
    }
    return out;
}

} // namespace

QByteArray icoFile(const QList<QImage> &images)
{
    QByteArray directory;
    putU16(directory, 0);
    putU16(directory, 1);
    putU16(directory, quint32(images.size()));

    QByteArray bitmaps;
    // Offsets count from the start of the file, so the whole directory comes first: three images
    // put the first bitmap at 6 + 3 * 16 = 54.
    const auto firstOffset = quint32(iconDirBytes + entryBytes * images.size());
    for (const QImage &image : images) {
        if (image.width() != image.height() || image.width() > 256)
            throw std::invalid_argument("icon images must be square and at most 256 pixels");
        const QByteArray bitmap = iconBitmap(image);
        // A size of 256 is written as 0.
        putU8(directory, image.width() % 256);
        putU8(directory, image.height() % 256);
        putU8(directory, 0);
        putU8(directory, 0);
        putU16(directory, 1);
        putU16(directory, 32);
        putU32(directory, quint32(bitmap.size()));
        // Must be read before this bitmap is appended, or the offset would point past it.
        putU32(directory, firstOffset + quint32(bitmaps.size()));
        bitmaps += bitmap;
    }
    return directory + bitmaps;
}

} // namespace assets
