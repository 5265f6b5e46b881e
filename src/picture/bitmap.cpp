#include "bitmap.h"

#include "byte_reader.h"
#include "error.h"

#include <QRgb>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <optional>

namespace picture {

namespace {

// Info header sizes. OS/2 1.x stores 16-bit sizes and three-byte colours; the
// OS/2 2.x headers (16 and 64 bytes) share the first fields of the Windows
// 40-byte header; 52, 56, 108 and 124 bytes carry the colour masks inside.
constexpr uint32_t coreHeaderSize = 12;
constexpr uint32_t os2ShortHeaderSize = 16;
constexpr uint32_t infoHeaderSize = 40;
constexpr uint32_t rgbMasksHeaderSize = 52;
constexpr uint32_t alphaMaskHeaderSize = 56;
constexpr uint32_t os2HeaderSize = 64;
constexpr uint32_t v4HeaderSize = 108;
constexpr uint32_t v5HeaderSize = 124;

// The compression codes of the info header.
constexpr uint32_t codeRgb = 0;
constexpr uint32_t codeRle8 = 1;
constexpr uint32_t codeRle4 = 2;
constexpr uint32_t codeBitfields = 3;
constexpr uint32_t codeAlphaBitfields = 6;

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
// the largest value is full intensity whatever the channel's width.
class Channel
{
public:
    explicit Channel(uint32_t mask)
        : m_mask{mask}, m_shift{mask ? std::countr_zero(mask) : 0}, m_max{mask >> m_shift}
    {
    }

