// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Tools the two metafile readers share: a reader confined to one record, and
// the builder that appends checked drawing steps to Metafile::Data.

#include "picture/byte_reader.h"
#include "picture/error.h"
#include "data.h"

#include <QByteArrayView>

#include <cstdint>
#include <optional>

namespace picture::gdi {

// Little-endian reads inside one record. Fields that run past the record's
// own end mean the record lies about its contents: that is a damaged file
// ("not valid"), unlike a file that stops before its records do.
class RecordReader : public ByteReader
{
public:
    RecordReader(QByteArrayView record, qsizetype pos) : ByteReader{record, pos, message::metafileNotValid} {}

    // count items of itemSize bytes must still fit; checked before anything
    // is allocated for them.
    void need(uint64_t count, uint64_t itemSize) const
    {
        if (itemSize != 0 && count > uint64_t(remaining()) / itemSize)
            throw Error(message::metafileNotValid);
    }

    // A block addressed by offset from the start of the record, as enhanced
    // records address their bitmaps and strings.
    QByteArrayView block(uint64_t offset, uint64_t length) const
    {
        const auto total = uint64_t(size());
        if (offset > total || length > total - offset)
            throw Error(message::metafileNotValid);
        return m_data.sliced(qsizetype(offset), qsizetype(length));
    }
};

// A colour as both formats store it: red, green, blue and a flags byte. The
// flags select palette entries on palette devices; we always draw in RGB.
inline QRgb readColour(RecordReader &in)
{
    const uint32_t v = in.u32();
    return qRgb(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// Colour usage of a bitmap in a record: what its colour table holds.
inline constexpr uint32_t dibRgbColours = 0;
inline constexpr uint32_t dibPaletteColours = 1;
inline constexpr uint32_t dibPaletteIndices = 2;

// Whether a bitmap's rows are stored from the bottom up, which moves the
// origin of source rectangles to its lower-left corner in some blits. Asked
// of a bitmap decoded already, whose header is whole.
bool dibIsBottomUp(QByteArrayView info);

// Whether a ternary raster operation reads the source bitmap.
bool ropUsesSource(uint32_t rop);

// How a blit's bitmap is combined with the picture beneath. The player works
// on a transparent surface, where the bitwise screen operations of GDI mean
// nothing, so each is turned into the visible result it has over an empty
// (black) screen or over its own mask.
enum class ImageUse : uint8_t {
    Opaque,      // copied: the alpha byte of 32-bit pixels is ignored
    Inverted,    // copied with colours inverted
    AndMask,     // combined by AND: white leaves the screen alone
    OrSprite,    // combined by OR or XOR: black leaves the screen alone
    Alpha,       // blended by its own alpha channel
};

class Builder
{
public:
    explicit Builder(Metafile::Data &data) : m_data{data} {}

    template<typename Step>
    void add(Step step)
    {
        if (m_data.ops.size() >= maxSteps)
            throw Error(message::tooLarge);
        m_data.ops.emplace_back(std::move(step));
    }

    // Reads count points of 16 or 32 bits per coordinate.
    Span points(RecordReader &in, uint64_t count, bool wide);
    Span counts(RecordReader &in, uint64_t count, bool wide);
    Span advances(RecordReader &in, uint64_t count, uint32_t stride);

    uint32_t object(Object object);
    uint32_t string(QString text);
    uint32_t ansiString(QByteArrayView text);

    // Decodes a device-independent bitmap kept in a record: info block and
    // pixels, together or apart, with the record's colour usage. Throws
    // picture::Error; a bitmap that is damaged or cut short makes the
    // metafile not valid. JPEG and PNG bitmaps, which GDI passes to printers
    // only and never draws on a screen, come back as a null image.
    QImage dib(QByteArrayView packed, uint32_t usage = dibRgbColours);
    QImage dib(QByteArrayView info, QByteArrayView bits, uint32_t usage = dibRgbColours);
    // Stores a decoded bitmap in the form the player draws; returns its
    // index, or -1 for a null image.
    int32_t image(const QImage &decoded, ImageUse use, std::optional<QRgb> transparent = std::nullopt);

    Metafile::Data &data() { return m_data; }

    // Far more steps than any clip art has; keeps a hostile file of tiny
    // records from growing the step list to many times its own size.
    static constexpr std::size_t maxSteps = 1u << 20;

private:
    void chargePixels(QSize size);

    Metafile::Data &m_data;
    qint64 m_pixels{0};
};

ImageUse imageUseForRop(uint32_t rop);

Metafile::Data readPlaceable(QByteArrayView file);
Metafile::Data readEnhanced(QByteArrayView file);

} // namespace picture::gdi
