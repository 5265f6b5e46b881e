// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "flags.h"

#include <QPainter>

#include <array>
#include <cmath>
#include <string_view>

namespace assets {

namespace {

// Paints the three flags as plain rectangle fills, scaled to the target they are given. paintFlag
// picks the flag: the two tricolours go straight to paintBands, while the Belarusian one lays a
// white hoist stripe and its repeated ornament over its bands. flagImage runs the same path on an
// image of its own, so both entry points give the same drawing.
const QColor white{0xF5, 0xF5, 0xF5};

// The hoist stripe of the Belarusian flag: red on white, one character a
// cell, nine cells across the stripe, repeated down its whole height.
constexpr std::array<std::string_view, 18> ornament{
    "....#....",
    "...###...",
    "..##.##..",
    ".##.#.##.",
    "##.###.##",
    ".##.#.##.",
    "..##.##..",
    "...###...",
    "....#....",
    ".........",
    "#...#...#",
    "##.###.##",
    "#...#...#",
    ".........",
    "..#...#..",
    ".###.###.",
    "..#...#..",
    ".........",
};

// Stacks the bands from the top down. Shares are fractions of the target's height and must add up
// to 1, or the bands stop short of the bottom or run past it.
void paintBands(QPainter &painter, const QRectF &target, std::initializer_list<std::pair<QColor, double>> bands)
{
    double top = target.top();
    for (const auto &[colour, share] : bands) {
        const double height = target.height() * share;
        painter.fillRect(QRectF(target.left(), top, target.width(), height), colour);
        top += height;
    }
}

void paintBelarus(QPainter &painter, const QRectF &target)
{
    const QColor red{0xC4, 0x2B, 0x32};
    const QColor green{0x1E, 0x7B, 0x3A};
    paintBands(painter, target, {{red, 2.0 / 3}, {green, 1.0 / 3}});

    const double stripeWidth = target.width() / 9;
    const double cell = stripeWidth / double(ornament.front().size());
    painter.fillRect(QRectF(target.left(), target.top(), stripeWidth, target.height()), white);
    // Rounded up so the pattern reaches the bottom: a 180 x 90 target has cells of 20 / 9, so 40.5
    // rows become 41, and the intersection with target trims the last.
    const int rows = int(std::ceil(target.height() / cell));
    for (int row = 0; row < rows; ++row) {
        const std::string_view line = ornament[std::size_t(row) % ornament.size()];
        for (std::size_t column = 0; column < line.size(); ++column)
            if (line[column] == '#')
                painter.fillRect(QRectF(target.left() + double(column) * cell, target.top() + row * cell, cell, cell)
                                     .intersected(target),
                                 red);
    }
}

} // namespace

void paintFlag(QPainter &painter, Flag flag, const QRectF &target)
{
    const QColor blue{0x1C, 0x3F, 0x94};
    const QColor red{0xD6, 0x28, 0x1E};
    switch (flag) {
    case Flag::Belarus:
        paintBelarus(painter, target);
        return;
    case Flag::Yugoslavia:
        paintBands(painter, target, {{blue, 1.0 / 3}, {white, 1.0 / 3}, {red, 1.0 / 3}});
        return;
    case Flag::Russia:
        paintBands(painter, target, {{white, 1.0 / 3}, {blue, 1.0 / 3}, {red, 1.0 / 3}});
        return;
    }
}

QImage flagImage(Flag flag, QSize size)
{
    // The pixels start uninitialised, so the flag has to cover the whole image.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    paintFlag(painter, flag, QRectF(QPointF(0, 0), size));
    return image;
}

} // namespace assets
