// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bitmap.h"

#include "byte_reader.h"
#include "dib_header.h"
#include "error.h"
#include "image_memory.h"
#include "pixel_data.h"

#include <QIODevice>
#include <QRgb>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <limits>
#include <optional>

namespace picture {

namespace {

// The file header, the largest info header with its colour masks and a full
// colour table: all a bitmap file holds before its pixels that we read.
constexpr qint64 headSize = 14 + dib::v5HeaderSize + 4 * 4 + 256 * 4;

// Densities more than this many times apart describe pixels a hundred times
// longer than wide: no picture is drawn like that, only a damaged header.
constexpr int64_t maxDensityRatio = 100;

enum class Compression { Rgb, Rle8, Rle4, Bitfields };

// The checked content of an info header: everything the pixel decoder relies on.
struct Header
{
    int width{0};
    int height{0}; // rows of the colour image, without an icon's mask
    bool topDown{false};
    int bitCount{0};
    Compression compression{Compression::Rgb};
    std::array<uint32_t, 4> masks{}; // red, green, blue, alpha; 16 and 32 bits per pixel
    uint32_t colours{0};             // colour table entries the header announces
    int colourEntrySize{4};
    uint32_t imageSize{0};
    bool maskFollows{false};
};

struct Palette
{
    std::array<QRgb, 256> colours{};
    int size{0};
};

// One colour channel of a 16- or 32-bit pixel, scaled to eight bits so that
// the largest value is full intensity whatever the channel's width. Channels
// of up to eight bits, all but exotic ones, are scaled through a table.
class Channel
{
public:
    explicit Channel(uint32_t mask)
        : m_mask{mask}, m_shift{mask ? std::countr_zero(mask) : 0}, m_max{mask >> m_shift}
    {
        if (m_max > 0 && m_max < m_table.size()) {
            for (uint32_t value = 0; value <= m_max; ++value)
                m_table[value] = uint8_t(scaled(value));
        }
    }

    int operator()(uint32_t pixel) const
    {
        const uint32_t value = (pixel & m_mask) >> m_shift;
        return m_max < m_table.size() ? m_table[value] : scaled(value);
    }

private:
    int scaled(uint64_t value) const { return int((value * 255 + m_max / 2) / m_max); }

