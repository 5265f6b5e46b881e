// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "jet.h"

#include "flags.h"
#include "wmf_writer.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <optional>
#include <vector>

namespace assets {

namespace {

struct Part
{
    enum class Kind { Polygon, Ellipse, Line };

    Kind kind{};
    QPolygonF points; // the outline, or the line's points
    QRectF box;       // an ellipse's bounding box
    QColor colour;    // fill, or the line's colour
    bool outlined{};  // edged with the dark outline pen
    bool airframe{};  // belongs to the silhouette
    bool enemyMarking{}; // a ring of the enemy's roundel
};

namespace colour {
const QColor body{0x7D, 0x84, 0x68};
const QColor oliveDark{0x57, 0x60, 0x3E};
const QColor greyLight{0x9E, 0xA3, 0x97};
const QColor fin{0x68, 0x6F, 0x57};
const QColor outline{0x2A, 0x2D, 0x24};
const QColor canopy{0x26, 0x37, 0x4A};
const QColor glint{0xA6, 0xC8, 0xE0};
const QColor radome{0x4B, 0x4E, 0x46};
const QColor nozzle{0x36, 0x36, 0x34};
const QColor roundelBlue{0x1F, 0x3F, 0x9F};
const QColor roundelWhite{0xF4, 0xF4, 0xF4};
const QColor roundelRed{0xC8, 0x23, 0x2C};
} // namespace colour

constexpr double centreY = jetDesignSize.height() / 2;

// The roundel on the upper wing; the lower wing's is its mirror image.
constexpr QPointF roundelCentre{51.5, 13.5};
constexpr double roundelRadius = 5.2;

// The other half of a symmetric part: mirrored across the fuselage's axis.
QPolygonF mirrored(const QPolygonF &half)
{
    QPolygonF other;
    for (auto p = half.crbegin(); p != half.crend(); ++p)
        other << QPointF(p->x(), 2 * centreY - p->y());
    return other;
}

// A closed outline from its upper half, which begins and ends on the axis;
// those two points belong to both halves.
QPolygonF symmetric(const QPolygonF &upperHalf)
{
    const QPolygonF lowerHalf = mirrored(upperHalf);
    return upperHalf + lowerHalf.mid(1, lowerHalf.size() - 2);
}

QPointF lerp(QPointF a, QPointF b, double t)
{
    return a + (b - a) * t;
}

// The wing as a four-cornered panel: root and tip of the leading and trailing edges.
struct Wing
{
    QPointF rootLeading{84, 30.5};
    QPointF tipLeading{50, 3};
    QPointF tipTrailing{40.5, 3};
    QPointF rootTrailing{38.5, 33.5};

    QPointF leading(double t) const { return lerp(rootLeading, tipLeading, t); }
    QPointF trailing(double t) const { return lerp(rootTrailing, tipTrailing, t); }

