// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "play.h"

#include "player.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainterPathStroker>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace picture::gdi {

namespace {

// Real pictures nest a handful of saved states; a hostile one could nest
// millions. Saves beyond this are only counted, and their restores undo nothing.
constexpr std::size_t maxSavedStates = 1024;
// One logical unit blown up beyond this many pixels (or shrunk to nothing)
// is a broken mapping, not a drawing: such steps are skipped.
constexpr double maxScale = 1e6;
// Both limits are compared with the square root of the mapping's determinant, a mean of the two
// axes. A scale of 100 by 0.01 therefore counts as 1 and passes, however stretched it is.
constexpr double minScale = 1e-9;

// Flips each channel against 255, so (255, 128, 0) becomes (0, 127, 255). qRgb also sets the alpha
// to 255, whatever the input held.
QRgb inverted(QRgb c)
{
    return qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c));
}

// The array order is the mapping: hatch 0 picks the first style and 5 the last. A number of 6 or
// more gives a solid brush instead of reading past the end.
Qt::BrushStyle hatchStyle(uint8_t hatch)
{
    constexpr std::array styles{Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    return hatch < styles.size() ? styles[hatch] : Qt::SolidPattern;
}

// The operation code's middle byte is its truth table over pattern and source:
// the brush is read when flipping it (bits 4-7 against 0-3) changes the result.
bool ropUsesPattern(uint32_t rop)
{
    // A plain pattern copy, 0x00F00021, has the table 0xF0: its halves F and 0 differ, so the
    // brush is read. A plain source copy, 0x00CC0020, has 0xCC: the halves are equal, so it is
    // not.
    const uint32_t table = (rop >> 16) & 0xFF;
    return (((table >> 4) ^ table) & 0x0F) != 0;
}

// GDI's arcs are given by a bounding box and two points whose rays from the
// centre cut the ellipse. Qt's arcs take parametric angles of the same
// ellipse, which are the angles of the points after scaling it to a circle.
double parametricAngle(const QRectF &box, const QPointF &p)
{
    // Each offset is divided by the box's own size, which turns the ellipse into a circle, and y
    // is negated because it grows downwards while Qt's angles run counter-clockwise. With a box
    // 200 wide and 100 high centred on the origin, the point (100, -50) gives atan2(0.5, 0.5), 45
    // degrees, although its plain ray lies near 27. The box must have no zero side.
    const QPointF c = box.center();
    return std::atan2(-(p.y() - c.y()) / box.height(), (p.x() - c.x()) / box.width()) * 180 / std::numbers::pi;
}

} // namespace

// Checks the six affine entries. One infinity or NaN among them, such as a division by a zero
// extent leaves behind, is enough to fail.
bool isFinite(const QTransform &t)
{
    return std::isfinite(t.m11()) && std::isfinite(t.m12()) && std::isfinite(t.m21()) && std::isfinite(t.m22())
        && std::isfinite(t.dx()) && std::isfinite(t.dy());
}

// White is the fallback as well as stock brush 0. SelectStock relies on that when it passes 18,
// the device context brush.
Brush stockBrush(uint32_t which)
{
    switch (which) {
    case 1:
        return makeBrush(0, qRgb(192, 192, 192), 0);
    case 2:
        return makeBrush(0, qRgb(128, 128, 128), 0);
    case 3:
        return makeBrush(0, qRgb(64, 64, 64), 0);
    case 4:
        return makeBrush(0, qRgb(0, 0, 0), 0);
    case 5:
        return makeBrush(1, 0, 0);
    default:
        return makeBrush(0, qRgb(255, 255, 255), 0);
    }
}

// The painter's transform is taken once, here. Later steps replace the painter's transform
// outright and multiply this one in last, which keeps the picture inside whatever transform the
// caller had set. A slot holding -1 is empty.
Player::Player(const Metafile::Data &data, QPainter &painter, const QRectF &target)
    : m_data{data}, m_painter{painter}, m_target{target}, m_painterTransform{painter.worldTransform()},
      m_targetPixels{target.toAlignedRect()}, m_slotObjects(data.slotCount, -1)
{
    // The cast gives null both when there is no application object and when there is a
    // QCoreApplication without GUI support.
    m_fontsAvailable = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    if (m_data.enhanced) {
        const QRectF f = m_data.frame;
        if (f.width() > 0 && f.height() > 0) {
            const double kx = target.width() / f.width();
            const double ky = target.height() / f.height();
            // The offset brings the frame's corner onto the target's. A frame starting at 10 and
            // 100 wide, on a target starting at 0 and 200 wide, gives a scale of 2 and an offset
            // of -20: 10 lands on 0 and 110 on 200.
            m_deviceToTarget = QTransform(kx, 0, 0, ky, target.left() - f.left() * kx, target.top() - f.top() * ky);
        } else {
            // A frame without area gets a matrix of zeros. Its determinant is 0, so transform()
            // returns null and the EMF+ steps return early: nothing is drawn, and nothing is
            // divided by zero.
            m_deviceToTarget = QTransform(0, 0, 0, 0, 0, 0);
        }
    } else {
        // The bounding box is the window until the file sets one, and the
        // viewport is always the target, however the file was recorded.
        m_state.windowOrg = m_data.boundingBox.topLeft();
        // A box without width or height is let through here. It makes the scale infinite in
        // transform(), which then reports the mapping as unusable until a step sets a proper
        // extent.
        m_state.windowExt = QPointF(m_data.boundingBox.width(), m_data.boundingBox.height());
    }
}

void Player::run()
{
    m_painter.save();
    // Intersecting, rather than replacing, keeps any clip the caller has set.
    m_painter.setClipRect(m_target, Qt::IntersectClip);
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
    // The state every clipping change returns to before applying its region.
    m_painter.save();
    // The step's type picks the operator() overload. Steps change m_state, the object slots and
    // the path for those after them, so they must run in file order and none may be skipped, even
    // if it draws nothing.
    for (const Op &op : m_data.ops)
        std::visit(*this, op);
    // Two restores answer the two saves above: the first drops the base state for clipping, the
    // second gives the caller's painter back.
    m_painter.restore();
    m_painter.restore();
}