    uint32_t m_mask;
    int m_shift;
    uint32_t m_max;
    std::array<uint8_t, 256> m_table{};
};

bool isContiguous(uint32_t mask)
{
    const uint32_t shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

// Red, green and blue must each own bits; alpha may be absent. No two channels
// may share a bit, and none may reach past the pixel.
void checkMasks(const std::array<uint32_t, 4> &masks, int bitCount, Message notValid)
{
    const uint32_t pixelBits = bitCount == 32 ? 0xFFFFFFFFu : (1u << bitCount) - 1;
    uint32_t taken = 0;
    for (std::size_t i = 0; i < masks.size(); ++i) {
        const uint32_t mask = masks[i];
        if (mask == 0) {
            if (i < 3)
                throw Error(notValid);
            continue;
        }
        if ((mask & ~pixelBits) || (mask & taken) || !isContiguous(mask))
            throw Error(notValid);
        taken |= mask;
    }
}

// Reads the info header at the reader's position, and the colour masks that
// follow a 40-byte one, and checks them; the reader is left at the colour table.
// Only the header is read: a bad one is refused before any pixel is touched.
Header readHeader(ByteReader &in, bool maskFollows, Message notValid)
{
    const qsizetype start = in.pos();
    // A header of a size we do not know is refused before its fields are read.
    if (!dib::isKnownHeaderSize(ByteReader(in).u32()))
        throw Error(notValid);
    const dib::Fields fields = dib::readFields(in);
    const uint32_t size = fields.headerSize;

    Header h;
    h.maskFollows = maskFollows;
    h.bitCount = fields.bitCount;
    h.colourEntrySize = size == dib::coreHeaderSize ? 3 : 4;
    h.imageSize = fields.imageSize;
    const int64_t width = fields.width;
    int64_t height = fields.height;
    const uint32_t compression = fields.compression;
    std::array<uint32_t, 4> headerMasks{};
    // The OS/2 2.x header puts units and halftoning fields where Windows keeps its masks.
    if (size >= dib::rgbMasksHeaderSize && size != dib::os2HeaderSize) {
        for (int i = 0; i < 3; ++i)
            headerMasks[i] = in.u32();
        if (size >= dib::alphaMaskHeaderSize)
            headerMasks[3] = in.u32();
    }
    in.seek(start + size);

    if (fields.planes != 1)
        throw Error(notValid);
    constexpr std::array bitCounts{1, 2, 4, 8, 16, 24, 32};
    if (std::find(bitCounts.begin(), bitCounts.end(), h.bitCount) == bitCounts.end())
        throw Error(notValid);
    if (width <= 0 || height == 0 || height == std::numeric_limits<int32_t>::min())
        throw Error(notValid);
    h.topDown = height < 0;
    height = std::abs(height);
    if (maskFollows) {
        // An icon's height counts the colour image and its mask, two equal halves.
        if (h.topDown || height % 2 != 0)
            throw Error(notValid);
        height /= 2;
    }

    const bool os2Header = size == dib::os2ShortHeaderSize || size == dib::os2HeaderSize;
    switch (compression) {
    case dib::rgb:
        // 16 bits are five per channel; 32 are eight, and in an icon the top
        // byte is its alpha channel.
        if (h.bitCount == 16)
            h.masks = {0x7C00, 0x03E0, 0x001F, 0};
        else if (h.bitCount == 32)
            h.masks = {0xFF0000, 0xFF00, 0xFF, maskFollows ? 0xFF000000 : 0};
        break;
    case dib::rle8:
    case dib::rle4:
        // Runs are laid out from the bottom row up, and an icon's mask has no
        // place behind them.
        if (h.bitCount != (compression == dib::rle8 ? 8 : 4) || h.topDown || maskFollows)
            throw Error(notValid);
        h.compression = compression == dib::rle8 ? Compression::Rle8 : Compression::Rle4;
        break;
    case dib::bitfields:
    case dib::alphaBitfields:
        // OS/2 uses these codes for Huffman and 24-bit run-length coding.
        if ((h.bitCount != 16 && h.bitCount != 32) || os2Header)
            throw Error(notValid);
        h.compression = Compression::Bitfields;
        h.masks = headerMasks;
        for (int i = 0; i < dib::masksAfterHeader(fields); ++i)
            h.masks[i] = in.u32();
        checkMasks(h.masks, h.bitCount, notValid);
        break;
    default:
        // JPEG and PNG pictures wrapped in a bitmap header, or no known code.
        throw Error(notValid);
    }

    const int32_t xDensity = fields.xDensity;
    const int32_t yDensity = fields.yDensity;
    if (xDensity > 0 && yDensity > 0
        && std::max(xDensity, yDensity) > maxDensityRatio * std::min(xDensity, yDensity))
        throw Error(notValid);

    if (h.bitCount <= 8) {
        const uint32_t fullTable = 1u << h.bitCount;
        if (fields.colourCount > fullTable)
            throw Error(notValid);
        h.colours = fields.colourCount ? fields.colourCount : fullTable;
    } else {
        h.colours = fields.colourCount;
    }

    if (width * height > maxPixels)
        throw Error(message::tooLarge);
    h.width = int(width);
    h.height = int(height);
    return h;
}

// Reads the colour table at the reader's position. With end given, the table
// stops there even when the header announces more entries: OS/2 files in
// particular store fewer colours than their bit count allows. Without it the
// table has exactly the announced size, as in a DIB whose pixels follow it.
// Bitmaps of more than 8 bits per pixel map no colours; their table is skipped.
Palette readColourTable(ByteReader &in, const Header &h, std::optional<qsizetype> end)
{
    int64_t count = h.colours;
    if (end)
        count = h.bitCount <= 8 ? std::min<int64_t>(count, (*end - in.pos()) / h.colourEntrySize) : 0;
    Palette palette;
    if (h.bitCount > 8) {
        in.skip(count * h.colourEntrySize);
        return palette;
    }
    for (int i = 0; i < count; ++i) {
        const int blue = in.u8();
        const int green = in.u8();
        const int red = in.u8();
        if (h.colourEntrySize == 4)
            in.skip(1);
        palette.colours[i] = qRgb(red, green, blue);
    }
    palette.size = int(count);
    return palette;
}

// The form a bitmap is kept in until it is drawn, as Qt's own reader keeps
// it: palette pictures as indices into their colours, the others as 32-bit
// colours.
QImage::Format imageFormat(const Header &h)
{
    if (h.bitCount == 1)
        return QImage::Format_Mono;
    if (h.bitCount <= 8)
        return QImage::Format_Indexed8;
    return h.masks[3] != 0 ? QImage::Format_ARGB32 : QImage::Format_RGB32;
}

// A picture whose table holds no colour still shows black where runs skip.
QList<QRgb> colourTable(const Palette &palette)
{
    if (palette.size == 0)
        return {qRgb(0, 0, 0)};
    return QList<QRgb>(palette.colours.begin(), palette.colours.begin() + palette.size);
}

uchar *row(QImage &image, const Header &h, int storedRow)
{
    return image.scanLine(h.topDown ? storedRow : h.height - 1 - storedRow);
}

// One row of palette indices, Bits to a pixel, most significant bits first,
// widened to a byte each. The stored row may start the image's row itself:
// widened from its end backwards, no index is overwritten before it is read.
// The depth is a template argument so the packing arithmetic compiles to
// shifts.
template<int Bits>
void widenIndices(const uchar *src, uchar *line, int width)
{
    constexpr int perByte = 8 / Bits;
    constexpr int valueMask = (1 << Bits) - 1;
    const auto index = [](uchar packed, int k) { return uchar((packed >> (8 - Bits * (k + 1))) & valueMask); };
    // The last byte when the row does not fill it, then whole bytes.
    const int whole = width / perByte;
    for (int x = width - 1; x >= whole * perByte; --x)
        line[x] = index(src[whole], x % perByte);
    for (int i = whole - 1; i >= 0; --i) {
        const uchar packed = src[i];
        for (int k = perByte - 1; k >= 0; --k)
            line[i * perByte + k] = index(packed, k);
    }
}

void checkIndices(const uchar *line, int width, const Palette &palette, Message notValid)
{
    if (std::any_of(line, line + width, [&](uchar index) { return index >= palette.size; }))
        throw Error(notValid);
}

void checkBits(const uchar *line, int width, const Palette &palette, Message notValid)
{
    for (int x = 0; x < width; ++x) {
        if (((line[x / 8] >> (7 - x % 8)) & 1) >= palette.size)
            throw Error(notValid);
    }
}

// Stored pixels of Size bytes widened to 32-bit colours: from a separate row
// forwards, and in place, where the stored row starts the image's row, from
// its end backwards, so that no pixel is overwritten before it is read.
template<int Size, typename Convert>
void widenPixels(const uchar *src, QRgb *dst, int width, Convert convert)
{
    if (Size == 4 || src != reinterpret_cast<const uchar *>(dst)) {
        for (int x = 0; x < width; ++x)
            dst[x] = convert(src + Size * x);
    } else {
        for (int x = width - 1; x >= 0; --x)
            dst[x] = convert(src + Size * x);
    }
}

// Stored 24-bit pixels (blue, green, red) widened to 32-bit colours, like
// widenPixels would, but reading each pixel as one little-endian word whose top
// byte, the next pixel's blue, is replaced by opaque alpha: a quarter of the
// work, and the start-up's background is a 24-bit bitmap. The last pixel,
// whose word would run past a row that fills its stride, is read bytewise.
// In place, backwards, each write still lands past every byte left to read.
void widenBgr(const uchar *src, QRgb *dst, int width)
{
    const auto colour = [&](int x) { return 0xff000000u | (qFromLittleEndian<uint32_t>(src + 3 * x) & 0xffffffu); };
    if (width == 0)
        return;
    const int last = width - 1;
    const QRgb lastColour = qRgb(src[3 * last + 2], src[3 * last + 1], src[3 * last]);
    if (src != reinterpret_cast<const uchar *>(dst)) {
        for (int x = 0; x < last; ++x)
            dst[x] = colour(x);
        dst[last] = lastColour;
    } else {
        dst[last] = lastColour;
        for (int x = last - 1; x >= 0; --x)
            dst[x] = colour(x);
    }
}

// Each stored row is converted into its place in the image, which it always
// fits; a row that had to be read there is converted in place.
void readRows(PixelData &in, const Header &h, const Palette &palette, QImage &image, Message notValid)
{
    const qsizetype stride = dib::rowSize(h.width, h.bitCount);
    const Channel red{h.masks[0]}, green{h.masks[1]}, blue{h.masks[2]}, alpha{h.masks[3]};
    const bool hasAlpha = h.masks[3] != 0;
    const auto maskedColour = [&](uint32_t pixel) {
        return qRgba(red(pixel), green(pixel), blue(pixel), hasAlpha ? alpha(pixel) : 255);
    };

    // Only a table shorter than the depth allows leaves indices unmapped.
    const bool unmapped = h.bitCount <= 8 && palette.size < 1 << h.bitCount;
    for (int r = 0; r < h.height; ++r) {
        uchar *line = row(image, h, r);
        const uchar *src = in.row(line, stride);
        auto *colours = reinterpret_cast<QRgb *>(line);
        switch (h.bitCount) {
        case 1:
        case 8:
            if (src != line)
                std::memcpy(line, src, size_t(stride));
            break;
        case 2:
            widenIndices<2>(src, line, h.width);
            break;
        case 4:
            widenIndices<4>(src, line, h.width);
            break;
        case 16:
            widenPixels<2>(src, colours, h.width,
                           [&](const uchar *p) { return maskedColour(qFromLittleEndian<uint16_t>(p)); });
            break;
        case 24:
            widenBgr(src, colours, h.width);
            break;
        case 32:
            widenPixels<4>(src, colours, h.width,
                           [&](const uchar *p) { return maskedColour(qFromLittleEndian<uint32_t>(p)); });
            break;
        }
        // 2, 4 and 8 bits now hold an index a byte.
        if (unmapped && h.bitCount == 1)
            checkBits(line, h.width, palette, notValid);
        else if (unmapped)
            checkIndices(line, h.width, palette, notValid);
    }
}

// Run-length coded pixels, from the bottom row up. A run or literal block may
// reach past the right edge, since a widely used converter pads every run to
// four pixels; like Windows we draw such files and drop the pixels past the
// edge, whatever their colour index, reading their bytes all the same. The
// position then stays at the edge. A run on a row above the picture, a jump
// that would leave it and a line end past the top row make the file invalid.
// Pixels the runs jump over keep the first colour of the table: the image
// starts blank.
void readRuns(PixelData &in, const Header &h, const Palette &palette, QImage &image, Message notValid)
{
    const bool nibbles = h.compression == Compression::Rle4;
    const auto checked = [&](int index) {
        if (index >= palette.size)
            throw Error(notValid);
        return uchar(index);
    };
    int x = 0;
    int y = 0;
    // The pixels of a run or literal block that land inside the row.
    const auto shownOf = [&](int length) {
        if (y >= h.height)
            throw Error(notValid);
        return std::min(length, h.width - x);
    };
    for (;;) {
        const int count = in.u8();
        const int value = in.u8();
        if (count > 0) {
            const int shown = shownOf(count);
            uchar *dst = row(image, h, y) + x;
            if (shown > 0) {
                const uchar first = checked(nibbles ? value >> 4 : value);
                const uchar second = nibbles && shown > 1 ? checked(value & 0x0F) : first;
                if (first == second) {
                    std::memset(dst, first, size_t(shown));
                } else {
                    for (int i = 0; i < shown; ++i)
                        dst[i] = i % 2 ? second : first;
                }
            }
            x += shown;
            continue;
        }
        switch (value) {
        case 0: // end of line
            x = 0;
            if (++y > h.height)
                throw Error(notValid);
            break;
        case 1: // end of bitmap
            return;
        case 2: { // jump right and up
            x += in.u8();
            y += in.u8();
            if (x > h.width || y > h.height)
                throw Error(notValid);
            break;
        }
        default: { // literal pixels, padded to a whole word
            const int shown = shownOf(value);
            const qsizetype size = nibbles ? (value + 1) / 2 : value;
            const auto *src = reinterpret_cast<const uchar *>(in.bytes(size + size % 2).data());
            uchar *dst = row(image, h, y);
            for (int i = 0; i < shown; ++i) {
                const int index = nibbles ? (i % 2 ? src[i / 2] & 0x0F : src[i / 2] >> 4) : src[i];
                dst[x++] = checked(index);
            }
            break;
        }
        }
    }
}

// An icon's AND mask: a set bit is a hole. A 32-bit icon that uses its alpha
// channel is drawn by that channel and its mask is ignored; one whose alpha is
// zero throughout relies on the mask like any other.
void applyMask(PixelData &in, const Header &h, QImage &image)
{
    const qsizetype stride = dib::rowSize(h.width, 1);
    bool usesAlpha = false;
    if (h.masks[3] != 0) {
        for (int y = 0; y < h.height && !usesAlpha; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            usesAlpha = std::any_of(line, line + h.width, [](QRgb p) { return qAlpha(p) != 0; });
        }
    }
    for (int r = 0; r < h.height; ++r) {
        const auto *src = reinterpret_cast<const uchar *>(in.bytes(stride).data());
        if (usesAlpha)
            continue;
        auto *dst = reinterpret_cast<QRgb *>(row(image, h, r));
        for (int x = 0; x < h.width; ++x) {
            const bool hole = (src[x / 8] >> (7 - x % 8)) & 1;
            dst[x] = hole ? dst[x] & RGB_MASK : dst[x] | ~RGB_MASK;
        }
    }
}

QImage readPixels(PixelData &in, const Header &h, const Palette &palette, Message notValid)
{
    // Plain rows have a known size, so a file too short for them is refused
    // before the image is allocated.
    const bool runs = h.compression == Compression::Rle8 || h.compression == Compression::Rle4;
    const qsizetype rowsSize = runs ? 0 : dib::rowSize(h.width, h.bitCount) * h.height;
    const qsizetype maskSize = h.maskFollows ? dib::rowSize(h.width, 1) * h.height : 0;
    if (h.imageSize > in.remaining() || rowsSize + maskSize > in.remaining())
        throw Error(message::streamRead);
    // Two bytes of runs write at most 255 pixels, a byte each.
    const Writes writes = runs ? Writes{false, in.remaining() / 2 * 255} : Writes{true, 0};
    QImage image = newImage(h.width, h.height, imageFormat(h), writes);
    if (image.isNull())
        throw Error(message::tooLarge);
    if (h.bitCount <= 8)
        image.setColorTable(colourTable(palette));
    if (runs)
        readRuns(in, h, palette, image, notValid);
    else
        readRows(in, h, palette, image, notValid);
    if (h.maskFollows) {
        image = image.convertToFormat(QImage::Format_ARGB32);
        applyMask(in, h, image);
    }
    return image;
}

// What a bitmap file holds before its pixels: its headers and colour table.
struct FileHead
{
    Header header;
    Palette palette;
    uint32_t pixelOffset;
};

// Reads the head of a bitmap file of the given size from its first bytes
// (headSize of them will do).
FileHead readFileHead(QByteArrayView bytes, qint64 size)
{
    if (!bytes.startsWith("BM"))
        throw Error(message::bitmapNotValid);
    ByteReader in(bytes, 2);
    const uint32_t fileSize = in.u32();
    in.skip(4); // two reserved words, which writers fill as they please
    const uint32_t pixelOffset = in.u32();
    const Header header = readHeader(in, false, message::bitmapNotValid);
    // A size field below the real size is common and harmless; one above it
    // announces data the file does not hold.
    if (fileSize > size)
        throw Error(message::streamRead);
    if (pixelOffset < in.pos())
        throw Error(message::bitmapNotValid);
    const Palette palette = readColourTable(in, header, pixelOffset);
    if (pixelOffset > size)
        throw Error(message::streamRead);
    return {header, palette, pixelOffset};
}

} // namespace

QImage readBitmap(QByteArrayView file)
{
    const FileHead head = readFileHead(file, file.size());
    PixelData pixels(file.sliced(head.pixelOffset));
    return readPixels(pixels, head.header, head.palette, message::bitmapNotValid);
}

QImage readBitmap(QIODevice &file)
{
    const qint64 size = file.size();
    const FileHead head = readFileHead(file.read(std::min(size, headSize)), size);
    if (!file.seek(head.pixelOffset))
        throw Error(message::streamRead);
    PixelData pixels(file, size - head.pixelOffset);
    return readPixels(pixels, head.header, head.palette, message::bitmapNotValid);
}

QImage readDib(QByteArrayView dib, bool maskFollows, Message notValid)
{
    ByteReader in(dib);
    const Header header = readHeader(in, maskFollows, notValid);
    const Palette palette = readColourTable(in, header, std::nullopt);
    PixelData pixels(dib.sliced(in.pos()));
    return readPixels(pixels, header, palette, notValid);
}

QImage readSplitDib(QByteArrayView info, QByteArrayView bits, Message notValid)
{
    ByteReader in(info);
    const Header header = readHeader(in, false, notValid);
    const Palette palette = readColourTable(in, header, info.size());
    PixelData pixels(bits);
    return readPixels(pixels, header, palette, notValid);
}

QSize readDibSize(QByteArrayView dib, bool maskFollows, Message notValid)
{
    ByteReader in(dib);
    const Header header = readHeader(in, maskFollows, notValid);
    return {header.width, header.height};
}

} // namespace picture
