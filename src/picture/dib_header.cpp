// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dib_header.h"

#include <algorithm>
#include <array>

namespace picture::dib {

// Only an exact match passes: 40 is known, 48 is not, though it lies between two known sizes.
bool isKnownHeaderSize(uint32_t size)
{
    constexpr std::array known{coreHeaderSize, os2ShortHeaderSize, infoHeaderSize,
                               rgbMasksHeaderSize, alphaMaskHeaderSize, os2HeaderSize,
                               v4HeaderSize, v5HeaderSize};
    return std::find(known.begin(), known.end(), size) != known.end();
}

Fields readFields(ByteReader &in)
{
    Fields f;
    f.headerSize = in.u32();
    // Sizes here are unsigned 16-bit, so a core header never yields a negative height.
    if (f.headerSize == coreHeaderSize) {
        f.width = in.u16();
        f.height = in.u16();
        f.planes = in.u16();
        f.bitCount = in.u16();
        return f;
    }
    f.width = in.i32();
    f.height = in.i32();
    f.planes = in.u16();
    f.bitCount = in.u16();
    // The fields so far take 16 bytes, which is all a 16-byte header holds; reading on would
    // consume the data behind it.
    if (f.headerSize >= infoHeaderSize) {
        f.compression = in.u32();
        f.imageSize = in.u32();
        f.xDensity = in.i32();
        f.yDensity = in.i32();
        f.colourCount = in.u32();
        in.skip(4); // important colours: a hint for palette displays
    }
    return f;
}

int masksAfterHeader(const Fields &fields)
{
    // Longer headers hold their masks inside, so counting them here too would misplace the colour
    // table.
    if (fields.headerSize != infoHeaderSize)
        return 0;
    if (fields.compression == bitfields)
        return 3;
    return fields.compression == alphaBitfields ? 4 : 0;
}

} // namespace picture::dib
