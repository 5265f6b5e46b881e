// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "painters.h"

#include "assets/flags.h"
#include "assets/jet.h"

#include <QLinearGradient>

#include <array>
#include <vector>

namespace assets::scenery {

namespace {

// The alliance's flags in the order the status panel shows them.
constexpr std::array<Flag, 3> alliance{Flag::Belarus, Flag::Yugoslavia, Flag::Russia};

} // namespace

// Works in the leader's frame, with the leader at the origin flying along +x. The trails go down
// before the first jet, so no trail covers a neighbour.
void draw(Canvas &c, const Formation &formation)
{
    const double length = c.x(formation.length);
    const double span = length * jetDesignSize.height() / jetDesignSize.width();
    const std::array<QRgb, 3> trails{0xFFFFFF, 0x1C3F94, 0xD6281E};
    std::vector<QPointF> slots;
    for (int k = 0; k < formation.count; ++k) {
        // Slot 0 has rank 0 and stays at the origin; slots 1 and 2 share rank 1 on opposite sides,
        // 3 and 4 rank 2.
        const int rank = (k + 1) / 2;
        const double side = k % 2 == 0 ? 1 : -1;
        slots.emplace_back(-rank * length * 1.1, side * rank * length * 0.8);
    }
    c.painter.save();
    // Translating before rotating turns the whole formation about the leader.
    c.painter.translate(c.at(formation.leader));
    c.painter.rotate(formation.heading);
    for (std::size_t k = 0; k < slots.size(); ++k) {
        // The trail begins 0.4 lengths behind the jet's centre, still under its tail, and has
        // faded out at 5; the rectangle of 4.6 lengths covers just that stretch.
        QLinearGradient trail(slots[k].x() - length * 0.4, 0, slots[k].x() - length * 5, 0);
        trail.setColorAt(0, colour(trails[k % trails.size()], 220));
        trail.setColorAt(1, colour(trails[k % trails.size()], 0));
        c.painter.fillRect(QRectF(slots[k].x() - length * 5, slots[k].y() - span * 0.07, length * 4.6, span * 0.14),
                           trail);
    }
    // Every state of the alliance flies in the parade: the leader for the
    // first, the jets behind in turn.
    for (std::size_t k = 0; k < slots.size(); ++k)
        paintJet(c.painter, QRectF(slots[k].x() - length / 2, slots[k].y() - span / 2, length, span),
                 alliance[k % alliance.size()]);
    c.painter.restore();
}

namespace {

// Cuts the flag into upright strips and shifts each by a sine wave that grows with the distance u
// from the pole, so the hoist stays fixed.
void drawWavingFlag(Canvas &c, Flag flag, QPointF hoist, double height)
{
    const double width = height * 1.5;
    const QImage picture = flagImage(flag, QSize(int(width), int(height)));
    const double phase = c.random.uniform(0, 2 * pi);
    constexpr double strip = 2;
    c.painter.setPen(Qt::NoPen);
    for (double x = 0; x < width; x += strip) {
        const double u = x / width;
        const double wave = height * 0.09 * u * std::sin(phase + 2 * pi * 1.2 * u);
        const double slope = std::cos(phase + 2 * pi * 1.2 * u);
        // Half a pixel of overlap hides the seams between strips.
        const QRectF target(hoist.x() + x, hoist.y() + wave, strip + 0.5, height);
        c.painter.drawImage(target, picture, QRectF(x, 0, strip, height));
        // The two slopes of a wave get opposite tints: 0.5 gives white at alpha 20, -0.5 black at
        // alpha 30.
        c.painter.fillRect(target, slope > 0 ? colour(0xFFFFFF, int(40 * slope)) : colour(0x000000, int(-60 * slope)));
    }
}

} // namespace

void draw(Canvas &c, const FlagPoles &poles)
{
    const double base = c.y(poles.base);
    const double height = c.y(poles.height);
    for (std::size_t i = 0; i < alliance.size(); ++i) {
        // Puts a pole on each limit and one midway: left 0.2 and right 0.8 give 0.2, 0.5 and 0.8.
        const double x = c.x(poles.left + (poles.right - poles.left) * double(i) / double(alliance.size() - 1));
        c.painter.setPen(Qt::NoPen);
        c.painter.setBrush(colour(0xD8D8D0));
        c.painter.drawRect(QRectF(x - 2, base - height, 4, height));
        c.painter.setBrush(colour(0xE8B828));
        c.painter.drawEllipse(QPointF(x, base - height), 5, 5);
        drawWavingFlag(c, alliance[i], QPointF(x + 2, base - height + 4), height * 0.4);
    }
}

} // namespace assets::scenery
