// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// Regions and clipping: regions in target pixels from rectangles, region
// objects and paths; the clip they make with each other; and the painting of
// regions with a brush.

#include "player.h"

#include <algorithm>
#include <cmath>

namespace picture::gdi {

// Without rotation or shear the mapped rectangle stays upright and its edges are rounded directly;
// otherwise its outline goes through the path overload. Both ways end up within the target.
QRegion Player::regionOf(const QRectF &rect, const QTransform &t) const
{
    if (t.type() <= QTransform::TxScale) {
        const QRectF r = t.mapRect(rect).intersected(QRectF(m_targetPixels));
        if (r.isEmpty())
            return {};
        // QRect takes its second corner as inclusive, hence the minus 1: edges at 2.4 and 5.6
        // round to 2 and 6 and cover pixels 2 to 5. Edges that round to the same number give an
        // empty region.
        return QRegion(QRect(QPoint(int(std::lround(r.left())), int(std::lround(r.top()))),
                             QPoint(int(std::lround(r.right())) - 1, int(std::lround(r.bottom())) - 1)));
    }
    return regionOf([&] {
        QPainterPath path;
        path.addPolygon(t.map(QPolygonF(rect)));
        return path;
    }());
}

// Unions of many rectangles are built pairwise, so that the work grows with
// n log n rather than with the square of the count.
QRegion Player::regionOf(const Region &region, const QTransform &t) const
{
    std::vector<QRegion> parts;
    parts.reserve(region.boxes.size());
    for (const Box &box : region.boxes)
        parts.push_back(regionOf(box.toRectF(), t));
    // Each pass joins neighbours and carries an odd last part over, so five parts become three,
    // then two, then one.
    while (parts.size() > 1) {
        std::vector<QRegion> merged;
        merged.reserve(parts.size() / 2 + 1);
        for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
            merged.push_back(parts[i] | parts[i + 1]);
        if (parts.size() % 2 != 0)
            merged.push_back(parts.back());
        parts.swap(merged);
    }
    return parts.empty() ? QRegion() : parts.front();
}

// A region from a path in target coordinates. Vertices far outside the target
// are pulled in first, so that whole-pixel coordinates never overflow.
QRegion Player::regionOf(const QPainterPath &path) const
{
    // The bound reaches one target size and a pixel past each side: for a target 100 wide starting
    // at 0, x is held between -101 and 201.
    const QRectF bound = QRectF(m_targetPixels).adjusted(-m_targetPixels.width() - 1.0, -m_targetPixels.height() - 1.0,
                                                     m_targetPixels.width() + 1.0, m_targetPixels.height() + 1.0);
    QPolygon polygon;
    const QPolygonF outline = path.toFillPolygon();
    polygon.reserve(outline.size());
    for (const QPointF &p : outline) {
        // Clamping cannot mend a NaN, and lround has no usable result for one, so one such vertex
        // empties the whole region.
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return {};
        polygon.append(QPoint(int(std::lround(std::clamp(p.x(), bound.left(), bound.right()))),
                              int(std::lround(std::clamp(p.y(), bound.top(), bound.bottom())))));
    }
    return QRegion(polygon, path.fillRule()) & m_targetPixels;
}

// Without a clip, the whole target stands in for the current one, so a first difference leaves the
// target minus the region. An unknown mode returns before any state changes.
void Player::combineClip(uint32_t how, const QRegion &region)
{
    const QRegion current = m_state.clipped ? m_state.clip : QRegion(m_targetPixels);
    QRegion result;
    switch (how) {
    case mode::regionAnd:
        result = current & region;
        break;
    case mode::regionOr:
        result = current | region;
        break;
    case mode::regionXor:
        result = current ^ region;
        break;
    case mode::regionDiff:
        result = current - region;
        break;
    case mode::regionCopy:
        result = region;
        break;
    default:
        return;
    }
    m_state.clip = result & m_targetPixels;
    m_state.clipped = true;
    applyClip();
}

// IntersectClip can only narrow, so a wider clip needs the painter taken back to its saved state
// first. The new save keeps that state for the next call. Whatever else was set on the painter
// since the last save is lost here.
void Player::applyClip()
{
    m_painter.restore();
    m_painter.save();
    if (m_state.clipped) {
        // The painter reads a clip region through its current transform, so the transform has to
        // be set first.
        m_painter.setTransform(m_painterTransform);
        m_painter.setClipRegion(m_state.clip, Qt::IntersectClip);
    }
}

void Player::operator()(const ClipRect &step)
{
    const QTransform *t = transform();
    if (!t)
        return;
    combineClip(step.kind == ClipKind::Intersect ? mode::regionAnd : mode::regionDiff,
                regionOf(step.box.toRectF(), *t));
}

void Player::operator()(const OffsetClip &step)
{
    const QTransform *t = transform();
    if (!t || !m_state.clipped)
        return;
    // Subtracting the mapped origin removes the translation: at scale 2 and shift 10, an offset of
    // 5 maps to 20 - 10 = 10 pixels.
    const QPointF offset = t->map(QPointF(step.offset)) - t->map(QPointF(0, 0));
    // The limit exceeds the target's width and height, so a clamped shift still pushes the clip
    // wholly outside, while the rounded value fits an int.
    const double limit = 2.0 * (m_targetPixels.width() + m_targetPixels.height()) + 2;
    m_state.clip.translate(int(std::lround(std::clamp(offset.x(), -limit, limit))),
                     int(std::lround(std::clamp(offset.y(), -limit, limit))));
    // Pixels pushed off the target are gone from the clip; an opposite offset does not bring them
    // back.
    m_state.clip &= m_targetPixels;
    applyClip();
}

// Null stands for no region, an index out of range and an object of another type alike, so callers
// need a single test.
const Region *Player::region(const RegionRef &ref) const
{
    switch (ref.from) {
    case RegionRef::From::None:
        return nullptr;
    case RegionRef::From::Slot:
        if (const Object *object = slotObject(ref.index))
            return std::get_if<Region>(object);
        return nullptr;
    case RegionRef::From::Object:
        return ref.index < m_data.objects.size() ? std::get_if<Region>(&m_data.objects[ref.index]) : nullptr;
    }
    return nullptr;
}

void Player::operator()(const SelectClipRegion &step)
{
    const Region *r = region(step.region);
    if (!r) {
        // No region with the copy mode means "no clipping".
        if (step.mode == mode::regionCopy && m_state.clipped) {
            m_state.clipped = false;
            m_state.clip = QRegion();
            applyClip();
        }
        return;
    }
    // The region's units choose the mapping. If that mapping is missing or, for device units,
    // flattens everything to no area, the clip stays as it was.
    if (step.deviceUnits) {
        if (m_deviceToTarget.determinant() != 0)
            combineClip(step.mode, regionOf(*r, m_deviceToTarget));
    } else if (const QTransform *t = transform()) {
        combineClip(step.mode, regionOf(*r, *t));
    }
}

// The step's brush, and for a frame its pen, are put into m_state while prepare() and the drawing
// run, then the old ones are put back. The early returns come before the swap, so they have
// nothing to undo.
void Player::operator()(const PaintRegion &step)
{
    const Region *r = region(step.region);
    if (!r || r->boxes.empty())
        return;
    Brush brush = m_state.brush;
    if (step.brush.from == BrushRef::From::Slot) {
        const Object *object = slotObject(step.brush.index);
        const Brush *b = object ? std::get_if<Brush>(object) : nullptr;
        // A slot that holds no brush paints nothing; it does not fall back to the current brush.
        if (!b)
            return;
        brush = *b;
    } else if (step.brush.from == BrushRef::From::Stock) {
        brush = stockBrush(step.brush.index);
    }
    QPainterPath path;
    for (const Box &box : r->boxes)
        path.addRect(box.toRectF());
    const Brush kept = m_state.brush;
    m_state.brush = brush;
    if (step.kind == RegionPaint::Frame) {
        // The border drawn along the region's edge in the brush's colour.
        const Pen keptPen = m_state.pen;
        // One pen width serves both directions, so the larger wins: a frame of 2 by -3 gives 3.
        m_state.pen = makePen(0, std::max(std::abs(step.frame.x()), std::abs(step.frame.y())), brush.colour, false);
        // The pen takes only the brush's colour, so a null brush must be caught here or its border
        // would show.
        if (brush.style != BrushStyle::Null && prepare(false, true))
            m_painter.drawPath(path);
        m_state.pen = keptPen;
    } else if (prepare(true, false)) {
        m_painter.drawPath(path);
    }
    m_state.brush = kept;
}

void Player::operator()(const SelectClipPath &step)
{
    // regionOf() reads the fill rule from the path itself, so it is set beforehand. The region is
    // computed before endPath() and so does not depend on what that leaves in m_path.
    m_path.setFillRule(fillRule());
    const QRegion r = regionOf(m_path);
    endPath();
    combineClip(step.mode, r);
}

} // namespace picture::gdi
