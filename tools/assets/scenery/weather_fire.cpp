// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "painters.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <array>
#include <utility>
#include <vector>

namespace assets::scenery {

// Paints fire and weather effects with one draw overload per kind of element, all working on the
// painter and random source held in the Canvas. Shapes are layered from back to front, so later
// calls cover or brighten earlier ones. Apart from the mist band, the overloads take their
// variation from the shared c.random, so adding, dropping or reordering a call to it changes the
// values that everything after it receives. Several leave their pen or brush set on the painter,
// so an overload has to set what it needs itself.
void draw(Canvas &c, const Volcano &volcano)
{
    const double x = c.x(volcano.x);
    const double base = c.y(volcano.base);
    const double peak = base - c.y(volcano.height);
    const double half = c.x(volcano.width) / 2;
    // Half the crater's width: with half at 100, the rim runs from 14 left of x to 14 right of it,
    // and the lava streams start within that span.
    const double crater = half * 0.14;
    QPainterPath cone;
    cone.moveTo(x - half, base);
    // The control point lies 35% of the half width from the axis and 35% of the way up, inside the
    // straight line from foot to rim, so the flank starts shallow and steepens towards the crater.
    cone.quadTo(x - half * 0.35, base - (base - peak) * 0.35, x - crater, peak);
    cone.lineTo(x + crater, peak);
    cone.quadTo(x + half * 0.35, base - (base - peak) * 0.35, x + half, base);
    cone.closeSubpath();
    QLinearGradient rock(0, peak, 0, base);
    rock.setColorAt(0, colour(mix(volcano.colour, volcano.lava, 0.3)));
    rock.setColorAt(0.2, colour(volcano.colour));
    rock.setColorAt(1, colour(mix(volcano.colour, 0x000000, 0.3)));
    c.painter.fillPath(cone, rock);

    // The streams wander at random and may cross the flanks, so they are clipped to the cone. The
    // clip must be gone before the glow, which is not confined to the cone.
    c.painter.save();
    c.painter.setClipPath(cone);
    for (int stream = 0; stream < 3; ++stream) {
        QPolygonF flow{QPointF(x + c.random.uniform(-crater, crater), peak)};
        const double lean = c.random.uniform(-0.6, 0.6);
        // Eleven steps of 0.055 of the height take a stream about 60% of the way down. The lean is
        // fixed per stream, while the jitter changes at each step.
        for (int k = 1; k < 12; ++k)
            flow << flow.back() + QPointF(half * (lean * 0.06 + c.random.uniform(-0.04, 0.04)), (base - peak) * 0.055);
        c.painter.setPen(QPen(colour(volcano.lava, 90), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        c.painter.drawPolyline(flow);
        c.painter.setPen(QPen(colour(mix(volcano.lava, 0xFFF0A0, 0.4)), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        c.painter.drawPolyline(flow);
    }
    c.painter.restore();
    glow(c.painter, QPointF(x, peak), half * 0.5, volcano.lava, 220);
}

void draw(Canvas &c, const Smoke &smoke)
{
    const QPointF foot = c.at(smoke.foot);
    const double height = c.y(smoke.height);
    const double width = c.y(smoke.width);
    constexpr int puffs = 40;
    c.painter.setPen(Qt::NoPen);
    // From the top down, so the dense foot of the column covers its thin end.
    for (int k = puffs - 1; k >= 0; --k) {
        const double t = double(k) / (puffs - 1);
        const double radius = width * (0.2 + 0.8 * t) * c.random.uniform(0.8, 1.2);
        // Squaring t bends the column: halfway up it has moved a quarter of the drift, at the top
        // all of it.
        const QPointF centre = foot + QPointF(c.x(smoke.drift) * t * t + c.random.uniform(-0.3, 0.3) * radius,
                                              -height * t);
        // Alpha falls from 200 at the foot to 50 at the top, and the share of black from 0.35 to
        // 0.
        c.painter.setBrush(colour(mix(smoke.colour, 0x000000, 0.35 * (1 - t)), int(200 * (1 - 0.75 * t))));
        c.painter.drawEllipse(centre, radius, radius * 0.8);
    }
}

namespace {

// The foot is the middle of the flame's base. Only the tip moves with lean; the control points
// stay symmetrical, so the flame bends without its base shifting.
void drawFlame(QPainter &painter, QPointF foot, double width, double height, double lean, QColor fill)
{
    QPainterPath flame;
    flame.moveTo(foot.x() - width / 2, foot.y());
    flame.cubicTo(foot.x() - width / 2, foot.y() - height * 0.5, foot.x() - width * 0.1, foot.y() - height * 0.7,
                  foot.x() + lean, foot.y() - height);
    flame.cubicTo(foot.x() + width * 0.1, foot.y() - height * 0.7, foot.x() + width / 2, foot.y() - height * 0.5,
                  foot.x() + width / 2, foot.y());
    flame.closeSubpath();
    painter.fillPath(flame, fill);
}

} // namespace

void draw(Canvas &c, const Fires &fires)
{
    for (int i = 0; i < fires.count; ++i) {
        // Braces evaluate their arguments from left to right. Parentheses would leave the order of
        // the two random calls to the compiler, and the picture could differ between builds.
        const QPointF foot{c.random.uniform(c.x(fires.left), c.x(fires.right)),
                           c.y(fires.base) + c.random.uniform(-0.01, 0.03) * c.height};
        const double size = c.y(fires.size) * c.random.uniform(0.5, 1.0);
        glow(c.painter, foot - QPointF(0, size * 0.3), size * 2.4, 0xFF6A10, 150);
        const std::array<QRgb, 3> heat{0xC8300C, 0xF47A12, 0xFFD84A};
        for (std::size_t layer = 0; layer < heat.size(); ++layer) {
            // The layers scale by 1, 0.72 and 0.44, so each hotter colour, painted later, leaves
            // some of the cooler one showing around it.
            const double shrink = 1 - 0.28 * double(layer);
            for (int k = 0; k < 3; ++k) {
                const QPointF at = foot + QPointF(c.random.uniform(-0.3, 0.3) * size, 0);
                const double height = size * c.random.uniform(0.7, 1.1) * shrink;
                const double lean = c.random.uniform(-0.15, 0.15) * size;
                drawFlame(c.painter, at, size * 0.45 * shrink, height, lean, colour(heat[layer]));
            }
        }
    }
}

void draw(Canvas &c, const Mist &mist)
{
    const double middle = c.y(mist.y);
    const double half = c.y(mist.height) / 2;
    // The gradient ends exactly at the edges of the filled rectangle with alpha 0, so the band
    // shows no hard border.
    QLinearGradient band(0, middle - half, 0, middle + half);
    band.setColorAt(0, colour(mist.colour, 0));
    band.setColorAt(0.5, colour(mist.colour, mist.alpha));
    band.setColorAt(1, colour(mist.colour, 0));
    c.painter.fillRect(QRectF(0, middle - half, c.width, 2 * half), band);
}

void draw(Canvas &c, const Rain &rain)
{
    for (int i = 0; i < rain.count; ++i) {
        // Drops also start up to a tenth of the canvas outside the left, right and top edges, so
        // slanted streaks can enter from there.
        const QPointF from{c.random.uniform(-0.1, 1.1) * c.width, c.random.uniform(-0.1, 1) * c.height};
        const double length = c.height * c.random.uniform(0.03, 0.08);
        c.painter.setPen(QPen(colour(rain.colour, int(c.random.uniform(50, 130))), 1));
        c.painter.drawLine(from, from + QPointF(rain.slant * length, length));
    }
}

namespace {

// Spaces the points evenly along the straight line and jitters them sideways only. Both ends stay
// exact, which keeps a branch attached to its trunk. The result has segments + 1 points for one
// segment or more.
QPolygonF zigzag(Random &random, QPointF from, QPointF to, int segments, double jitter)
{
    QPolygonF bolt{from};
    for (int k = 1; k < segments; ++k)
        bolt << from + (to - from) * (double(k) / segments) + QPointF(random.uniform(-jitter, jitter), 0);
    bolt << to;
    return bolt;
}

} // namespace

void draw(Canvas &c, const Lightning &lightning)
{
    const QPointF from = c.at(lightning.from);
    const QPointF to = c.at(lightning.to);
    std::vector<QPolygonF> bolts{zigzag(c.random, from, to, 14, c.width * 0.025)};
    for (int branch = 0; branch < 3; ++branch) {
        // The trunk's 14 segments give indices 0 to 14, and the branches leave it at 3, 6 and 9.
        // Fewer segments or more branches must keep this index in range.
        const QPointF start = bolts.front()[3 + branch * 3];
        const QPointF end
                = start + QPointF{c.random.uniform(-0.12, 0.12) * c.width, c.random.uniform(0.08, 0.18) * c.height};
        bolts.push_back(zigzag(c.random, start, end, 6, c.width * 0.012));
    }
    glow(c.painter, from + (to - from) * 0.3, c.height * 0.45, lightning.colour, 70);
    c.painter.save();
    // Adding colours makes the wide, faint strokes build up to a halo. The restore below brings
    // back the previous mode for the white cores.
    c.painter.setCompositionMode(QPainter::CompositionMode_Plus);
    for (const auto &[width, alpha] : {std::pair{12.0, 30}, std::pair{6.0, 60}})
        for (const QPolygonF &bolt : bolts) {
            c.painter.setPen(QPen(colour(lightning.colour, alpha), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            c.painter.drawPolyline(bolt);
        }
    c.painter.restore();
    // The trunk was put in first, so index 0 gets the thicker core.
    for (std::size_t i = 0; i < bolts.size(); ++i) {
        c.painter.setPen(QPen(colour(0xFFFFFF), i == 0 ? 2.5 : 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        c.painter.drawPolyline(bolts[i]);
    }
}

void draw(Canvas &c, const Fireworks &fireworks)
{
    const std::array<QRgb, 6> shells{0xFFD23C, 0xE8262E, 0xFFFFFF, 0x2F5BE0, 0x2FD05A, 0xE040C0};
    c.painter.setPen(Qt::NoPen);
    for (int i = 0; i < fireworks.count; ++i) {
        const QPointF centre{c.random.uniform(c.x(fireworks.left), c.x(fireworks.right)),
                             c.random.uniform(c.y(fireworks.top), c.y(fireworks.bottom))};
        const double radius = c.height * c.random.uniform(0.07, 0.12);
        const QRgb shell = shells[std::size_t(c.random.below(int(shells.size())))];
        glow(c.painter, centre, radius * 0.8, shell, 90);
        constexpr int rays = 26;
        for (int ray = 0; ray < rays; ++ray) {
            // The jitter is at most a fifth of the step between rays, so neighbours stay at least
            // 0.6 of a step apart and never swap places.
            const double angle = 2 * pi * (ray + c.random.uniform(-0.2, 0.2)) / rays;
            const double reach = radius * c.random.uniform(0.8, 1.05);
            for (double d = 0.3; d <= 1.0; d += 0.1) {
                // Sparks sag as they fly out.
                const QPointF spark = centre + QPointF(std::cos(angle), std::sin(angle)) * reach * d
                                      + QPointF(0, radius * 0.2 * d * d);
                c.painter.setBrush(colour(mix(0xFFFFFF, shell, d), int(255 * (1.2 - d * 0.5))));
                c.painter.drawEllipse(spark, 1 + 1.6 * d, 1 + 1.6 * d);
            }
        }
    }
}

} // namespace assets::scenery
