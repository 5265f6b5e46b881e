// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "parse.h"

#include "picture/bitmap.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace picture::gdi {

namespace {

// A bitmap inside a record that ends before its own pixels is a damaged
// record, not a short file: the record around it was complete.
template<typename Decode>
auto decodeInRecord(Decode &&decode)
{
    try {
        return decode();
    } catch (const Error &error) {
        if (std::string_view(error.what()) == message::streamRead)
            throw Error(message::metafileNotValid);
        throw;
    }
}

void clearMatching(QImage &image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & RGB_MASK) == (colour & RGB_MASK))
                line[x] = 0;
        }
    }
}

} // namespace

bool dibIsBottomUp(QByteArrayView info)
{
    constexpr uint32_t coreHeaderSize = 12;
    if (info.size() < 12)
        return true;
    if (qFromLittleEndian<uint32_t>(info.data()) == coreHeaderSize)
        return true;
    return qFromLittleEndian<int32_t>(info.data() + 8) > 0;
}

// The operation code's middle byte is its truth table over pattern and source:
// the source is read when flipping it (bits 2-3 and 6-7 against 0-1 and 4-5)
// changes the result.
bool ropUsesSource(uint32_t rop)
{
    const uint32_t table = (rop >> 16) & 0xFF;
    return (((table >> 2) ^ table) & 0x33) != 0;
}

ImageUse imageUseForRop(uint32_t rop)
{
    switch (rop) {
    case mode::ropNotSrcCopy:
        return ImageUse::Inverted;
    case mode::ropSrcAnd:
        return ImageUse::AndMask;
    case mode::ropSrcPaint:
    case mode::ropSrcInvert:
        return ImageUse::OrSprite;
    default:
        return ImageUse::Opaque;
    }
}

Span Builder::points(RecordReader &in, uint64_t count, bool wide)
{
    in.need(count, wide ? 8 : 4);
    const Span span{uint32_t(m_data.points.size()), uint32_t(count)};
    for (uint64_t i = 0; i < count; ++i) {
        const int x = wide ? in.i32() : in.i16();
        const int y = wide ? in.i32() : in.i16();
        m_data.points.emplace_back(x, y);
    }
    return span;
}

Span Builder::counts(RecordReader &in, uint64_t count, bool wide)
{
    in.need(count, wide ? 4 : 2);
    const Span span{uint32_t(m_data.counts.size()), uint32_t(count)};
    for (uint64_t i = 0; i < count; ++i)
        m_data.counts.push_back(wide ? in.u32() : in.u16());
    return span;
}

Span Builder::advances(RecordReader &in, uint64_t count, uint32_t stride)
{
    in.need(count, stride);
    const Span span{uint32_t(m_data.advances.size()), uint32_t(count)};
    for (uint64_t i = 0; i < count; ++i) {
        m_data.advances.push_back(stride == 2 ? in.i16() : in.i32());
        in.skip(stride > 4 ? stride - 4 : 0);
    }
    return span;
}

uint32_t Builder::object(Object object)
{
    m_data.objects.push_back(std::move(object));
    return uint32_t(m_data.objects.size() - 1);
}

uint32_t Builder::ansiString(QByteArrayView text)
{
    m_data.ansiStrings.push_back(text.toByteArray());
    return uint32_t(m_data.ansiStrings.size() - 1);
}

uint32_t Builder::string(QString text)
{
    m_data.strings.push_back(std::move(text));
    return uint32_t(m_data.strings.size() - 1);
}

void Builder::chargePixels(QSize size)
{
    // All bitmaps of one file together stay within the bound of one picture.
    m_pixels += qint64(size.width()) * size.height();
    if (m_pixels > maxPixels)
        throw Error(message::tooLarge);
}