    int operator()(uint32_t pixel) const
    {
        const uint64_t value = (pixel & m_mask) >> m_shift;
        return int((value * 255 + m_max / 2) / m_max);
    }

private:
    uint32_t m_mask;
    int m_shift;
    uint32_t m_max;
};

bool isKnownHeaderSize(uint32_t size)
{
    constexpr std::array known{coreHeaderSize, os2ShortHeaderSize, infoHeaderSize,
                               rgbMasksHeaderSize, alphaMaskHeaderSize, os2HeaderSize,
                               v4HeaderSize, v5HeaderSize};
    return std::find(known.begin(), known.end(), size) != known.end();
}

bool isContiguous(uint32_t mask)
{
    const uint32_t shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

// Red, green and blue must each own bits; alpha may be absent. No two channels
// may share a bit, and none may reach past the pixel.
void checkMasks(const std::array<uint32_t, 4> &masks, int bitCount, const char *notValid)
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
Header readHeader(ByteReader &in, bool maskFollows, const char *notValid)
{
    const qsizetype start = in.pos();
    const uint32_t size = in.u32();
    if (!isKnownHeaderSize(size))
        throw Error(notValid);

    Header h;
    h.maskFollows = maskFollows;
    int64_t width = 0;
    int64_t height = 0;
    uint16_t planes = 0;
    uint32_t compression = codeRgb;
    int32_t xDensity = 0;
    int32_t yDensity = 0;
    uint32_t colourCount = 0;
    std::array<uint32_t, 4> headerMasks{};
    if (size == coreHeaderSize) {
        width = in.u16();
        height = in.u16();
        planes = in.u16();
        h.bitCount = in.u16();
        h.colourEntrySize = 3;
    } else {
        width = in.i32();
        height = in.i32();
        planes = in.u16();
        h.bitCount = in.u16();
    }
    if (size >= infoHeaderSize) {
        compression = in.u32();
        h.imageSize = in.u32();
        xDensity = in.i32();
        yDensity = in.i32();
        colourCount = in.u32();
        in.skip(4); // important colours: a hint for palette displays
    }
    // The OS/2 2.x header puts units and halftoning fields where Windows keeps its masks.
    if (size >= rgbMasksHeaderSize && size != os2HeaderSize) {
        for (int i = 0; i < 3; ++i)
            headerMasks[i] = in.u32();
        if (size >= alphaMaskHeaderSize)
            headerMasks[3] = in.u32();
    }
    in.seek(start + size);

    if (planes != 1)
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

    const bool os2Header = size == os2ShortHeaderSize || size == os2HeaderSize;
    switch (compression) {
    case codeRgb:
        // 16 bits are five per channel; 32 are eight, and in an icon the top
        // byte is its alpha channel.
        if (h.bitCount == 16)
            h.masks = {0x7C00, 0x03E0, 0x001F, 0};
        else if (h.bitCount == 32)
            h.masks = {0xFF0000, 0xFF00, 0xFF, maskFollows ? 0xFF000000 : 0};
        break;
    case codeRle8:
    case codeRle4:
        // Runs are laid out from the bottom row up, and an icon's mask has no
        // place behind them.
        if (h.bitCount != (compression == codeRle8 ? 8 : 4) || h.topDown || maskFollows)
            throw Error(notValid);
        h.compression = compression == codeRle8 ? Compression::Rle8 : Compression::Rle4;
        break;
    case codeBitfields:
    case codeAlphaBitfields:
        // OS/2 uses these codes for Huffman and 24-bit run-length coding.
        if ((h.bitCount != 16 && h.bitCount != 32) || os2Header)
            throw Error(notValid);
        h.compression = Compression::Bitfields;
        if (size == infoHeaderSize) {
            for (int i = 0; i < 3; ++i)
                h.masks[i] = in.u32();
            if (compression == codeAlphaBitfields)
                h.masks[3] = in.u32();
        } else {
            h.masks = headerMasks;
        }
        checkMasks(h.masks, h.bitCount, notValid);
        break;
    default:
        // JPEG and PNG pictures wrapped in a bitmap header, or no known code.
        throw Error(notValid);
    }

    if (xDensity > 0 && yDensity > 0
        && std::max(xDensity, yDensity) > maxDensityRatio * std::min(xDensity, yDensity))
        throw Error(notValid);

    if (h.bitCount <= 8) {
        const uint32_t fullTable = 1u << h.bitCount;
        if (colourCount > fullTable)
            throw Error(notValid);
        h.colours = colourCount ? colourCount : fullTable;
    } else {
        h.colours = colourCount;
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

// Rows are padded to whole 32-bit words.
qsizetype rowSize(int width, int bitCount)
{
    return (qsizetype(width) * bitCount + 31) / 32 * 4;
}

QRgb paletteColour(const Palette &palette, int index, const char *notValid)
{
    if (index >= palette.size)
        throw Error(notValid);
    return palette.colours[index];
}

QRgb *row(QImage &image, const Header &h, int storedRow)
{
    const int y = h.topDown ? storedRow : h.height - 1 - storedRow;
    return reinterpret_cast<QRgb *>(image.scanLine(y));
}

// One row of palette indices, Bits to a pixel, most significant bits first.
// The depth is a template argument so the packing arithmetic compiles to shifts.
template<int Bits>
void unpackIndexed(const uchar *src, QRgb *dst, int width, const Palette &palette, const char *notValid)
{
    constexpr int perByte = 8 / Bits;
    constexpr int valueMask = (1 << Bits) - 1;
    for (int x = 0; x < width; ++x) {
        const int shift = 8 - Bits * (x % perByte + 1);
        dst[x] = paletteColour(palette, (src[x / perByte] >> shift) & valueMask, notValid);
    }
}

void readRows(ByteReader &in, const Header &h, const Palette &palette, QImage &image,
              const char *notValid)
{
    const qsizetype stride = rowSize(h.width, h.bitCount);
    const Channel red{h.masks[0]}, green{h.masks[1]}, blue{h.masks[2]}, alpha{h.masks[3]};
    const bool hasAlpha = h.masks[3] != 0;
    const auto maskedColour = [&](uint32_t pixel) {
        return qRgba(red(pixel), green(pixel), blue(pixel), hasAlpha ? alpha(pixel) : 255);
    };

    for (int r = 0; r < h.height; ++r) {
        const auto *src = reinterpret_cast<const uchar *>(in.bytes(stride).data());
        QRgb *dst = row(image, h, r);
        switch (h.bitCount) {
        case 1:
            unpackIndexed<1>(src, dst, h.width, palette, notValid);
            break;
        case 2:
            unpackIndexed<2>(src, dst, h.width, palette, notValid);
            break;
        case 4:
            unpackIndexed<4>(src, dst, h.width, palette, notValid);
            break;
        case 8:
            unpackIndexed<8>(src, dst, h.width, palette, notValid);
            break;
        case 16:
            for (int x = 0; x < h.width; ++x)
                dst[x] = maskedColour(qFromLittleEndian<uint16_t>(src + 2 * x));
            break;
        case 24:
            for (int x = 0; x < h.width; ++x)
                dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            break;
        case 32:
            for (int x = 0; x < h.width; ++x)
                dst[x] = maskedColour(qFromLittleEndian<uint32_t>(src + 4 * x));
            break;
        }
    }
}

// Run-length coded pixels, from the bottom row up. A run or literal block may
// reach past the right edge, since a widely used converter pads every run to
// four pixels; like Windows we draw such files and drop the pixels past the
// edge, whatever their colour index, reading their bytes all the same. The
// position then stays at the edge. A run on a row above the picture, a jump
// that would leave it and a line end past the top row make the file invalid.
// Pixels the runs jump over keep the first colour of the table.
void readRuns(ByteReader &in, const Header &h, const Palette &palette, QImage &image,
              const char *notValid)
{
    image.fill(palette.size > 0 ? palette.colours[0] : qRgb(0, 0, 0));
    const bool nibbles = h.compression == Compression::Rle4;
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
            QRgb *dst = row(image, h, y);
            const std::array<int, 2> indexes{nibbles ? value >> 4 : value, nibbles ? value & 0x0F : value};
            for (int i = 0; i < shown; ++i)
                dst[x++] = paletteColour(palette, indexes[i % 2], notValid);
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
            const auto *src = reinterpret_cast<const uchar *>(in.bytes(size).data());
            if (size % 2 != 0)
                in.skip(1);
            QRgb *dst = row(image, h, y);
            for (int i = 0; i < shown; ++i) {
                const int index = nibbles ? (i % 2 ? src[i / 2] & 0x0F : src[i / 2] >> 4) : src[i];
                dst[x++] = paletteColour(palette, index, notValid);
            }
            break;
        }
        }
    }
}

// An icon's AND mask: a set bit is a hole. A 32-bit icon that uses its alpha
// channel is drawn by that channel and its mask is ignored; one whose alpha is
// zero throughout relies on the mask like any other.
void applyMask(ByteReader &in, const Header &h, QImage &image)
{
    const qsizetype stride = rowSize(h.width, 1);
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
        QRgb *dst = row(image, h, r);
        for (int x = 0; x < h.width; ++x) {
            const bool hole = (src[x / 8] >> (7 - x % 8)) & 1;
            dst[x] = hole ? dst[x] & RGB_MASK : dst[x] | ~RGB_MASK;
        }
    }
}

QImage readPixels(ByteReader &in, const Header &h, const Palette &palette, const char *notValid)
{
    // Plain rows have a known size, so a file too short for them is refused
    // before the image is allocated.
    const bool runs = h.compression == Compression::Rle8 || h.compression == Compression::Rle4;
    const qsizetype rowsSize = runs ? 0 : rowSize(h.width, h.bitCount) * h.height;
    const qsizetype maskSize = h.maskFollows ? rowSize(h.width, 1) * h.height : 0;
    if (h.imageSize > in.remaining() || rowsSize + maskSize > in.remaining())
        throw Error(message::streamRead);
    const bool alpha = h.masks[3] != 0 || h.maskFollows;
    QImage image(h.width, h.height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        throw Error(message::tooLarge);
    if (runs)
        readRuns(in, h, palette, image, notValid);
    else
        readRows(in, h, palette, image, notValid);
    if (h.maskFollows)
        applyMask(in, h, image);
    return image;
}

} // namespace

QImage readBitmap(QByteArrayView file)
{
    if (!file.startsWith("BM"))
        throw Error(message::bitmapNotValid);
    ByteReader in(file, 2);
    const uint32_t fileSize = in.u32();
    in.skip(4); // two reserved words, which writers fill as they please
    const uint32_t pixelOffset = in.u32();
    const Header header = readHeader(in, false, message::bitmapNotValid);
    // A size field below the real size is common and harmless; one above it
    // announces data the file does not hold.
    if (fileSize > file.size())
        throw Error(message::streamRead);
    if (pixelOffset < in.pos())
        throw Error(message::bitmapNotValid);
    const Palette palette = readColourTable(in, header, pixelOffset);
    ByteReader pixels(file);
    pixels.seek(pixelOffset);
    return readPixels(pixels, header, palette, message::bitmapNotValid);
}

QImage readDib(QByteArrayView dib, bool maskFollows)
{
    return readDib(dib, maskFollows, message::bitmapNotValid);
}

QImage readDib(QByteArrayView dib, bool maskFollows, const char *notValid)
{
    ByteReader in(dib);
    const Header header = readHeader(in, maskFollows, notValid);
    const Palette palette = readColourTable(in, header, std::nullopt);
    return readPixels(in, header, palette, notValid);
}

QImage readSplitDib(QByteArrayView info, QByteArrayView bits, const char *notValid)
{
    ByteReader in(info);
    const Header header = readHeader(in, false, notValid);
    const Palette palette = readColourTable(in, header, info.size());
    ByteReader pixels(bits);
    return readPixels(pixels, header, palette, notValid);
}

QSize readDibSize(QByteArrayView dib, bool maskFollows, const char *notValid)
{
    ByteReader in(dib);
    const Header header = readHeader(in, maskFollows, notValid);
    return {header.width, header.height};
}

} // namespace picture
