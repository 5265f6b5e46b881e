// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The info header of a device-independent bitmap, as bitmap files, icons and
// metafile records store it: its sizes, its compression codes and its fields,
// read once for every reader that meets one.

#include "byte_reader.h"

#include <QtGlobal>

#include <cstdint>

namespace picture::dib {

// Info header sizes. OS/2 1.x stores 16-bit sizes and three-byte colours; the
// OS/2 2.x headers (16 and 64 bytes) share the first fields of the Windows
// 40-byte header; 52, 56, 108 and 124 bytes carry the colour masks inside.
inline constexpr uint32_t coreHeaderSize = 12;
inline constexpr uint32_t os2ShortHeaderSize = 16;
inline constexpr uint32_t infoHeaderSize = 40;
inline constexpr uint32_t rgbMasksHeaderSize = 52;
inline constexpr uint32_t alphaMaskHeaderSize = 56;
inline constexpr uint32_t os2HeaderSize = 64;
inline constexpr uint32_t v4HeaderSize = 108;
inline constexpr uint32_t v5HeaderSize = 124;

bool isKnownHeaderSize(uint32_t size);

// The compression codes of the info header.
inline constexpr uint32_t rgb = 0;
inline constexpr uint32_t rle8 = 1;
inline constexpr uint32_t rle4 = 2;
inline constexpr uint32_t bitfields = 3;
inline constexpr uint32_t jpeg = 4;
inline constexpr uint32_t png = 5;
inline constexpr uint32_t alphaBitfields = 6;

// Bytes of one stored row of pixels: rows are padded to whole 32-bit words.
constexpr qint64 rowSize(qint64 width, int bitCount)
{
    return (width * bitCount + 31) / 32 * 4;
}

// The fields every info header begins with, as stored: nothing is checked.
// A core header has no fields past the bit count; they read 0 for it, as do
// the fields past the bit count of the OS/2 short header.
struct Fields
{
    uint32_t headerSize{0};
    int64_t width{0};
    int64_t height{0}; // negative: stored from the top row down
    uint16_t planes{0};
    uint16_t bitCount{0};
    uint32_t compression{rgb};
    uint32_t imageSize{0};
    int32_t xDensity{0};
    int32_t yDensity{0};
    uint32_t colourCount{0};
};

// Reads the fields of the info header at the reader's position, up to the
// colour count and the important-colours field behind it: the colour masks of
// the longer headers follow, and a header of unknown size is read as far as
// a 40-byte one. Throws the reader's overrun message for a header cut short.
Fields readFields(ByteReader &in);

// The colour masks a 40-byte header stores after itself, before the colour
// table, when its compression code asks for them: three, or four with alpha.
int masksAfterHeader(const Fields &fields);

} // namespace picture::dib