    // A camouflage band across the wing from span fraction t0 to t1. Its edges
    // bow towards the tip in the middle; the wing is convex, so they stay on it.
    QPolygonF band(double t0, double t1, double bow) const
    {
        const auto middle = [&](double t) { return lerp(leading(t + bow), trailing(t + bow), 0.5); };
        return {leading(t0), middle(t0), trailing(t0), trailing(t1), middle(t1), leading(t1)};
    }
};

std::vector<Part> jetParts()
{
    using Kind = Part::Kind;
    const auto polygon = [](QPolygonF points, QColor fill, bool outlined = false, bool airframe = false) {
        return Part{Kind::Polygon, std::move(points), {}, fill, outlined, airframe};
    };
    const auto ellipse = [](QPointF centre, double rx, double ry, QColor fill, bool outlined = false) {
        return Part{Kind::Ellipse, {}, QRectF(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry), fill, outlined, false};
    };
    const auto both = [](std::vector<Part> &parts, const Part &upper) {
        Part lower = upper;
        lower.points = mirrored(upper.points);
        lower.box.moveBottom(2 * centreY - upper.box.top());
        parts.push_back(upper);
        parts.push_back(lower);
    };

    const Wing wing;
    std::vector<Part> parts;

    // Tailplanes, then wings with the leading-edge root extension along the
    // intake; the fuselage drawn next covers their roots.
    both(parts, polygon({{33, 36}, {15.5, 16}, {9, 16.5}, {8, 36}}, colour::body, true, true));
    both(parts, polygon({{99, 37}, {wing.rootLeading}, {wing.tipLeading}, {wing.tipTrailing},
                         {wing.rootTrailing}, {38.5, 37}},
                        colour::body, true, true));
    both(parts, polygon({{15.2, 16.5}, {9.5, 17}, {9.8, 24}, {21, 24}}, colour::oliveDark));
    both(parts, polygon(wing.band(0.08, 0.3, 0.07), colour::oliveDark));
    both(parts, polygon(wing.band(0.62, 0.86, -0.06), colour::greyLight));
    for (const auto &[radius, fill] : {std::pair{roundelRadius, colour::roundelBlue},
                                       std::pair{3.5, colour::roundelWhite}, std::pair{1.8, colour::roundelRed}}) {
        Part ring = ellipse(roundelCentre, radius, radius, fill);
        ring.enemyMarking = true;
        both(parts, ring);
    }

    parts.push_back(polygon(symmetric({{128, centreY}, {122, 38.4}, {113, 36.8}, {102, 35.8}, {90, 35},
                                       {84, 33.8}, {66, 33.4}, {30, 34.2}, {14, 35.2}, {6, 35.6},
                                       {6, centreY}}),
                            colour::body, true, true));
    parts.push_back(polygon({{86, 35.2}, {74, 34.4}, {62, 36.5}, {50, 34.6}, {40, 35.5}, {44, 40},
                             {58, 44.5}, {70, 41.5}, {80, 46}, {88, 44.5}, {92, 41}},
                            colour::oliveDark));
    parts.push_back(polygon({{36, 45.8}, {22, 45.6}, {16, 42}, {26, 39.5}, {34, 42}}, colour::greyLight));

    // Twin canted fins, seen edge-on from above.
    both(parts, polygon({{32, 35}, {13, 30.6}, {8.5, 30.8}, {10, 35}}, colour::fin, true, true));

    both(parts, polygon({{6.5, 35.8}, {2.5, 36.3}, {2.5, 40}, {6.5, 40}}, colour::nozzle, true));
    parts.push_back(polygon(symmetric({{128, centreY}, {122, 38.4}, {119.5, 38}, {119.5, centreY}}),
                            colour::radome));
    parts.push_back(ellipse({106.5, centreY}, 9, 3.6, colour::canopy, true));
    parts.push_back(Part{Kind::Line, {{100.5, 39.3}, {106, 38.3}, {112, 39}}, {}, colour::glint, false, false});
    return parts;
}

QPolygon designToMetafile(const QPolygonF &points, double scale)
{
    QPolygon result;
    for (const QPointF &p : points)
        result << QPoint(int(std::lround(p.x() * scale)), int(std::lround(p.y() * scale)));
    return result;
}

} // namespace

QByteArray jetMetafile()
{
    // 15 units a pixel at 1440 units an inch: the picture's own size at
    // 96 dots per inch is the 129 x 81 a target slot shows it at.
    constexpr double scale = 15;
    constexpr int unitsPerInch = 1440;
    const QSize extent(int(jetDesignSize.width() * scale), int(jetDesignSize.height() * scale));
    const int outlineWidth = int(scale);

    WmfWriter wmf(QRect(QPoint(0, 0), extent), unitsPerInch);
    wmf.setWindowOrg({0, 0});
    wmf.setWindowExt(extent);
    wmf.setPolyFillMode(WmfWriter::FillMode::Alternate);

    // A new pen or brush is selected before the one it replaces is deleted,
    // so no selected object is ever deleted.
    struct Pen
    {
        WmfWriter::PenStyle style;
        QColor colour;
        bool operator==(const Pen &) const = default;
    };
    std::optional<std::pair<Pen, int>> pen;
    std::optional<std::pair<QColor, int>> brush;
    const auto usePen = [&](Pen wanted) {
        if (pen && pen->first == wanted)
            return;
        const int slot = wmf.createPen(wanted.style, outlineWidth, wanted.colour);
        wmf.selectObject(slot);
        if (pen)
            wmf.deleteObject(pen->second);
        pen = {wanted, slot};
    };
    const auto useBrush = [&](QColor wanted) {
        if (brush && brush->first == wanted)
            return;
        const int slot = wmf.createBrush(WmfWriter::BrushStyle::Solid, wanted);
        wmf.selectObject(slot);
        if (brush)
            wmf.deleteObject(brush->second);
        brush = {wanted, slot};
    };

    for (const Part &part : jetParts()) {
        if (part.kind == Part::Kind::Line) {
            usePen({WmfWriter::PenStyle::Solid, part.colour});
            wmf.polyline(designToMetafile(part.points, scale));
            continue;
        }
        usePen(part.outlined ? Pen{WmfWriter::PenStyle::Solid, colour::outline}
                             : Pen{WmfWriter::PenStyle::Null, colour::outline});
        useBrush(part.colour);
        if (part.kind == Part::Kind::Polygon) {
            wmf.polygon(designToMetafile(part.points, scale));
        } else {
            const QPolygon corners = designToMetafile({part.box.topLeft(), part.box.bottomRight()}, scale);
            wmf.ellipse(corners[0], corners[1]);
        }
    }
    return wmf.finish();
}

void paintJet(QPainter &painter, const QRectF &target, Flag nation)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.topLeft());
    painter.scale(target.width() / jetDesignSize.width(), target.height() / jetDesignSize.height());
    for (const Part &part : jetParts()) {
        if (part.enemyMarking)
            continue;
        if (part.kind == Part::Kind::Line) {
            painter.setPen(QPen(part.colour, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolyline(part.points);
            continue;
        }
        painter.setPen(part.outlined ? QPen(colour::outline, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                                     : QPen(Qt::NoPen));
        painter.setBrush(part.colour);
        if (part.kind == Part::Kind::Polygon)
            painter.drawPolygon(part.points);
        else
            painter.drawEllipse(part.box);
    }
    // The state's roundels take the place of the enemy's rings; nothing drawn
    // after those covers the wing tips, so they can come last. Each shows the
    // middle of the flag through a disc.
    for (const QPointF centre : {roundelCentre, QPointF(roundelCentre.x(), 2 * centreY - roundelCentre.y())}) {
        QPainterPath disc;
        disc.addEllipse(centre, roundelRadius, roundelRadius);
        painter.save();
        painter.setClipPath(disc, Qt::IntersectClip);
        paintFlag(painter, nation,
                  QRectF(centre.x() - 1.5 * roundelRadius, centre.y() - roundelRadius, 3 * roundelRadius,
                         2 * roundelRadius));
        painter.restore();
    }
    painter.restore();
}

QPainterPath jetSilhouette()
{
    QPainterPath airframe;
    airframe.setFillRule(Qt::WindingFill);
    for (const Part &part : jetParts())
        if (part.airframe)
            airframe.addPolygon(part.points);
    // One outline without the seams where the parts overlap.
    return airframe.simplified();
}

} // namespace assets