// For the format that is not enhanced this is false in every mapping mode, so its window extents
// can always be set and scaled.
bool Player::fixedMapping() const
{
    return m_data.enhanced && m_state.mapMode != mode::mapIsotropic && m_state.mapMode != mode::mapAnisotropic;
}

// The mapping from logical coordinates to the target, or null while it is
// degenerate (an extent of zero, an overflowing scale): nothing is drawn then.
const QTransform *Player::transform()
{
    // The result is cached until a step marks it stale, and a failure is cached too.
    // m_logicalToTarget is overwritten even when the mapping turns out unusable, so code that
    // reads it directly must first get a non-null result from here.
    if (m_mappingStale) {
        m_mappingStale = false;
        if (!m_data.enhanced) {
            // Viewport, mapping mode and world transform play no part in this format. With a
            // window origin of 100, an extent of 200 and a target 400 wide at 0, the scale is 2
            // and the offset -200, so x = 150 lands on 100.
            const double kx = m_target.width() / m_state.windowExt.x();
            const double ky = m_target.height() / m_state.windowExt.y();
            m_logicalToDevice = QTransform(kx, 0, 0, ky, m_target.left() - m_state.windowOrg.x() * kx,
                                    m_target.top() - m_state.windowOrg.y() * ky);
            m_logicalToTarget = m_logicalToDevice;
        } else {
            double sx = 1;
            double sy = 1;
            const QPointF mm = m_data.pixelsPerMm;
            switch (m_state.mapMode) {
            // In the metric, English and twips modes a unit has a physical size and y grows
            // upwards, hence the negative sy. At 4 pixels per millimetre, 100 units of 0.1 mm come
            // to 40 pixels. The English units are 0.01 and 0.001 inch, and 1440 twips make an inch
            // of 25.4 mm.
            case mode::mapLoMetric:
                sx = 0.1 * mm.x();
                sy = -0.1 * mm.y();
                break;
            case mode::mapHiMetric:
                sx = 0.01 * mm.x();
                sy = -0.01 * mm.y();
                break;
            case mode::mapLoEnglish:
                sx = 0.254 * mm.x();
                sy = -0.254 * mm.y();
                break;
            case mode::mapHiEnglish:
                sx = 0.0254 * mm.x();
                sy = -0.0254 * mm.y();
                break;
            case mode::mapTwips:
                sx = 25.4 / 1440 * mm.x();
                sy = -25.4 / 1440 * mm.y();
                break;
            case mode::mapIsotropic:
            case mode::mapAnisotropic:
                sx = m_state.viewportExt.x() / m_state.windowExt.x();
                sy = m_state.viewportExt.y() / m_state.windowExt.y();
                // Both axes take the smaller scale, so the drawing fits without distortion, and
                // each keeps its own sign, so a flipped axis stays flipped: 2 and -3 become 2 and
                // -2.
                if (m_state.mapMode == mode::mapIsotropic) {
                    const double k = std::min(std::abs(sx), std::abs(sy));
                    sx = std::copysign(k, sx);
                    sy = std::copysign(k, sy);
                }
                break;
            // Text mode keeps the scale of 1: one unit is one device pixel, with y growing
            // downwards.
            default:
                break;
            }
            const QTransform page(sx, 0, 0, sy, m_state.viewportOrg.x() - m_state.windowOrg.x() * sx,
                                  m_state.viewportOrg.y() - m_state.windowOrg.y() * sy);
            // In Qt the left factor applies first: a point goes through the world transform, then
            // window to viewport, then device to target. Swapping factors would, for instance,
            // scale a world translation wrongly.
            m_logicalToDevice = m_state.world * page;
            m_logicalToTarget = m_logicalToDevice * m_deviceToTarget;
        }
        // The root of the determinant is the mean size of one unit in target pixels: scales of 2
        // and 8 give 4. qtPen() uses it for line widths. A NaN fails the comparisons below and so
        // counts as unusable.
        const double det = m_logicalToTarget.determinant();
        m_unitPixels = std::sqrt(std::abs(det));
        m_mappingUsable = isFinite(m_logicalToTarget) && std::isfinite(det) && m_unitPixels > minScale && m_unitPixels < maxScale;
    }
    return m_mappingUsable ? &m_logicalToTarget : nullptr;
}

// Applied when a pen or brush is turned into its Qt form, not when it is selected, so a later
// change of mix mode also affects objects selected before it.
QRgb Player::ropColour(QRgb colour) const
{
    switch (m_state.rop2) {
    case mode::rop2Black:
        return qRgb(0, 0, 0);
    case mode::rop2White:
        return qRgb(255, 255, 255);
    case mode::rop2NotCopyPen:
        return inverted(colour);
    default:
        // The other mixes need the screen's colour, which a transparent
        // target does not have: they draw like the default copy.
        return colour;
    }
}

// Pass true when the painter will carry the logical mapping, which then scales the width itself,
// and false when the geometry is already in target coordinates. A width of 10 at 0.5 pixels per
// unit is set as 10 in the first case and 5 in the second. transform() must have run before, as it
// sets m_unitPixels.
QPen Player::qtPen(bool logicalUnits) const
{
    const Pen &p = m_state.pen;
    if (p.style == PenStyle::Null)
        return Qt::NoPen;
    QPen pen(QColor(ropColour(p.colour)));
    const double pixels = p.width * m_unitPixels;
    // GDI never draws a line thinner than one pixel.
    if (pixels < 1) {
        // A cosmetic pen ignores the painter's transform, so the line stays one pixel wide under
        // either kind of coordinates.
        pen.setWidthF(1);
        pen.setCosmetic(true);
    } else {
        pen.setWidthF(logicalUnits ? p.width : pixels);
    }
    pen.setCapStyle(p.cap);
    pen.setJoinStyle(p.join);
    // A plain pen wider than 1 loses its dashes and draws solid; other pens keep theirs at any
    // width. The width tested is the logical one, before scaling.
    const bool dashed = !(p.plain && p.width > 1);
    switch (p.style) {
    case PenStyle::Dash:
        pen.setStyle(dashed ? Qt::DashLine : Qt::SolidLine);
        break;
    case PenStyle::Dot:
    case PenStyle::Alternate:
        pen.setStyle(dashed ? Qt::DotLine : Qt::SolidLine);
        break;
    case PenStyle::DashDot:
        pen.setStyle(dashed ? Qt::DashDotLine : Qt::SolidLine);
        break;
    case PenStyle::DashDotDot:
        pen.setStyle(dashed ? Qt::DashDotDotLine : Qt::SolidLine);
        break;
    default:
        break;
    }
    return pen;
}

