// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "parse.h"

#include "picture/bitmap.h"
#include "picture/dib_header.h"

#include <algorithm>
#include <array>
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
        if (error.kind() == ErrorKind::StreamRead)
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
    ByteReader in(info);
    const dib::Fields fields = dib::readFields(in);
    return fields.headerSize == dib::coreHeaderSize || fields.height > 0;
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

// The fields of a bitmap's header, where the header lies whole in the block
// and is one whose layout the rules below know: the core header or a Windows
// header of 40 bytes or more. Any other bitmap is decoded as it stands.
std::optional<dib::Fields> peekDib(QByteArrayView info)
{
    try {
        ByteReader in(info);
        const dib::Fields fields = dib::readFields(in);
        if (fields.headerSize != dib::coreHeaderSize && fields.headerSize < dib::infoHeaderSize)
            return std::nullopt;
        return fields;
    } catch (const Error &) {
        return std::nullopt;
    }
}

bool isPrintersOnly(const dib::Fields &fields)
{
    return fields.compression == dib::jpeg || fields.compression == dib::png;
}

// Bytes of colour table (and masks) the header announces.
uint64_t tableBytes(const dib::Fields &f, uint32_t usage)
{
    uint64_t entries = f.colourCount;
    if (f.bitCount <= 8)
        entries = f.colourCount ? std::min<uint64_t>(f.colourCount, 1ull << f.bitCount) : 1ull << f.bitCount;
    const uint64_t entrySize = f.headerSize == dib::coreHeaderSize ? 3
        : usage == dibPaletteIndices                             ? 0
        : usage == dibPaletteColours                             ? 2
                                                                 : 4;
    return uint64_t(dib::masksAfterHeader(f)) * 4 + entries * entrySize;
}

// Bytes of pixels, when the header tells them; 0 when it does not.
uint64_t pixelBytes(const dib::Fields &f)
{
    constexpr int64_t sane = 1 << 24;
    if (f.width <= 0 || f.width > sane || f.height == 0 || f.height > sane || f.height < -sane || f.bitCount > 32)
        return 0;
    switch (f.compression) {
    case dib::rgb:
    case dib::bitfields:
    case dib::alphaBitfields:
        return uint64_t(dib::rowSize(f.width, f.bitCount)) * uint64_t(f.height < 0 ? -f.height : f.height);
    case dib::rle8:
    case dib::rle4:
        return f.imageSize;
    default:
        return 0;
    }
}

} // namespace

QImage Builder::dib(QByteArrayView packed, uint32_t usage)
{
    if (const auto l = peekDib(packed)) {
        if (isPrintersOnly(*l))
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
    if (l && isPrintersOnly(*l))
        return {};
    // A colour table of palette indices (or none at all) refers to the
    // palette of the screen it was played on. We have none: a grey ramp
    // keeps the picture's light and dark, and black and white for a
    // monochrome bitmap, as GDI's default text and background colours give.
    QByteArray rebuilt;
    if (l && usage != dibRgbColours && l->bitCount >= 1 && l->bitCount <= 8
        && info.size() >= qsizetype(l->headerSize)) {
        rebuilt = info.first(l->headerSize).toByteArray();
        if (l->headerSize >= dib::infoHeaderSize)
            qToLittleEndian<uint32_t>(0, rebuilt.data() + 32);
        const int entries = 1 << l->bitCount;
        for (int i = 0; i < entries; ++i) {
            const auto grey = char(i * 255 / (entries - 1));
            rebuilt.append(grey).append(grey).append(grey);
            if (l->headerSize != dib::coreHeaderSize)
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
