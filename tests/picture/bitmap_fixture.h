// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Hand-made bitmaps, for the reader tests and the benchmarks: every field has
// an ordinary default, so a fixture names only the field whose fault it shows.

#include "picture/byte_writer.h"
#include "picture/dib_header.h"

#include <QByteArray>
#include <QList>
#include <QRgb>

#include <array>
#include <cstdint>
#include <optional>

namespace fixture {

namespace dib = picture::dib;
using Bytes = picture::ByteWriter;

// One device-independent bitmap: info header, colour masks, colour table, pixels.
struct Dib
{
    uint32_t headerSize{dib::infoHeaderSize};
    int32_t width{1};
    int32_t height{1};
    uint16_t planes{1};
    uint16_t bitCount{24};
    uint32_t compression{dib::rgb};
    uint32_t imageSize{0};
    int32_t xDensity{2835};
    int32_t yDensity{2835};
    uint32_t colourCount{0};
    // Written inside headers of 52 bytes and more, after a 40-byte header
    // when the compression code asks for them (three, or four with alpha).
    std::array<uint32_t, 4> masks{};
    QList<QRgb> colours{};
    QByteArray pixels{};

    QByteArray info() const
    {
        Bytes b;
        b.u32(headerSize);
        if (headerSize == dib::coreHeaderSize) {
            b.u16(uint16_t(width)).u16(uint16_t(height)).u16(planes).u16(bitCount);
        } else {
            b.i32(width).i32(height).u16(planes).u16(bitCount);
            if (headerSize >= dib::infoHeaderSize)
                b.u32(compression).u32(imageSize).i32(xDensity).i32(yDensity).u32(colourCount).u32(0);
            if (headerSize >= dib::rgbMasksHeaderSize && headerSize != dib::os2HeaderSize)
                b.u32(masks[0]).u32(masks[1]).u32(masks[2]);
            if (headerSize >= dib::alphaMaskHeaderSize && headerSize != dib::os2HeaderSize)
                b.u32(masks[3]);
            b.zeros(headerSize - b.size());
        }
        const bool masksAfter = compression == dib::bitfields || compression == dib::alphaBitfields;
        if (headerSize == dib::infoHeaderSize && masksAfter) {
            b.u32(masks[0]).u32(masks[1]).u32(masks[2]);
            if (compression == dib::alphaBitfields)
                b.u32(masks[3]);
        }
        for (QRgb c : colours) {
            b.u8(qBlue(c)).u8(qGreen(c)).u8(qRed(c));
            if (headerSize != dib::coreHeaderSize)
                b.u8(0);
        }
        return b.data();
    }

    QByteArray packed() const { return info() + pixels; }
};

// A whole bitmap file around a DIB; the two header fields that may lie are
// computed unless given.
struct BitmapFile
{
    Dib dib{};
    std::optional<uint32_t> fileSize{};
    std::optional<uint32_t> pixelOffset{};
    QByteArray gap{}; // bytes between the colour table and the pixels

    QByteArray bytes() const
    {
        const QByteArray info = dib.info();
        const uint32_t offset = pixelOffset.value_or(uint32_t(14 + info.size() + gap.size()));
        const uint32_t size = fileSize.value_or(uint32_t(14 + info.size() + gap.size() + dib.pixels.size()));
        return Bytes().raw("BM").u32(size).u32(0).u32(offset).raw(info).raw(gap).raw(dib.pixels).data();
    }
};

} // namespace fixture
