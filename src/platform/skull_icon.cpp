// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "skull_icon.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace platform {

namespace {

// Turns a drawing made of text into a 32 x 32 image. Each letter of the pixel rows is a key into a
// small colour table, and a dot stands for no paint. A compile-time check ties the rows to the
// table, so the function that builds the image can index and look up without handling bad input at
// run time.
struct PaletteEntry
{
    char key{};
    // Stored as 0xAARRGGBB and written to the image unchanged, so the leading FF is what makes a
    // pixel opaque.
    QRgb colour{};
};

// The 16 colours of a classic Windows icon, one letter each.
constexpr std::array<PaletteEntry, 16> palette{{
    {'k', 0xFF000000}, {'r', 0xFF800000}, {'g', 0xFF008000}, {'o', 0xFF808000},
    {'n', 0xFF000080}, {'p', 0xFF800080}, {'t', 0xFF008080}, {'s', 0xFFC0C0C0},
    {'d', 0xFF808080}, {'R', 0xFFFF0000}, {'G', 0xFF00FF00}, {'Y', 0xFFFFFF00},
    {'B', 0xFF0000FF}, {'M', 0xFFFF00FF}, {'C', 0xFF00FFFF}, {'w', 0xFFFFFFFF},
}};

// Must not become a key in the palette: a pixel stays clear because its lookup fails.
constexpr char transparent = '.';

// One letter a pixel: k black, w white, s silver, d grey, G and g the bright
// and dark green of the eyes; '.' is transparent.
constexpr std::array<std::string_view, 32> pixels{
    ".............kkkkkk.............",
    "..........kkkwwwwwwkkk..........",
    "........kkwwwwwwwwwwsskk........",
    ".......kwwwwwwwwwwssssssk.......",
    "......kwwwwwwwwwwssssssssk......",
    ".....kwwwwwwwwwsssssssssssk.....",
    "....kwwwwwwwwwsssssssssssssk....",
    "....kwwwwwwwsssssssssssssssk....",
    "...kwwwwwwwsssssssssssssssssk...",
    "...kwwwwwsssssssssssssssssssk...",
    "...kwwwwsssssssssssssssssssdk...",
    "...kwwsssskksssssssskkssssddk...",
    "...kwssskkggkksssskkggkkddddk...",
    "...kssskkgGGgksssskgGGgkkdddk...",
    "...kssskkgGGgkksskkgGGgkkdddk...",
    "...kssskkkggkksssskkggkkkdddk...",
    "....ksskkkkkkksssskkkkkkkddk....",
    "....ksssskkkkssssddkkkkddddk....",
    ".....kssssssssskkdddddddddk.....",
    "......kssssssskkkkdddddddk......",
    ".......kssssdkkddkkdddddk.......",
    ".......ksssddkkddkkdddddk.......",
    "........ksdddddddddddddk........",
    "........kdwwwwwwwwwwwwdk........",
    "........kdwdwdwwwwdwdwdk........",
    "........kkkkkkkkkkkkkkkk........",
    "........kdwdwdwwwwdwdwdk........",
    ".........kddddddddddddk.........",
    "..........kddddddddddk..........",
    "...........kkkkkkkkkk...........",
    "................................",
    "................................",
};

constexpr bool isPaletteKey(char key)
{
    return std::ranges::any_of(palette, [key](const PaletteEntry &entry) { return entry.key == key; });
}

// Rows must be as long as there are rows, since the loops below use one size for both directions.
// A mistyped letter stops the build here; otherwise it would leave a clear hole in the picture.
static_assert(std::ranges::all_of(pixels, [](std::string_view row) {
    return row.size() == pixels.size()
           && std::ranges::all_of(row, [](char key) { return key == transparent || isPaletteKey(key); });
}));

} // namespace

QImage skullIcon()
{
    QImage image(int(pixels.size()), int(pixels.size()), QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory, and the loop skips clear pixels, so they get their
    // value here.
    image.fill(Qt::transparent);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const char key = pixels[std::size_t(y)][std::size_t(x)];
            // Case matters: at x 10, y 13 the key 'G' gives 0xFF00FF00, while 'g' beside it at x 9
            // gives 0xFF008000.
            const auto entry = std::ranges::find(palette, key, &PaletteEntry::key);
            if (entry != palette.end())
                image.setPixel(x, y, entry->colour);
        }
    }
    return image;
}

} // namespace platform