// Takes the same flag as qtPen(). With logical units the painter would stretch the hatch or tile
// along with the figure, so the brush gets the inverse mapping to cancel that. Null and solid
// brushes return early, having no texture to correct.
QBrush Player::qtBrush(const Brush &b, bool logicalUnits) const
{
    QBrush brush;
    switch (b.style) {
    case BrushStyle::Null:
        return Qt::NoBrush;
    case BrushStyle::Solid:
        return QBrush(QColor(ropColour(b.colour)));
    case BrushStyle::Hatched:
        brush = QBrush(QColor(ropColour(b.colour)), hatchStyle(b.hatch));
        break;
    case BrushStyle::Pattern:
        // A missing image, marked by a negative index, paints nothing. The check also covers
        // monochromePattern(), which indexes the list without one of its own.
        if (b.image < 0 || std::size_t(b.image) >= m_data.images.size())
            return Qt::NoBrush;
        brush = QBrush(b.monochrome ? monochromePattern(b.image) : m_data.images[std::size_t(b.image)]);
        break;
    }
    // Hatches and patterns keep their size in pixels whatever the mapping.
    if (logicalUnits)
        brush.setTransform(m_logicalToTarget.inverted());
    return brush;
}

// Keeps a single coloured copy, rebuilt when the image, the text colour or the background colour
// differs from the last call. The returned reference shows the new pattern after the next rebuild,
// so copy the image if it must last.
const QImage &Player::monochromePattern(int32_t image) const
{
    Colourised &c = m_colourised;
    if (c.image != image || c.foreground != m_state.textColour || c.background != m_state.background) {
        // The deep copy keeps the shared picture data untouched, so the same bitmap can be
        // coloured again under other colours.
        c = {image, m_state.textColour, m_state.background, m_data.images[std::size_t(image)].copy()};
        for (int y = 0; y < c.pattern.height(); ++y) {
            // Reading a row as QRgb values requires the stored image to have 32 bits per pixel.
            // Dark pixels, with a grey value below 128, take the text colour and the rest take the
            // background colour.
            auto *line = reinterpret_cast<QRgb *>(c.pattern.scanLine(y));
            for (int x = 0; x < c.pattern.width(); ++x)
                line[x] = qGray(line[x]) < 128 ? c.foreground : c.background;
        }
    }
    return c.pattern;
}