namespace {

// A bitmap's own description of its layout, as far as the split between
// colour table and pixels needs it.
struct DibLayout
{
    uint32_t headerSize{0};
    int64_t width{0};
    int64_t height{0};
    uint32_t bitCount{0};
    uint32_t compression{0};
    uint32_t imageSize{0};
    uint32_t colours{0};
};

constexpr uint32_t coreHeaderSize = 12;
constexpr uint32_t infoHeaderSize = 40;
constexpr uint32_t compressionRle8 = 1;
constexpr uint32_t compressionRle4 = 2;
constexpr uint32_t compressionBitfields = 3;
constexpr uint32_t compressionJpeg = 4;
constexpr uint32_t compressionPng = 5;
constexpr uint32_t compressionAlphaBitfields = 6;

std::optional<DibLayout> peekDib(QByteArrayView info)
{
    if (info.size() < qsizetype(coreHeaderSize))
        return std::nullopt;
    const auto *p = info.data();
    DibLayout l;
    l.headerSize = qFromLittleEndian<uint32_t>(p);
    if (l.headerSize == coreHeaderSize) {
        l.width = qFromLittleEndian<uint16_t>(p + 4);
        l.height = qFromLittleEndian<uint16_t>(p + 6);
        l.bitCount = qFromLittleEndian<uint16_t>(p + 10);
        return l;
    }
    if (l.headerSize < infoHeaderSize || info.size() < qsizetype(infoHeaderSize))
        return std::nullopt;
    l.width = qFromLittleEndian<int32_t>(p + 4);
    l.height = qFromLittleEndian<int32_t>(p + 8);
    l.bitCount = qFromLittleEndian<uint16_t>(p + 14);
    l.compression = qFromLittleEndian<uint32_t>(p + 16);
    l.imageSize = qFromLittleEndian<uint32_t>(p + 20);
    l.colours = qFromLittleEndian<uint32_t>(p + 32);
    return l;
}

// Bytes of colour table (and masks) the header announces.
uint64_t tableBytes(const DibLayout &l, uint32_t usage)
{
    uint64_t entries = l.colours;
    if (l.bitCount <= 8)
        entries = l.colours ? std::min<uint64_t>(l.colours, 1ull << l.bitCount) : 1ull << l.bitCount;
    const uint64_t entrySize = l.headerSize == coreHeaderSize ? 3
        : usage == dibPaletteIndices                        ? 0
        : usage == dibPaletteColours                        ? 2
                                                            : 4;
    uint64_t masks = 0;
    if (l.headerSize == infoHeaderSize && l.compression == compressionBitfields)
        masks = 12;
    if (l.headerSize == infoHeaderSize && l.compression == compressionAlphaBitfields)
        masks = 16;
    return masks + entries * entrySize;
}

// Bytes of pixels, when the header tells them; 0 when it does not.
uint64_t pixelBytes(const DibLayout &l)
{
    constexpr int64_t sane = 1 << 24;
    if (l.width <= 0 || l.width > sane || l.height == 0 || l.height > sane || l.height < -sane || l.bitCount > 32)
        return 0;
    switch (l.compression) {
    case 0:
    case compressionBitfields:
    case compressionAlphaBitfields:
        return uint64_t((l.width * l.bitCount + 31) / 32 * 4) * uint64_t(l.height < 0 ? -l.height : l.height);
    case compressionRle8:
    case compressionRle4:
        return l.imageSize;
    default:
        return 0;
    }
}

} // namespace

QImage Builder::dib(QByteArrayView packed, uint32_t usage)
{
    if (const auto l = peekDib(packed)) {
        if (l->compression == compressionJpeg || l->compression == compressionPng)
            return {};
        const uint64_t pixels = pixelBytes(*l);
        const auto size = uint64_t(packed.size());
        if (pixels > 0 && l->headerSize <= size && pixels <= size - l->headerSize) {
            // Normally the pixels follow the announced colour table. Some
            // writers store a shorter table than the header announces; the
            // pixels then end the block, and the table is what lies before.
            const uint64_t table = tableBytes(*l, usage);
            const uint64_t split = l->headerSize + table + pixels <= size ? l->headerSize + table : size - pixels;
            return dib(packed.first(qsizetype(split)), packed.sliced(qsizetype(split)), usage);
        }
    }
    return decodeInRecord([&] {
        chargePixels(readDibSize(packed, false, message::metafileNotValid));
        return readDib(packed, false, message::metafileNotValid);
    });
}

QImage Builder::dib(QByteArrayView info, QByteArrayView bits, uint32_t usage)
{
    const auto l = peekDib(info);
    if (l && (l->compression == compressionJpeg || l->compression == compressionPng))
        return {};
    // A colour table of palette indices (or none at all) refers to the
    // palette of the screen it was played on. We have none: a grey ramp
    // keeps the picture's light and dark, and black and white for a
    // monochrome bitmap, as GDI's default text and background colours give.
    QByteArray rebuilt;
    if (l && usage != dibRgbColours && l->bitCount >= 1 && l->bitCount <= 8
        && info.size() >= qsizetype(l->headerSize)) {
        rebuilt = info.first(l->headerSize).toByteArray();
        if (l->headerSize >= infoHeaderSize)
            qToLittleEndian<uint32_t>(0, rebuilt.data() + 32);
        const int entries = 1 << l->bitCount;
        for (int i = 0; i < entries; ++i) {
            const auto grey = char(i * 255 / (entries - 1));
            rebuilt.append(grey).append(grey).append(grey);
            if (l->headerSize != coreHeaderSize)
                rebuilt.append('\0');
        }
        info = rebuilt;
    }
    return decodeInRecord([&] {
        chargePixels(readDibSize(info, false, message::metafileNotValid));
        return readSplitDib(info, bits, message::metafileNotValid);
    });
}

int32_t Builder::image(const QImage &decoded, ImageUse use, std::optional<QRgb> transparent)
{
    if (decoded.isNull())
        return -1;
    QImage image;
    if (use == ImageUse::Alpha) {
        image = decoded.convertToFormat(QImage::Format_ARGB32);
    } else {
        // GDI copies 32-bit pixels whole: their fourth byte is no alpha channel.
        image = decoded.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32);
    }
    switch (use) {
    case ImageUse::Inverted:
        image.invertPixels(QImage::InvertRgb);
        break;
    case ImageUse::AndMask:
        clearMatching(image, qRgb(255, 255, 255));
        break;
    case ImageUse::OrSprite:
        clearMatching(image, qRgb(0, 0, 0));
        break;
    case ImageUse::Opaque:
    case ImageUse::Alpha:
        break;
    }
    if (transparent)
        clearMatching(image, *transparent);
    m_data.images.push_back(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    return int32_t(m_data.images.size() - 1);
}

} // namespace picture::gdi
