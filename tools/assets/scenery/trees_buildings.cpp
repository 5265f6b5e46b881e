// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "painters.h"

#include <QPainterPath>

#include <vector>

namespace assets::scenery {

namespace {

// Paints trees and buildings from flat shapes, each placed by a foot point on the ground and
// scaled by a size, with heights subtracted because y grows downwards. The overload of draw for
// trees scatters the feet, sorts them by depth and passes each to the helper for its kind. The one
// for buildings deals them out over equal slots from left to right. Helpers with irregular shapes
// draw from the canvas's random numbers, so their draws are part of one sequence with those of the
// callers. Pen and brush carry over between calls, and drawMosque depends on that.
void drawPine(QPainter &painter, QPointF foot, double size, QColor body, QColor light, bool snowy)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x4A, 0x36, 0x26));
    // The trunk is 0.12 of the size tall and the lowest tier starts at 0.08, so the foliage hides
    // its top end.
    painter.drawRect(QRectF(foot.x() - size * 0.03, foot.y() - size * 0.12, size * 0.06, size * 0.12));
    constexpr int tiers = 4;
    // Tiers start 0.2 of the size apart but are 0.36 tall, so each one overlaps the tier below by
    // 0.16. The top tier, k = 3, starts at 0.68 and ends at 1.04, slightly above the nominal size.
    // Going upwards, each later tier covers the tip of the one before.
    for (int k = 0; k < tiers; ++k) {
        const double bottom = foot.y() - size * (0.08 + 0.2 * k);
        const double half = size * 0.24 * (1 - 0.2 * k);
        const double apex = bottom - size * 0.36;
        painter.setBrush(body);
        painter.drawPolygon(QPolygonF{{foot.x() - half, bottom}, {foot.x(), apex}, {foot.x() + half, bottom}});
        painter.setBrush(light);
        // Snow runs up to the tip on both sides, but its lower edge stays above the tier's and is
        // notched in the middle, so green shows beneath. Without snow, only a sliver on the left
        // is lit.
        if (snowy)
            painter.drawPolygon(QPolygonF{{foot.x() - half * 0.8, bottom - size * 0.04}, {foot.x(), apex},
                                          {foot.x() + half * 0.55, bottom - size * 0.07},
                                          {foot.x(), bottom - size * 0.1}});
        else
            painter.drawPolygon(
                    QPolygonF{{foot.x() - half, bottom}, {foot.x(), apex}, {foot.x() - half * 0.2, bottom}});
    }
}

void drawBroadleaf(QPainter &painter, QPointF foot, double size, QColor body, QColor light, Random &random)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x4A, 0x36, 0x26));
    painter.drawRect(QRectF(foot.x() - size * 0.05, foot.y() - size * 0.4, size * 0.1, size * 0.4));
    // An unshifted crown ellipse reaches down to 0.62 - 0.23 = 0.39 of the size, just below the
    // trunk's top at 0.4. Raising the crown or flattening the ellipses would part the two.
    const QPointF crown(foot.x(), foot.y() - size * 0.62);
    painter.setBrush(body);
    for (int k = 0; k < 4; ++k)
        painter.drawEllipse(crown + QPointF{random.uniform(-0.15, 0.15), random.uniform(-0.1, 0.1)} * size,
                            size * 0.26, size * 0.23);
    // The highlight sits up and to the left, matching the lit side of the pines and cypresses.
    painter.setBrush(light);
    painter.drawEllipse(crown + QPointF(-0.09, -0.1) * size, size * 0.14, size * 0.11);
}

void drawCypress(QPainter &painter, QPointF foot, double size, QColor body, QColor light)
{
    // The control points only pull the curve outwards. Halfway along it, the edge is 0.375 * 1.6 +
    // 0.375 * 1 = 0.975 of half away from the axis, so half is close to the real half-width.
    const double half = size * 0.11;
    QPainterPath flame;
    flame.moveTo(foot);
    flame.cubicTo(foot + QPointF(-half * 1.6, -size * 0.3), foot + QPointF(-half, -size * 0.75),
                  foot + QPointF(0, -size));
    flame.cubicTo(foot + QPointF(half, -size * 0.75), foot + QPointF(half * 1.6, -size * 0.3), foot);
    painter.setPen(Qt::NoPen);
    painter.fillPath(flame, body);
    // The lit part shares the tip with the body and follows its left edge closely, then returns
    // left of the axis, leaving the right side dark.
    QPainterPath lit;
    lit.moveTo(foot + QPointF(-half * 0.3, 0));
    lit.cubicTo(foot + QPointF(-half * 1.5, -size * 0.3), foot + QPointF(-half, -size * 0.7),
                foot + QPointF(0, -size));
    lit.cubicTo(foot + QPointF(-half * 0.5, -size * 0.6), foot + QPointF(-half * 0.6, -size * 0.3),
                foot + QPointF(-half * 0.3, 0));
    painter.fillPath(lit, light);
}

} // namespace