// Sets the painter up for a figure in logical coordinates; false when
// nothing is to be drawn.
bool Player::prepare(bool fill, bool stroke)
{
    const QTransform *t = transform();
    // The mix mode that leaves the screen alone is handled like an unusable mapping, so callers
    // need no test of their own.
    if (!t || m_state.rop2 == mode::rop2Nop)
        return false;
    // Everything the coming draw call depends on is set here afresh, because other steps leave the
    // painter with different transforms, pens and brushes.
    m_painter.setTransform(*t * m_painterTransform);
    m_painter.setPen(stroke ? qtPen(true) : QPen(Qt::NoPen));
    m_painter.setBrush(fill ? qtBrush(m_state.brush, true) : QBrush(Qt::NoBrush));
    // In opaque mode Qt fills the gaps of hatches and dashed lines with the background colour; in
    // transparent mode they stay open.
    m_painter.setBackgroundMode(m_state.opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    m_painter.setBackground(QColor(m_state.background));
    return true;
}

void Player::figure(const QPainterPath &path, bool fill, bool stroke)
{
    // Between the begin and end of a path nothing is painted. The outline is mapped with the
    // transform of this moment, so later mapping changes do not move it, and the fill and stroke
    // flags are dropped: the step that finally paints the path decides on those.
    if (m_inPath) {
        if (const QTransform *t = transform())
            m_path.addPath(t->map(path));
        m_figureOpen = false;
        return;
    }
    if (prepare(fill, stroke))
        m_painter.drawPath(path);
}

// Reads m_logicalToTarget directly, so call it after transform() has returned non-null.
void Player::ensureFigure()
{
    if (!m_figureOpen) {
        m_path.moveTo(m_logicalToTarget.map(m_state.position));
        m_figureOpen = true;
    }
}

void Player::lineFrom(const QPointF &from, const QPointF &to)
{
    if (m_inPath) {
        if (transform()) {
            ensureFigure();
            m_path.lineTo(m_logicalToTarget.map(to));
        }
        return;
    }
    if (prepare(false, true))
        m_painter.drawLine(from, to);
}

void Player::operator()(const SetOrigin &step)
{
    (step.axis == Axis::Window ? m_state.windowOrg : m_state.viewportOrg) = QPointF(step.point);
    // The matrix is recomputed when a step next asks for it, so a run of mapping steps costs one
    // calculation.
    m_mappingStale = true;
}

// GDI ignores extents outside the two scalable mapping modes, and refuses
// extents of zero.
void Player::operator()(const SetExtent &step)
{
    // One zero component refuses the whole step, so the other axis is left unchanged too.
    // transform() divides by the window extent.
    if (fixedMapping() || step.extent.x() == 0 || step.extent.y() == 0)
        return;
    (step.axis == Axis::Window ? m_state.windowExt : m_state.viewportExt) = QPointF(step.extent);
    m_mappingStale = true;
}

void Player::operator()(const OffsetOrigin &step)
{
    (step.axis == Axis::Window ? m_state.windowOrg : m_state.viewportOrg) += QPointF(step.offset);
    m_mappingStale = true;
}

void Player::operator()(const ScaleExtent &step)
{
    // Zero numerators are refused as well as zero denominators, since they would leave an extent
    // of zero behind.
    if (fixedMapping() || step.xDenom == 0 || step.yDenom == 0 || step.xNum == 0 || step.yNum == 0)
        return;
    QPointF &extent = step.axis == Axis::Window ? m_state.windowExt : m_state.viewportExt;
    // The extent stays a real number, so repeated scaling does not round: 25 scaled by 1/2 becomes
    // 12.5.
    extent = QPointF(extent.x() * step.xNum / step.xDenom, extent.y() * step.yNum / step.yDenom);
    m_mappingStale = true;
}

void Player::operator()(const SetMapMode &step)
{
    // An unknown mode is ignored and the current one stays in force.
    if (step.mode >= mode::mapText && step.mode <= mode::mapAnisotropic) {
        m_state.mapMode = step.mode;
        m_mappingStale = true;
    }
}

void Player::operator()(const SaveDc &)
{
    // Once the limit is reached, later saves are merely counted. The counted ones are thus the
    // newest, and RestoreDc can take them off first.
    if (m_savedStates.size() < maxSavedStates && m_savesBeyondLimit == 0)
        m_savedStates.push_back(m_state);
    else
        ++m_savesBeyondLimit;
}

void Player::operator()(const RestoreDc &step)
{
    // A negative number counts back from the newest save, a positive one names a save from the
    // oldest. At a depth of 5, -2 undoes two levels, while 2 undoes four, that is saves 5 down to
    // 2. Zero, or more levels than exist, leaves everything as it is.
    const std::size_t depth = m_savedStates.size() + m_savesBeyondLimit;
    std::size_t levels = 0;
    // Widening to 64 bits before negating matters for the smallest 32-bit number, whose positive
    // counterpart does not fit in 32 bits.
    if (step.which < 0)
        levels = std::size_t(-int64_t(step.which));
    else if (step.which > 0 && std::size_t(step.which) <= depth)
        levels = depth - std::size_t(step.which) + 1;
    if (levels == 0 || levels > depth)
        return;
    // Counted saves go first. With 1024 stored, 3 counted and 5 levels to undo, 3 come off the
    // count and 2 off the list, and entry 1022 becomes the state. If the count covers all levels,
    // the current state simply stays.
    const std::size_t unsaved = std::min(levels, m_savesBeyondLimit);
    m_savesBeyondLimit -= unsaved;
    levels -= unsaved;
    if (levels == 0)
        return;
    // Taken before m_state is overwritten, so the clip can be compared afterwards and is applied
    // again just when the restore really changed it.
    const bool clipWas = m_state.clipped;
    const QRegion clipBefore = m_state.clip;
    m_state = m_savedStates[m_savedStates.size() - levels];
    m_savedStates.resize(m_savedStates.size() - levels);
    m_mappingStale = true;
    if (m_state.clipped != clipWas || m_state.clip != clipBefore)
        applyClip();
}

void Player::operator()(const ModifyWorld &step)
{
    const auto &m = step.matrix;
    const QTransform x(m[0], m[1], m[2], m[3], m[4], m[5]);
    switch (step.mode) {
    case mode::worldIdentity:
        m_state.world = QTransform();
        break;
    // Left multiplication applies the new matrix before the existing one, right multiplication
    // after it. If the world doubles and the step moves by 10, x = 1 ends at 22 with the left form
    // and at 12 with the right.
    case mode::worldLeftMultiply:
        m_state.world = x * m_state.world;
        break;
    case mode::worldRightMultiply:
        m_state.world = m_state.world * x;
        break;
    case mode::worldSet:
        m_state.world = x;
        break;
    default:
        // An unknown mode changes nothing, so the cached mapping stays valid.
        return;
    }
    m_mappingStale = true;
}

// Slots hold indices into the file's object list, with -1 for empty. An empty slot and one outside
// the table both give null, which callers must expect.
const Object *Player::slotObject(uint32_t slot) const
{
    if (slot >= m_slotObjects.size() || m_slotObjects[slot] < 0)
        return nullptr;
    return &m_data.objects[std::size_t(m_slotObjects[slot])];
}

void Player::operator()(const CreateObject &step)
{
    // The object itself stays in the file's data; the slot just refers to it. Creating into a slot
    // in use replaces its reference, and a slot or object out of range is ignored.
    if (step.slot < m_slotObjects.size() && step.object < m_data.objects.size())
        m_slotObjects[step.slot] = int32_t(step.object);
}

void Player::operator()(const SelectObject &step)
{
    // Pens, brushes and fonts are copied into the state, where saves and restores carry them
    // along. A region is not kept as a current object: it replaces the clip at once, mapped with
    // the transform of this moment, and is skipped if that is unusable.
    const Object *object = slotObject(step.slot);
    if (!object)
        return;
    if (const auto *pen = std::get_if<Pen>(object))
        m_state.pen = *pen;
    else if (const auto *brush = std::get_if<Brush>(object))
        m_state.brush = *brush;
    else if (const auto *font = std::get_if<Font>(object))
        m_state.font = *font;
    else if (const auto *region = std::get_if<Region>(object); region && transform())
        combineClip(mode::regionCopy, regionOf(*region, m_logicalToTarget));
}

void Player::operator()(const SelectStock &step)
{
    constexpr uint32_t whitePen = 6;
    constexpr uint32_t blackPen = 7;
    constexpr uint32_t nullPen = 8;
    constexpr uint32_t firstFont = 10;
    constexpr uint32_t lastFont = 17;
    constexpr uint32_t dcBrush = 18;
    constexpr uint32_t dcPen = 19;
    if (step.which <= 5 || step.which == dcBrush) {
        m_state.brush = stockBrush(step.which);
    } else if (step.which == whitePen || step.which == blackPen || step.which == nullPen || step.which == dcPen) {
        // Starts from the default pen, so no width or style of the former pen survives. The black
        // and device context pens use these defaults as they are.
        m_state.pen = Pen{};
        if (step.which == whitePen)
            m_state.pen.colour = qRgb(255, 255, 255);
        if (step.which == nullPen)
            m_state.pen.style = PenStyle::Null;
    } else if (step.which >= firstFont && step.which <= lastFont) {
        m_state.font = Font{};
    }
}

void Player::operator()(const DeleteObject &step)
{
    // Empties the slot and nothing more. A pen, brush or font selected from it earlier was copied
    // and stays in use.
    if (step.slot < m_slotObjects.size())
        m_slotObjects[step.slot] = -1;
}

void Player::operator()(const Set &step)
{
    // Values are only stored here and take effect when a later step draws. Any background mode
    // other than transparent counts as opaque, and any fill mode other than winding as alternate.
    switch (step.what) {
    case Setting::BackgroundMode:
        m_state.opaque = step.value != mode::transparentBackground;
        break;
    case Setting::FillMode:
        m_state.winding = step.value == mode::windingFill;
        break;
    case Setting::Rop2:
        m_state.rop2 = step.value;
        break;
    case Setting::TextAlign:
        m_state.textAlign = step.value;
        break;
    case Setting::ArcClockwise:
        m_state.clockwise = step.value != 0;
        break;
    case Setting::BackgroundColour:
        m_state.background = step.value;
        break;
    case Setting::TextColour:
        m_state.textColour = step.value;
        break;
    }
}

void Player::operator()(const MoveTo &step)
{
    // The position is kept in logical units as part of the saved state, while the path collects
    // target coordinates.
    m_state.position = step.point;
    if (m_inPath && transform()) {
        m_path.moveTo(m_logicalToTarget.map(m_state.position));
        m_figureOpen = true;
    }
}

void Player::operator()(const LineTo &step)
{
    const QPointF from = m_state.position;
    m_state.position = step.point;
    lineFrom(from, step.point);
}

void Player::operator()(const Poly &step)
{
    // Steps hold no points themselves, just a first index and a count into one list shared by the
    // whole file.
    const QPoint *p = m_data.points.data() + step.points.first;
    const uint32_t n = step.points.count;
    switch (step.kind) {
    case PolyKind::Polygon:
        if (n < 2)
            return;
        if (m_inPath) {
            QPolygonF polygon;
            polygon.reserve(n);
            for (uint32_t i = 0; i < n; ++i)
                polygon.append(p[i]);
            QPainterPath path;
            path.addPolygon(polygon);
            path.closeSubpath();
            figure(path, true, true);
        } else if (prepare(true, true)) {
            // Polygons and polylines neither start from the current position nor change it, unlike
            // the kinds whose names end in To.
            m_painter.drawPolygon(p, int(n), fillRule());
        }
        return;
    case PolyKind::Polyline:
        if (n < 2)
            return;
        if (m_inPath) {
            if (transform()) {
                // A polyline starts a figure of its own inside a path and leaves it open, so a
                // line step that follows continues it.
                m_path.moveTo(m_logicalToTarget.map(QPointF(p[0])));
                for (uint32_t i = 1; i < n; ++i)
                    m_path.lineTo(m_logicalToTarget.map(QPointF(p[i])));
                m_figureOpen = true;
            }
        } else if (prepare(false, true)) {
            m_painter.drawPolyline(p, int(n));
        }
        return;
    case PolyKind::PolylineTo: {
        if (n == 0)
            return;
        QPolygonF line;
        line.reserve(n + 1);
        line.append(m_state.position);
        for (uint32_t i = 0; i < n; ++i)
            line.append(p[i]);
        m_state.position = p[n - 1];
        if (m_inPath) {
            if (transform()) {
                ensureFigure();
                for (qsizetype i = 1; i < line.size(); ++i)
                    m_path.lineTo(m_logicalToTarget.map(line[i]));
            }
        } else if (prepare(false, true)) {
            m_painter.drawPolyline(line);
        }
        return;
    }
    case PolyKind::Bezier:
    case PolyKind::BezierTo: {
        const bool continues = step.kind == PolyKind::BezierTo;
        // A plain curve takes its start from the first point; the continuing kind starts at the
        // current position and uses every point for curves. At least one full group of three must
        // follow.
        const uint32_t first = continues ? 0 : 1;
        if (n < first + 3)
            return;
        QPainterPath path(continues ? m_state.position : QPointF(p[0]));
        uint32_t i = first;
        // Points that do not fill a group of three are ignored. A plain curve with 9 points uses 1
        // to 6 for two curves and stops with i at 7, leaving 7 and 8 unused.
        for (; i + 3 <= n; i += 3)
            path.cubicTo(p[i], p[i + 1], p[i + 2]);
        if (continues) {
            // i stands just past the last whole curve, so this is that curve's end point and not
            // necessarily the last point given.
            m_state.position = p[i - 1];
            if (m_inPath) {
                if (transform()) {
                    ensureFigure();
                    m_path.connectPath(m_logicalToTarget.map(path));
                    m_figureOpen = true;
                }
                return;
            }
        } else if (m_inPath) {
            if (transform()) {
                m_path.addPath(m_logicalToTarget.map(path));
                m_figureOpen = true;
            }
            return;
        }
        if (prepare(false, true))
            m_painter.drawPath(path);
        return;
    }
    }
}

void Player::operator()(const PolyPoly &step)
{
    const QPoint *p = m_data.points.data() + step.points.first;
    const uint32_t *counts = m_data.counts.data() + step.counts.first;
    // 64 bits wide, so adding 32-bit counts cannot wrap round and slip past the check against the
    // number of points.
    uint64_t used = 0;
    if (step.closed) {
        QPainterPath path;
        // All polygons go into one path, since the fill rule has to see them together for an inner
        // outline to become a hole.
        path.setFillRule(fillRule());
        for (uint32_t k = 0; k < step.counts.count; ++k) {
            const uint32_t n = counts[k];
            // Stops at the first count that asks for more points than are left, and keeps what
            // came before: with 10 points and counts of 4, 5 and 3, the first two polygons are
            // drawn.
            if (used + n > step.points.count)
                break;
            if (n >= 2) {
                QPolygonF polygon;
                polygon.reserve(n);
                for (uint32_t i = 0; i < n; ++i)
                    polygon.append(p[used + i]);
                path.addPolygon(polygon);
                path.closeSubpath();
            }
            // Advances even for a polygon too short to draw, as its points still take up room in
            // the list.
            used += n;
        }
        figure(path, true, true);
        return;
    }
    // The polylines of one step share pen and mapping, so the painter is set up once for all of
    // them.
    const bool drawing = !m_inPath && prepare(false, true);
    for (uint32_t k = 0; k < step.counts.count; ++k) {
        const uint32_t n = counts[k];
        if (used + n > step.points.count)
            break;
        if (n >= 2) {
            if (drawing) {
                m_painter.drawPolyline(p + used, int(n));
            } else if (m_inPath && transform()) {
                m_path.moveTo(m_logicalToTarget.map(QPointF(p[used])));
                for (uint32_t i = 1; i < n; ++i)
                    m_path.lineTo(m_logicalToTarget.map(QPointF(p[used + i])));
                m_figureOpen = true;
            }
        }
        used += n;
    }
}

void Player::operator()(const PolyDraw &step)
{
    constexpr uint32_t closeFigure = 0x01;
    constexpr uint32_t lineTo = 0x02;
    constexpr uint32_t bezierTo = 0x04;
    constexpr uint32_t moveTo = 0x06;
    const QPoint *p = m_data.points.data() + step.points.first;
    const uint32_t *types = m_data.counts.data() + step.types.first;
    // The shorter of the two lists sets the length, so every point read has a type.
    const uint32_t n = std::min(step.points.count, step.types.count);
    QPainterPath path(m_state.position);
    for (uint32_t i = 0; i < n; ++i) {
        // The close flag can accompany another type, such as 0x03 for a line that closes its
        // figure, so it is masked off first. The rest is compared as a whole value, since 0x06 for
        // a move contains the bits of both line and curve.
        const uint32_t kind = types[i] & ~closeFigure;
        if (kind == moveTo) {
            path.moveTo(p[i]);
        } else if (kind == lineTo) {
            path.lineTo(p[i]);
        } else if (kind == bezierTo && i + 2 < n) {
            // A curve takes three entries. Moving i to the third makes the position and the close
            // flag below come from the curve's end point.
            path.cubicTo(p[i], p[i + 1], p[i + 2]);
            i += 2;
        } else {
            // An unknown type, or a curve cut short by the end of the list, ends the step; the
            // part built so far is still drawn.
            break;
        }
        m_state.position = p[i];
        if (types[i] & closeFigure)
            path.closeSubpath();
    }
    figure(path, false, true);
}

void Player::operator()(const Shape &step)
{
    const QRectF r = step.box.toRectF();
    if (r.width() == 0 || r.height() == 0)
        return;
    // Inside a path the shape has to exist as an outline to be collected, so the painter's direct
    // calls serve only outside one.
    if (m_inPath) {
        QPainterPath path;
        if (step.kind == ShapeKind::Rectangle)
            path.addRect(r);
        else
            path.addEllipse(r);
        figure(path, true, true);
    } else if (prepare(true, true)) {
        if (step.kind == ShapeKind::Rectangle)
            m_painter.drawRect(r);
        else
            m_painter.drawEllipse(r);
    }
}

void Player::operator()(const RoundRect &step)
{
    const QRectF r = step.box.toRectF();
    if (r.width() == 0 || r.height() == 0)
        return;
    // The step gives the full width and height of the corner ellipse, so they are halved, and
    // limited to half the box. A corner width of 40 on a box 30 wide gives a radius of 15, not 20.
    const double rx = std::min(std::abs(double(step.corner.x())) / 2, r.width() / 2);
    const double ry = std::min(std::abs(double(step.corner.y())) / 2, r.height() / 2);
    QPainterPath path;
    path.addRoundedRect(r, rx, ry);
    figure(path, true, true);
}

void Player::operator()(const Arc &step)
{
    const QRectF box = step.box.toRectF();
    // Must come before the angles are worked out, as parametricAngle() divides by both sides of
    // the box.
    if (box.width() == 0 || box.height() == 0)
        return;
    const double start = parametricAngle(box, step.start);
    const double end = parametricAngle(box, step.end);
    // Counter-clockwise on the screen is the positive direction of Qt's
    // angles; equal angles make a whole ellipse.
    double sweep = std::fmod(end - start, 360.0);
    // The sweep is moved into the range that runs the wanted way. From 90 to 0 degrees the
    // difference is -90: clockwise it stays, counter-clockwise it becomes 270. A difference of
    // zero becomes -360 or 360.
    if (m_state.clockwise) {
        if (sweep >= 0)
            sweep -= 360;
    } else if (sweep <= 0) {
        sweep += 360;
    }
    QPainterPath path;
    switch (step.kind) {
    case ArcKind::Arc:
        // Without this move, arcTo would first draw a line from the path's initial point to the
        // start of the arc.
        path.arcMoveTo(box, start);
        path.arcTo(box, start, sweep);
        break;
    case ArcKind::ArcTo:
        path.moveTo(m_state.position);
        path.arcTo(box, start, sweep);
        // The end of the arc becomes the current position; the other kinds leave it alone.
        m_state.position = path.currentPosition();
        break;
    case ArcKind::Chord:
        path.arcMoveTo(box, start);
        path.arcTo(box, start, sweep);
        path.closeSubpath();
        break;
    case ArcKind::Pie:
        // Starting at the centre makes arcTo add the first radius, and closing the figure adds the
        // second.
        path.moveTo(box.center());
        path.arcTo(box, start, sweep);
        path.closeSubpath();
        break;
    }
    // Chords and pies enclose an area and are filled; open arcs are just stroked.
    const bool closed = step.kind == ArcKind::Chord || step.kind == ArcKind::Pie;
    if (step.kind == ArcKind::ArcTo && m_inPath) {
        if (transform()) {
            ensureFigure();
            m_path.connectPath(m_logicalToTarget.map(path));
        }
        return;
    }
    figure(path, closed, true);
}

void Player::operator()(const AngleArc &step)
{
    const double r = step.radius;
    const QRectF box(step.centre.x() - r, step.centre.y() - r, 2 * r, 2 * r);
    QPainterPath path(m_state.position);
    // arcTo first joins the current position to the start of the arc with a line. The sweep's sign
    // gives the direction, positive being counter-clockwise, and its size is limited to one full
    // turn.
    path.arcTo(box, step.start, std::clamp(double(step.sweep), -360.0, 360.0));
    m_state.position = path.currentPosition();
    if (m_inPath) {
        if (transform()) {
            ensureFigure();
            m_path.connectPath(m_logicalToTarget.map(path));
        }
        return;
    }
    if (prepare(false, true))
        m_painter.drawPath(path);
}

void Player::operator()(const SetPixel &step)
{
    // Neither an open path nor the mix mode is consulted: the pixel is painted at once, in its own
    // colour.
    const QTransform *t = transform();
    if (!t)
        return;
    if (m_data.enhanced) {
        // One pixel of the reference device, wherever the mapping puts it.
        const QPointF device = m_logicalToDevice.map(QPointF(step.point));
        // Rounding down finds the pixel that contains the point, for negative coordinates too: 3.7
        // gives the pixel from 3 to 4, and -0.5 the one from -1 to 0.
        const QRectF pixel(std::floor(device.x()), std::floor(device.y()), 1, 1);
        // The point is in device pixels by now, so only the second half of the mapping is still to
        // be applied.
        m_painter.setTransform(m_deviceToTarget * m_painterTransform);
        m_painter.fillRect(pixel, QColor(step.colour));
    } else {
        m_painter.setTransform(*t * m_painterTransform);
        m_painter.fillRect(QRectF(step.point, QSizeF(1, 1)), QColor(step.colour));
    }
}

void Player::operator()(const Blit &step)
{
    const QTransform *t = transform();
    if (!t)
        return;
    const double x = step.dest[0];
    const double y = step.dest[1];
    const double w = step.dest[2];
    const double h = step.dest[3];
    if (w == 0 || h == 0)
        return;
    // An index of -1, or one outside the list, means there is no bitmap to draw. The operation
    // then decides between black, white and the current brush; anything else leaves the picture as
    // it is.
    if (step.image < 0 || std::size_t(step.image) >= m_data.images.size()) {
        QBrush fill;
        if (step.rop == mode::ropBlackness)
            fill = QColor(0, 0, 0);
        else if (step.rop == mode::ropWhiteness)
            fill = QColor(255, 255, 255);
        else if (ropUsesPattern(step.rop))
            fill = qtBrush(m_state.brush, true);
        else
            return;
        m_painter.setTransform(*t * m_painterTransform);
        // prepare() is not used on this route, so the background needed by a hatched brush is set
        // here.
        m_painter.setBackgroundMode(m_state.opaque ? Qt::OpaqueMode : Qt::TransparentMode);
        m_painter.setBackground(QColor(m_state.background));
        m_painter.fillRect(QRectF(x, y, w, h).normalized(), fill);
        return;
    }
    const QImage &image = m_data.images[std::size_t(step.image)];
    const QRectF source(step.source[0], step.source[1], step.source[2], step.source[3]);
    // Written as a negation so that a NaN is refused too. The divisions below rely on sizes above
    // zero.
    if (!(source.width() > 0 && source.height() > 0))
        return;
    // The source rectangle lands on the destination; negative sizes mirror.
    const double kx = w / source.width();
    const double ky = h / source.height();
    // With a source starting at 10 and 20 wide, and a destination at 100 and 40 wide, the scale is
    // 2 and the offset 80, so 10 lands on 100 and 30 on 140. A width of -40 gives -2 and 120, and
    // 30 lands on 60: the image is mirrored.
    const QTransform place(kx, 0, 0, ky, x - source.left() * kx, y - source.top() * ky);
    const QTransform full = place * *t * m_painterTransform;
    // transform() has checked its own matrix, but the product with the placement and the painter's
    // transform can still overflow.
    if (!isFinite(full))
        return;
    m_painter.setTransform(full);
    m_painter.setOpacity(step.alpha / 255.0);
    // The source rectangle serves as the destination too, because the transform already does all
    // the scaling and mirroring.
    m_painter.drawImage(source, image, source);
    // Put back to full, since the other steps do not set the opacity and would otherwise inherit
    // this one.
    m_painter.setOpacity(1);
}

void Player::operator()(const GradientFill &step)
{
    constexpr uint32_t vertical = 1;
    constexpr uint32_t triangles = 2;
    // Called for the mapping and to switch the pen off; the brush it sets is replaced below.
    if (!prepare(true, false))
        return;
    const GradientVertex *v = m_data.vertices.data() + step.vertices.first;
    const uint32_t *index = m_data.counts.data() + step.indices.first;
    if (step.mode == triangles) {
        // Each triangle in the mean of its corners' colours.
        for (uint32_t i = 0; i + 3 <= step.indices.count; i += 3) {
            // Indices count from the first vertex of this step, not of the file. Ones left over
            // after the last group of three are ignored.
            const std::array corners{v[index[i]], v[index[i + 1]], v[index[i + 2]]};
            QPolygonF triangle;
            int r = 0, g = 0, b = 0;
            for (const GradientVertex &c : corners) {
                triangle.append(c.point);
                r += qRed(c.colour);
                g += qGreen(c.colour);
                b += qBlue(c.colour);
            }
            m_painter.setPen(Qt::NoPen);
            m_painter.setBrush(QColor(r / 3, g / 3, b / 3));
            m_painter.drawPolygon(triangle);
        }
        return;
    }
    for (uint32_t i = 0; i + 2 <= step.indices.count; i += 2) {
        const GradientVertex &a = v[index[i]];
        const GradientVertex &b = v[index[i + 1]];
        // The two vertices may be any pair of opposite corners, so the rectangle is normalised.
        // The gradient still runs from the first to the second, which keeps each colour at its own
        // corner.
        const QRectF rect = QRectF(QPointF(a.point), QPointF(b.point)).normalized();
        // Any mode other than vertical or triangles runs from side to side.
        const bool down = step.mode == vertical;
        QLinearGradient gradient(down ? QPointF(0, a.point.y()) : QPointF(a.point.x(), 0),
                                 down ? QPointF(0, b.point.y()) : QPointF(b.point.x(), 0));
        gradient.setColorAt(0, QColor(a.colour));
        gradient.setColorAt(1, QColor(b.colour));
        m_painter.fillRect(rect, gradient);
    }
}

// Discards the collected outline as well as the bracket, so it suits beginning, aborting and
// having painted a path, but not the plain end of one.
void Player::endPath()
{
    m_inPath = false;
    m_figureOpen = false;
    m_path = QPainterPath();
}

void Player::operator()(const Path &step)
{
    switch (step.step) {
    case PathStep::Begin:
        endPath();
        m_inPath = true;
        return;
    case PathStep::End:
        // The outline is kept, because filling, stroking and widening usually come after the end
        // of the path.
        m_inPath = false;
        return;
    case PathStep::CloseFigure:
        if (m_inPath) {
            m_path.closeSubpath();
            // The next line then has to start a new figure instead of running on from the closed
            // one.
            m_figureOpen = false;
        }
        return;
    case PathStep::Abort:
        endPath();
        return;
    case PathStep::Widen:
        if (m_state.pen.style != PenStyle::Null && transform()) {
            // The path is in target coordinates, so the pen's width must be in pixels, hence
            // false. The condition's call to transform() has brought the scale behind that width
            // up to date.
            QPainterPathStroker stroker(qtPen(false));
            m_path = stroker.createStroke(m_path);
        }
        return;
    case PathStep::Fill:
    case PathStep::Stroke:
    case PathStep::StrokeAndFill: {
        m_inPath = false;
        const bool fill = step.step != PathStep::Stroke;
        const bool stroke = step.step != PathStep::Fill;
        // If nothing can be drawn, the path is still discarded below, so it cannot turn up in a
        // later step.
        if (transform() && m_state.rop2 != mode::rop2Nop) {
            m_path.setFillRule(fillRule());
            // The points were mapped as they were collected, so only the painter's own transform
            // is left to apply; using the logical mapping again would apply it twice. Pen and
            // brush are asked for in pixels for the same reason.
            m_painter.setTransform(m_painterTransform);
            m_painter.setPen(stroke ? qtPen(false) : QPen(Qt::NoPen));
            m_painter.setBrush(fill ? qtBrush(m_state.brush, false) : QBrush(Qt::NoBrush));
            m_painter.setBackgroundMode(m_state.opaque ? Qt::OpaqueMode : Qt::TransparentMode);
            m_painter.setBackground(QColor(m_state.background));
            m_painter.drawPath(m_path);
        }
        endPath();
        return;
    }
    }
}

// EMF+ figures are in reference-device pixels already.
void Player::operator()(const PlusFill &step)
{
    // These figures bypass transform(), so they are drawn even while the logical mapping is
    // unusable, and the device mapping needs its own check here.
    if (!isFinite(m_deviceToTarget) || m_deviceToTarget.determinant() == 0)
        return;
    m_painter.setTransform(m_deviceToTarget * m_painterTransform);
    m_painter.setPen(Qt::NoPen);
    // fromRgba keeps the colour's alpha, which the plain QColor constructor would replace by full
    // opacity.
    m_painter.setBrush(QColor::fromRgba(step.colour));
    m_painter.drawPath(m_data.plusPaths[step.path]);
}

void Player::operator()(const PlusStroke &step)
{
    if (!isFinite(m_deviceToTarget) || m_deviceToTarget.determinant() == 0)
        return;
    QPen pen(QColor::fromRgba(step.colour));
    // A width of 2 at a scale of 0.25 comes to half a pixel and is raised to a cosmetic pen of one
    // pixel. Wider pens keep their width in device units, as the transform scales them.
    const double pixels = step.width * std::sqrt(std::abs(m_deviceToTarget.determinant()));
    if (pixels < 1) {
        pen.setWidthF(1);
        pen.setCosmetic(true);
    } else {
        pen.setWidthF(step.width);
    }
    m_painter.setTransform(m_deviceToTarget * m_painterTransform);
    m_painter.setPen(pen);
    // A brush left by an earlier step would otherwise fill the stroked figure.
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawPath(m_data.plusPaths[step.path]);
}

void play(const Metafile::Data &data, QPainter &painter, const QRectF &target)
{
    // A target that is empty, not finite or extremely far out draws nothing, and an inactive
    // painter is left untouched. The comparisons with zero also protect the scales, which are
    // derived from the target's size.
    const bool usable = std::isfinite(target.x()) && std::isfinite(target.y()) && std::isfinite(target.width())
        && std::isfinite(target.height()) && target.width() > 0 && target.height() > 0
        && std::abs(target.x()) + target.width() < 1e7 && std::abs(target.y()) + target.height() < 1e7;
    if (!usable || !painter.isActive())
        return;
    // Each call gets a new Player, so no state, slot or unfinished path carries over from one
    // playing to the next.
    Player(data, painter, target).run();
}

} // namespace picture::gdi

