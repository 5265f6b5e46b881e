// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "data.h"

#include <array>

namespace picture::gdi {

// Unpacks numeric pen and brush styles into Pen and Brush values. A pen style holds three separate
// fields: 0x2202 gives a dotted line (2), flat caps (0x0200) and mitred joins (0x2000). Unlisted
// values fall back to solid, round caps and round joins.
Pen makePen(uint32_t style, int64_t width, QRgb colour, bool plain)
{
    // The position in this table is the style number, so the order must stay.
    constexpr std::array styles{PenStyle::Solid, PenStyle::Dash, PenStyle::Dot, PenStyle::DashDot,
                                PenStyle::DashDotDot, PenStyle::Null, PenStyle::InsideFrame,
                                PenStyle::Dash /* user-defined dashes */, PenStyle::Alternate};
    Pen pen;
    const uint32_t kind = style & 0x0F;
    pen.style = kind < styles.size() ? styles[kind] : PenStyle::Solid;
    switch (style & 0x0F00) {
    case 0x0100:
        pen.cap = Qt::SquareCap;
        break;
    case 0x0200:
        pen.cap = Qt::FlatCap;
        break;
    default:
        pen.cap = Qt::RoundCap;
        break;
    }
    switch (style & 0xF000) {
    case 0x1000:
        pen.join = Qt::BevelJoin;
        break;
    case 0x2000:
        pen.join = Qt::MiterJoin;
        break;
    default:
        pen.join = Qt::RoundJoin;
        break;
    }
    pen.plain = plain;
    // In 64 bits even the lowest 32-bit width can be negated without overflow.
    pen.width = float(width < 0 ? -width : width);
    pen.colour = colour;
    return pen;
}

Brush makeBrush(uint32_t style, QRgb colour, uint32_t hatch)
{
    constexpr uint32_t nullStyle = 1;
    constexpr uint32_t hatchedStyle = 2;
    constexpr uint32_t hatchKinds = 6;
    Brush brush;
    brush.colour = colour;
    if (style == nullStyle) {
        brush.style = BrushStyle::Null;
    } else if (style == hatchedStyle && hatch < hatchKinds) {
        // Other styles, and a hatch of 6 or more, keep the style a new Brush starts with.
        brush.style = BrushStyle::Hatched;
        brush.hatch = uint8_t(hatch);
    }
    return brush;
}

} // namespace picture::gdi