void draw(Canvas &c, const Trees &trees)
{
    const double top = c.y(trees.top);
    const double bottom = c.y(trees.bottom);
    // All feet are drawn before any tree is painted, since sorting needs the full set. Sizes and
    // shades are drawn afterwards, in the sorted order, so a change to the sort also changes which
    // tree gets which numbers.
    std::vector<QPointF> feet;
    for (int i = 0; i < trees.count; ++i)
        feet.push_back(QPointF{c.random.uniform(c.x(trees.left), c.x(trees.right)), c.random.uniform(top, bottom)});
    // Far trees first, so the near ones stand in front of them.
    std::sort(feet.begin(), feet.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
    for (const QPointF foot : feet) {
        const double nearness = Canvas::depth(foot.y(), top, bottom);
        // The farthest trees get 0.35 of the layer's size and the nearest all of it, each varied
        // by a fifth either way: 0.28 to 0.42 far off, 0.8 to 1.2 close by. If bottom is not below
        // top, depth gives 1 and every tree counts as near.
        const double size = c.y(trees.size) * (0.35 + 0.65 * nearness) * c.random.uniform(0.8, 1.2);
        // Moves up to a fifth of the way to black, so neighbours stand apart: a channel of 128 can
        // drop to 102.
        const QColor body = colour(mix(trees.colour, 0x000000, c.random.uniform(0, 0.2)));
        // Snow is nearly opaque, while other highlights let the body colour through.
        const QColor light = colour(trees.light, trees.kind == TreeKind::SnowyPine ? 240 : 150);
        switch (trees.kind) {
        case TreeKind::Pine:
        case TreeKind::SnowyPine:
            drawPine(c.painter, foot, size, body, light, trees.kind == TreeKind::SnowyPine);
            break;
        case TreeKind::Broadleaf:
            drawBroadleaf(c.painter, foot, size, body, light, c.random);
            break;
        case TreeKind::Cypress:
            drawCypress(c.painter, foot, size, body, light);
            break;
        }
    }
}

namespace {

// Sets neither pen nor brush, so the caller must have set the silhouette's colour and no outline.
// It leaves both untouched, and several mosques can follow one another.
void drawMosque(QPainter &painter, QPointF foot, double size, Random &random)
{
    const double width = size * 0.9;
    painter.drawRect(QRectF(foot.x() - width / 2, foot.y() - size * 0.22, width, size * 0.22));
    painter.drawEllipse(QPointF(foot.x(), foot.y() - size * 0.22), size * 0.26, size * 0.24);
    // The spike starts where the dome ends, at 0.22 + 0.24 = 0.46 of the size, and rises to 0.56.
    // Changing the hall's or the dome's height means moving it too.
    painter.drawRect(QRectF(foot.x() - size * 0.006, foot.y() - size * 0.56, size * 0.012, size * 0.1));
    for (double side : {-1.0, 1.0})
        painter.drawEllipse(QPointF(foot.x() + side * size * 0.3, foot.y() - size * 0.2), size * 0.13, size * 0.11);
    // One draw settles one or two pairs. Nothing random follows, so the left and right towers
    // mirror each other.
    const int pairs = 1 + random.below(2);
    for (int k = 0; k < pairs; ++k) {
        for (double side : {-1.0, 1.0}) {
            // The first pair stands 0.53 of the size from the middle and the second 0.67, both
            // clear of the hall's edge at 0.45. The outer pair is shorter, 0.75 against 0.85.
            const double x = foot.x() + side * (width / 2 + size * 0.08 + k * size * 0.14);
            const double height = size * (0.85 - 0.1 * k);
            const double half = size * 0.022;
            painter.drawRect(QRectF(x - half, foot.y() - height, 2 * half, height));
            // The ledge is 3.6 * half wide and starts 1.8 * half left of the axis, which centres
            // it on the shaft.
            painter.drawRect(QRectF(x - half * 1.8, foot.y() - height * 0.72, 3.6 * half, size * 0.025));
            painter.drawPolygon(QPolygonF{{x - half * 1.2, foot.y() - height}, {x, foot.y() - height - size * 0.16},
                                          {x + half * 1.2, foot.y() - height}});
        }
    }
}

void drawWindmill(QPainter &painter, QPointF foot, double size, QColor body, QColor sails, double angle)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawPolygon(QPolygonF{{foot.x() - size * 0.19, foot.y()}, {foot.x() - size * 0.1, foot.y() - size * 0.6},
                                  {foot.x() + size * 0.1, foot.y() - size * 0.6}, {foot.x() + size * 0.19, foot.y()}});
    painter.drawEllipse(QPointF(foot.x(), foot.y() - size * 0.6), size * 0.12, size * 0.08);
    painter.setBrush(QColor(0x2A, 0x22, 0x1C));
    painter.drawRect(QRectF(foot.x() - size * 0.04, foot.y() - size * 0.14, size * 0.08, size * 0.14));

    // The sails reach about 0.55 of the size from a hub at 0.6, so they clear the ground at any
    // angle.
    const QPointF hub(foot.x(), foot.y() - size * 0.6);
    painter.save();
    // Moving the origin to the hub lets each sail be drawn along the x axis. Each quarter turn
    // adds to the last, and restore undoes them all together.
    painter.translate(hub);
    painter.rotate(angle);
    for (int k = 0; k < 4; ++k) {
        painter.setPen(QPen(body, size * 0.025));
        painter.drawLine(QPointF(0, 0), QPointF(size * 0.55, 0));
        painter.setPen(QPen(body, size * 0.01));
        painter.setBrush(sails);
        // The cloth lies on one side of its spar, so all four sails trail the same way round.
        painter.drawRect(QRectF(size * 0.12, size * 0.015, size * 0.42, size * 0.1));
        painter.rotate(90);
    }
    painter.restore();
    painter.setPen(Qt::NoPen);
    // Restore brought back the door's dark brush, so the hub needs the body colour set again.
    painter.setBrush(body);
    painter.drawEllipse(hub, size * 0.035, size * 0.035);
}

void drawFactory(Canvas &c, QPointF foot, double size, QColor body, QColor stripes)
{
    QPainter &painter = c.painter;
    const double width = size * c.random.uniform(0.9, 1.5);
    const double hall = size * c.random.uniform(0.25, 0.38);
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawRect(QRectF(foot.x() - width / 2, foot.y() - hall, width, hall));
    const int teeth = 4 + c.random.below(3);
    for (int k = 0; k < teeth; ++k) {
        // The multiplication comes first and in floating point, so k / teeth is not cut to a whole
        // number. Each tooth is upright on its left and slopes down to where the next begins.
        const double left = foot.x() - width / 2 + width * k / teeth;
        painter.drawPolygon(QPolygonF{{left, foot.y() - hall}, {left, foot.y() - hall - size * 0.12},
                                      {left + width / teeth, foot.y() - hall}});
    }
    const int chimneys = 1 + c.random.below(3);
    for (int k = 0; k < chimneys; ++k) {
        const double x = foot.x() + width * c.random.uniform(-0.4, 0.4);
        // Even the shortest chimney, 0.75 of the size, clears the highest roof tooth at 0.38 +
        // 0.12 = 0.5.
        const double height = size * c.random.uniform(0.75, 1.05);
        const double half = size * 0.035;
        // The smoke of the chimney before left its own brush behind.
        painter.setBrush(body);
        painter.drawRect(QRectF(x - half, foot.y() - height, 2 * half, height));
        painter.setBrush(stripes);
        for (double band : {0.08, 0.22})
            painter.drawRect(QRectF(x - half, foot.y() - height + height * band, 2 * half, size * 0.04));
        for (int puff = 0; puff < 12; ++puff) {
            // Dividing by 11 takes the twelve puffs from t = 0 to exactly 1. On the way they grow
            // from 0.05 to 0.21 of the size, turn paler and fade from alpha 170 to about 68.
            const double t = puff / 11.0;
            const double radius = size * (0.05 + 0.16 * t);
            painter.setBrush(colour(mix(0x6F6F6F, 0xB8B8B4, t), int(170 * (1 - 0.6 * t))));
            // The drift grows with t squared while the rise is linear, so the plume leaves upright
            // and then bends: halfway it has drifted 0.275 of the size, at the end 1.1.
            painter.drawEllipse(QPointF(x + size * 1.1 * t * t + c.random.uniform(-0.03, 0.03) * size,
                                        foot.y() - height - size * 0.5 * t - radius * 0.5),
                                radius, radius * 0.8);
        }
    }
}

void drawFarm(QPainter &painter, QPointF foot, double size, QColor walls, QColor roof)
{
    const double width = size * 1.1;
    painter.setPen(Qt::NoPen);
    painter.setBrush(walls);
    painter.drawRect(QRectF(foot.x() - width / 2, foot.y() - size * 0.5, width, size * 0.5));
    painter.setBrush(roof);
    // The roof starts 0.02 of the size below the top of the walls, so no gap can show between
    // them. It also juts out by 0.08 of the width on each side.
    const double eaves = foot.y() - size * 0.48;
    const double ridge = foot.y() - size;
    painter.drawPolygon(QPolygonF{{foot.x() - width * 0.58, eaves}, {foot.x() - width * 0.3, ridge},
                                  {foot.x() + width * 0.3, ridge}, {foot.x() + width * 0.58, eaves}});
    painter.setBrush(QColor(0x40, 0x38, 0x30));
    painter.drawRect(QRectF(foot.x() - width * 0.3, foot.y() - size * 0.36, size * 0.14, size * 0.14));
    painter.drawRect(QRectF(foot.x() + width * 0.15, foot.y() - size * 0.36, size * 0.14, size * 0.14));
}

// The sweep of a draw well, the landmark of the Hungarian plain.
void drawWellSweep(QPainter &painter, QPointF foot, double size, QColor wood)
{
    painter.setPen(QPen(wood, size * 0.04, Qt::SolidLine, Qt::RoundCap));
    const QPointF fork(foot.x(), foot.y() - size * 0.55);
    painter.drawLine(foot, fork);
    // The beam has to rest on the post. Between these ends it crosses the post's axis at 0.35 +
    // 0.65 * 0.3 / 0.85, about 0.58 of the size, just over the fork at 0.55. Move one end and the
    // other must follow.
    const QPointF high(foot.x() + size * 0.55, foot.y() - size);
    const QPointF low(foot.x() - size * 0.3, foot.y() - size * 0.35);
    painter.setPen(QPen(wood, size * 0.025, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(low, high);
    painter.setPen(QPen(wood, size * 0.01));
    // The rope ends at 0.12 of the size, the top of the box on the ground.
    painter.drawLine(high, QPointF(high.x(), foot.y() - size * 0.12));
    painter.setPen(Qt::NoPen);
    painter.setBrush(wood);
    painter.drawRect(QRectF(high.x() - size * 0.09, foot.y() - size * 0.12, size * 0.18, size * 0.12));
}

void drawRuin(Canvas &c, QPointF foot, double size, QColor walls, QColor firelight)
{
    const double width = size * c.random.uniform(0.5, 1.0);
    QPolygonF outline{{foot.x() - width / 2, foot.y()}};
    constexpr int notches = 7;
    // Both ends are included, which gives eight heights for seven stretches, and the wall reaches
    // its full width. No height is below 0.35 of the size, so the broken edge stays above the
    // openings, whose tops are at 0.3.
    for (int k = 0; k <= notches; ++k)
        outline << QPointF(foot.x() - width / 2 + width * k / notches, foot.y() - size * c.random.uniform(0.35, 1));
    outline << QPointF(foot.x() + width / 2, foot.y());
    c.painter.setPen(Qt::NoPen);
    c.painter.setBrush(walls);
    c.painter.drawPolygon(outline);
    c.painter.setBrush(firelight);
    for (int k = 0; k < 3; ++k) {
        const double left = foot.x() - width * 0.35 + k * width * 0.27;
        c.painter.drawRect(QRectF(left, foot.y() - size * 0.3, width * 0.12, size * 0.14));
    }
}

void drawCastle(QPainter &painter, QPointF foot, double size, QColor walls, QColor roofs)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(walls);
    painter.drawRect(QRectF(foot.x() - size * 0.5, foot.y() - size * 0.45, size, size * 0.45));
    painter.setBrush(roofs);
    const double eaves = foot.y() - size * 0.45;
    const double ridge = foot.y() - size * 0.65;
    painter.drawPolygon(QPolygonF{{foot.x() - size * 0.5, eaves}, {foot.x() - size * 0.38, ridge},
                                  {foot.x() + size * 0.38, ridge}, {foot.x() + size * 0.5, eaves}});
    // Towers come after the hall and overlap its ends: their inner edge is at 0.55 - 0.12 = 0.43
    // of the size, inside the wall's 0.5.
    for (double side : {-1.0, 1.0}) {
        const double x = foot.x() + side * size * 0.55;
        // The pass before ended with the roof brush.
        painter.setBrush(walls);
        painter.drawRect(QRectF(x - size * 0.12, foot.y() - size * 0.7, size * 0.24, size * 0.7));
        painter.setBrush(roofs);
        painter.drawPolygon(QPolygonF{{x - size * 0.15, foot.y() - size * 0.7}, {x, foot.y() - size * 1.05},
                                      {x + size * 0.15, foot.y() - size * 0.7}});
    }
}

} // namespace

void draw(Canvas &c, const Buildings &buildings)
{
    const double base = c.y(buildings.base);
    const double size = c.y(buildings.size);
    const double left = c.x(buildings.left);
    const double right = c.x(buildings.right);
    const QColor body = colour(buildings.colour);
    const QColor accent = colour(buildings.accent);
    c.painter.setPen(Qt::NoPen);
    c.painter.setBrush(body);

    // The row of houses is painted first, so the mosques stand in front of it. Each step moves on
    // by a house's width, so size must be above zero for the loop to end.
    if (buildings.kind == BuildingKind::Mosques) {
        // The old town's roofs between and around the mosques.
        for (double x = left; x < right;) {
            const double width = size * c.random.uniform(0.08, 0.2);
            const double height = size * c.random.uniform(0.08, 0.22);
            c.painter.setBrush(body);
            // The extra unit makes a house overlap its right neighbour and dip below the base,
            // which hides hairline seams.
            c.painter.drawRect(QRectF(x, base - height, width + 1, height + 1));
            if (c.random.below(3) == 0) {
                c.painter.setBrush(accent);
                c.painter.drawRect(QRectF(x + width * 0.4, base - height * 0.6, 2, 2));
            }
            x += width;
        }
        // The last house may have left the accent brush set, and drawMosque paints with whatever
        // is current.
        c.painter.setBrush(body);
    }

    for (int i = 0; i < buildings.count; ++i) {
        // Each building keeps to the middle half of its slot: with four of them, the second falls
        // between 0.3125 and 0.4375 of the way. Neighbours' feet are thus at least half a slot
        // apart.
        const double slot = (i + c.random.uniform(0.25, 0.75)) / buildings.count;
        QPointF foot(left + (right - left) * slot, base);
        // Drawn for every kind, even where it is replaced below. Skipping it there would shift all
        // later random numbers.
        double scale = c.random.uniform(0.75, 1.0);
        if (buildings.kind == BuildingKind::Windmills || buildings.kind == BuildingKind::Farms) {
            // Spread over the plain in depth, smaller the farther away.
            const double t = c.random.uniform(0, 1);
            // At t = 0 a building stands on the base line at half size; at t = 1 it stands 0.6 of
            // the size lower, at full size.
            foot.ry() += size * 0.6 * t;
            scale = 0.5 + 0.5 * t;
        }
        switch (buildings.kind) {
        case BuildingKind::Mosques:
            drawMosque(c.painter, foot, size * scale, c.random);
            break;
        case BuildingKind::Windmills:
            // Four equal sails look the same after a quarter turn, so 0 to 90 degrees covers every
            // position.
            drawWindmill(c.painter, foot, size * scale, body, accent, c.random.uniform(0, 90));
            break;
        case BuildingKind::Factories:
            drawFactory(c, foot, size * scale, body, accent);
            break;
        case BuildingKind::Farms:
            drawFarm(c.painter, foot, size * scale, body, accent);
            break;
        case BuildingKind::WellSweeps:
            drawWellSweep(c.painter, foot, size * scale, body);
            break;
        case BuildingKind::Ruins:
            drawRuin(c, foot, size * scale, body, accent);
            break;
        case BuildingKind::Castle:
            drawCastle(c.painter, foot, size * scale, body, accent);
            break;
        }
    }
}

} // namespace assets::scenery
