/*
 * Replays the steps of a decoded metafile, in order, onto a QPainter inside a target rectangle.
 * play() checks the target and hands over to a Player, whose run() visits the steps one by one.
 * State steps change a copy of GDI's device context, and drawing steps ask transform() for the
 * current mapping, which is recomputed after a change to its inputs. Figures are painted at once
 * or, inside a path bracket, collected in target coordinates until a closing step uses them.
 * Clipping is kept as a region in target coordinates and put on the painter by applyClip(), which
 * depends on the inner save that run() makes.
 */
#include "metafile_player.h"

#include "design_face.h"
#include "metafile_parse.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QStringDecoder>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace picture::gdi {

namespace {

// Real pictures nest a handful of saved states; a hostile one could nest
// millions. Saves beyond this are only counted, and their restores undo nothing.
constexpr std::size_t maxSavedStates = 1024;
// One logical unit blown up beyond this many pixels (or shrunk to nothing)
// is a broken mapping, not a drawing: such steps are skipped.
constexpr double maxScale = 1e6;
constexpr double minScale = 1e-9;
// Text smaller than this draws nothing legible, larger is no text at all.
constexpr double minTextPixels = 0.5;
constexpr double maxTextPixels = 16384;

// Looks at the six affine entries and ignores the projective column. An infinite or NaN entry
// typically comes from a division by a zero extent or from an overflowing product of matrices.
bool finite(const QTransform &t)
{
    return std::isfinite(t.m11()) && std::isfinite(t.m12()) && std::isfinite(t.m21()) && std::isfinite(t.m22())
        && std::isfinite(t.dx()) && std::isfinite(t.dy());
}

// The result is opaque, since qRgb() sets full alpha. For example (255, 128, 0) becomes (0, 127,
// 255).
QRgb inverted(QRgb c)
{
    return qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c));
}

Qt::BrushStyle hatchStyle(uint8_t hatch)
{
    // The array index is GDI's hatch number, so the order of the entries must not change. A number
    // of 6 or more falls back to a solid fill.
    constexpr std::array styles{Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    return hatch < styles.size() ? styles[hatch] : Qt::SolidPattern;
}

// The numbers are GDI's stock object indices. SelectStock also sends the DC brush, 18, here; like
// 0 it ends in the default case and comes out white.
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

// GDI's arcs are given by a bounding box and two points whose rays from the
// centre cut the ellipse. Qt's arcs take parametric angles of the same
// ellipse, which are the angles of the points after scaling it to a circle.
double parametricAngle(const QRectF &box, const QPointF &p)
{
    // The y part is negated because screen y grows downwards while Qt's angles grow
    // counter-clockwise. In a box of 200 by 100 at the origin the point (200, 0) gives atan2(0.5,
    // 0.5), which is 45 degrees, although its true ray rises by only about 27. Callers must rule
    // out a zero width or height first, as Arc does.
    const QPointF c = box.center();
    return std::atan2(-(p.y() - c.y()) / box.height(), (p.x() - c.x()) / box.width()) * 180 / std::numbers::pi;
}

// Everything SaveDC keeps and RestoreDC brings back.
struct DcState
{
    // With these defaults one logical unit is one pixel. For a file that is not enhanced the
    // Player's constructor replaces the window origin and extent.
    uint32_t mapMode{mode::mapText};
    QPointF windowOrg{0, 0};
    QPointF windowExt{1, 1};
    QPointF viewportOrg{0, 0};
    QPointF viewportExt{1, 1};
    // Applied to logical coordinates before the window and viewport mapping. It is read for
    // enhanced files only.
    QTransform world{};

    Pen pen{};
    Brush brush{};
    Font font{};
    // White background, black text, opaque gaps, alternate filling and the copy mix are what a
    // fresh GDI device context starts with.
    QRgb background{qRgb(255, 255, 255)};
    QRgb textColour{qRgb(0, 0, 0)};
    bool opaque{true};
    bool winding{false};
    uint32_t rop2{mode::rop2CopyPen};
    uint32_t textAlign{0};
    bool clockwise{false};
    // Held in logical coordinates and mapped when it is used, so a later change of mapping moves
    // the point on the target.
    QPointF position{};

    // While this is false, clip is not consulted and the whole target can be drawn on. True with
    // an empty clip is a different state: nothing shows at all.
    bool clipped{false};
    QRegion clip{}; // in target coordinates, within the target
};

// Serves one playback. It keeps references to the data and the painter, so both must outlive it.
// std::visit picks the call operator that matches a step's type, so a new step type needs an
// overload here.
class Player
{
public:
    Player(const Metafile::Data &data, QPainter &painter, const QRectF &target);

    // Meant to be called once per Player: the device context, the object table and the saved
    // states are not reset at the start.
    void run();

    void operator()(const SetOrigin &step);
    void operator()(const SetExtent &step);
    void operator()(const OffsetOrigin &step);
    void operator()(const ScaleExtent &step);
    void operator()(const SetMapMode &step);
    void operator()(const SaveDc &step);
    void operator()(const RestoreDc &step);
    void operator()(const ModifyWorld &step);
    void operator()(const CreateObject &step);
    void operator()(const SelectObject &step);
    void operator()(const SelectStock &step);
    void operator()(const DeleteObject &step);
    void operator()(const Set &step);
    void operator()(const MoveTo &step);
    void operator()(const LineTo &step);
    void operator()(const Poly &step);
    void operator()(const PolyPoly &step);
    void operator()(const PolyDraw &step);
    void operator()(const Shape &step);
    void operator()(const RoundRect &step);
    void operator()(const Arc &step);
    void operator()(const AngleArc &step);
    void operator()(const SetPixel &step);
    void operator()(const Text &step);
    void operator()(const ClipRect &step);
    void operator()(const OffsetClip &step);
    void operator()(const SelectClipRegion &step);
    void operator()(const PaintRegion &step);
    void operator()(const Blit &step);
    void operator()(const GradientFill &step);
    void operator()(const Path &step);
    void operator()(const SelectClipPath &step);
    void operator()(const PlusFill &step);
    void operator()(const PlusStroke &step);

private:
    const QTransform *transform();
    bool fixedMapping() const;
    bool prepare(bool fill, bool stroke);
    QPen qtPen(bool logicalUnits) const;
    QBrush qtBrush(const Brush &brush, bool logicalUnits) const;
    const QImage &monochromePattern(int32_t image) const;
    QRgb ropColour(QRgb colour) const;
    // Read from the current state at the moment of drawing. A path therefore takes the rule in
    // force when it is filled, not the one in force when it was built.
    Qt::FillRule fillRule() const { return m_dc.winding ? Qt::WindingFill : Qt::OddEvenFill; }

    // A figure in logical coordinates: drawn, or added to the open path.
    void figure(const QPainterPath &path, bool fill, bool stroke);
    void lineFrom(const QPointF &from, const QPointF &to);
    void ensureFigure();

    const Object *slotObject(uint32_t slot) const;
    const Region *region(const RegionRef &ref) const;
    QRegion regionOf(const QRectF &rect, const QTransform &t) const;
    QRegion regionOf(const Region &region, const QTransform &t) const;
    QRegion regionOf(const QPainterPath &path) const;
    void combineClip(uint32_t how, const QRegion &region);
    void applyClip();
    void endPath();

    // The face a font's text is drawn in on this machine.
    struct DrawnFace
    {
        QString family{};
        bool own{false};     // the metafile's own face, installed here
        double cellToEm{1};  // character height per cell height, as Qt sizes fonts
    };
    const DrawnFace &drawnFace(const QString &face);
    QString decodedText(const Text &step, bool ownFace);

    // Object pointers handed out by slotObject() and region() point into this data, which stays
    // unchanged during playback.
    const Metafile::Data &m_data;
    QPainter &m_painter;
    QRectF m_target{};
    // The caller's transform at construction. QPainter::setTransform() replaces what was set
    // before, so drawing code multiplies this in last or the picture would lose its place on the
    // caller's page.
    QTransform m_base{};
    // The target grown outwards to whole pixels. Stored clip regions are cut to it, which also
    // bounds the integers they are made of.
    QRect m_universe{};
    QTransform m_playback{}; // reference device to target (enhanced files)
    bool m_fonts{false};

    DcState m_dc{};
    std::vector<DcState> m_saved{};
    // Saves that were counted but not stored. They lie on top of the stored ones, so restores use
    // them up first.
    std::size_t m_unsavedDepth{0};
    // Maps a slot number of the file to an index into m_data.objects, with -1 for an empty slot.
    std::vector<int32_t> m_table{};

    // Must be set by whatever changes the mapping mode, an origin, an extent or the world
    // transform; otherwise transform() keeps returning the old mapping.
    bool m_dirty{true};
    bool m_valid{false};
    // Equal to m_map for files that are not enhanced. SetPixel needs it separately to find the
    // pixel of the reference device.
    QTransform m_toDevice{}; // logical to reference device
    QTransform m_map{};      // logical to target
    // The square root of the mapping's area factor, so unequal axes are averaged geometrically:
    // scales of 2 and 8 give 4. Pen widths and font sizes use it because each of them has just one
    // size.
    double m_scale{1};       // linear size of one logical unit in the target

    // True between the start and the end of a path bracket. Ending the bracket clears it but
    // leaves m_path filled for the step that fills, strokes, widens or clips with it.
    bool m_inPath{false};
    // Tells whether m_path has an open subpath that further lines may extend. When it is false,
    // ensureFigure() starts a new one.
    bool m_figureOpen{false};
    QPainterPath m_path{}; // in target coordinates, as GDI keeps paths in device units

    // Keyed by the name the file asks for, which differs from the family drawn when a substitute
    // is used.
    QHash<QString, DrawnFace> m_faces{};
    // Keyed by the font's character set number, so that a converter is looked up by name once for
    // the whole playback.
    std::unordered_map<uint8_t, QStringDecoder> m_decoders{};

    // The last two-colour pattern in the colours it was drawn in.
    struct Colourised
    {
        // No valid image index is -1, so the first request cannot be mistaken for a cached one.
        int32_t image{-1};
        QRgb foreground{0};
        QRgb background{0};
        QImage pattern{};
    };
    // Mutable because it is a pure cache, filled from the const functions that build brushes.
    mutable Colourised m_colourised;
};

Player::Player(const Metafile::Data &data, QPainter &painter, const QRectF &target)
    : m_data{data}, m_painter{painter}, m_target{target}, m_base{painter.worldTransform()},
      m_universe{target.toAlignedRect()}, m_table(data.slotCount, -1)
{
    // Without a QGuiApplication there is no font database, and measuring or drawing text would
    // fail. The cast also gives null when no application object exists at all; text is then
    // skipped and the rest still draws.
    m_fonts = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    if (m_data.enhanced) {
        const QRectF f = m_data.frame;
        if (f.width() > 0 && f.height() > 0) {
            // Scales the frame to the target and moves its corner onto the target's. A frame 2000
            // wide starting at 100, shown 500 wide at 10, gives kx = 0.25 and an x shift of 10 -
            // 25 = -15, so 100 lands on 10.
            const double kx = target.width() / f.width();
            const double ky = target.height() / f.height();
            m_playback = QTransform(kx, 0, 0, ky, target.left() - f.left() * kx, target.top() - f.top() * ky);
        } else {
            // An empty frame cannot be scaled. The zero matrix has a zero determinant, which makes
            // transform() return null and the EMF+ steps return early, so nothing is drawn.
            m_playback = QTransform(0, 0, 0, 0, 0, 0);
        }
    } else {
        // The bounding box is the window until the file sets one, and the
        // viewport is always the target, however the file was recorded.
        m_dc.windowOrg = m_data.boundingBox.topLeft();
        // An empty box leaves an extent of zero here. The mapping is then degenerate and drawing
        // is skipped until a step sets a usable extent.
        m_dc.windowExt = QPointF(m_data.boundingBox.width(), m_data.boundingBox.height());
    }
}

void Player::run()
{
    m_painter.save();
    // Has to come before a step changes the transform, because the rectangle is read in the
    // caller's coordinates. Intersecting keeps a clip the caller may have set.
    m_painter.setClipRect(m_target, Qt::IntersectClip);
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
    // The state every clipping change returns to before applying its region.
    m_painter.save();
    for (const Op &op : m_data.ops)
        std::visit(*this, op);
    // Two restores for the two saves above. applyClip() swaps the inner save for a new one, so the
    // count still balances however many clipping changes were played, and the caller gets the
    // painter back as it was.
    m_painter.restore();
    m_painter.restore();
}

// False for files that are not enhanced in every mapping mode: their window extents count whatever
// the mode, since transform() does not look at it for them.
bool Player::fixedMapping() const
{
    return m_data.enhanced && m_dc.mapMode != mode::mapIsotropic && m_dc.mapMode != mode::mapAnisotropic;
}

// The mapping from logical coordinates to the target, or null while it is
// degenerate (an extent of zero, an overflowing scale): nothing is drawn then.
const QTransform *Player::transform()
{
    // The mapping is rebuilt on demand, so a run of origin, extent and mode steps costs one
    // computation, and half-finished combinations between them do no harm.
    if (m_dirty) {
        m_dirty = false;
        if (!m_data.enhanced) {
            // The window is stretched over the whole target: 1000 units on 250 pixels give 0.25. A
            // negative extent gives a negative scale and so flips the axis. An extent of zero
            // gives an infinity, which the test at the end turns into null.
            const double kx = m_target.width() / m_dc.windowExt.x();
            const double ky = m_target.height() / m_dc.windowExt.y();
            m_toDevice = QTransform(kx, 0, 0, ky, m_target.left() - m_dc.windowOrg.x() * kx,
                                    m_target.top() - m_dc.windowOrg.y() * ky);
            m_map = m_toDevice;
        } else {
            double sx = 1;
            double sy = 1;
            const QPointF mm = m_data.pixelsPerMm;
            // The metric, English and twips modes fix the physical size of a unit and let y grow
            // upwards, hence the negative sy. At 4 pixels per millimetre a unit of 0.1 mm is 0.4
            // pixels, so 100 units are 40.
            switch (m_dc.mapMode) {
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
            // A twip is 1/1440 of an inch, and an inch is 25.4 mm.
            case mode::mapTwips:
                sx = 25.4 / 1440 * mm.x();
                sy = -25.4 / 1440 * mm.y();
                break;
            case mode::mapIsotropic:
            case mode::mapAnisotropic:
                sx = m_dc.viewportExt.x() / m_dc.windowExt.x();
                sy = m_dc.viewportExt.y() / m_dc.windowExt.y();
                // Both axes take the smaller magnitude so that shapes keep their proportions, but
                // each keeps its own sign. Scales of 2 and -0.5 become 0.5 and -0.5.
                if (m_dc.mapMode == mode::mapIsotropic) {
                    const double k = std::min(std::abs(sx), std::abs(sy));
                    sx = std::copysign(k, sx);
                    sy = std::copysign(k, sy);
                }
                break;
            default:
                break;
            }
            // Puts the window origin onto the viewport origin: x becomes viewportOrg.x + (x -
            // windowOrg.x) * sx. With a window origin of 100, a viewport origin of 10 and a scale
            // of 2, the point 105 lands on 20.
            const QTransform page(sx, 0, 0, sy, m_dc.viewportOrg.x() - m_dc.windowOrg.x() * sx,
                                  m_dc.viewportOrg.y() - m_dc.windowOrg.y() * sy);
            // QTransform applies the left factor first, so the order is world, page, then
            // playback. Swapping factors would scale the translations wrongly.
            m_toDevice = m_dc.world * page;
            m_map = m_toDevice * m_playback;
        }
        const double det = m_map.determinant();
        m_scale = std::sqrt(std::abs(det));
        // A NaN fails the comparisons and so counts as degenerate too. m_map holds the unusable
        // values in that case, which is why code reading it directly must first have had a
        // non-null result from here.
        m_valid = finite(m_map) && std::isfinite(det) && m_scale > minScale && m_scale < maxScale;
    }
    // The pointer is to the member itself, so its contents change when the mapping is next
    // rebuilt.
    return m_valid ? &m_map : nullptr;
}

// Applied to pens and to solid and hatched brushes. Pattern brushes, text and images do not pass
// through it. The mix that draws nothing is dealt with before drawing, not here.
QRgb Player::ropColour(QRgb colour) const
{
    switch (m_dc.rop2) {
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

// logicalUnits says which coordinates the painter will be in: true when the mapping is set on it,
// as prepare() does, and false when the outline is already in target coordinates, as a finished
// path is. It relies on m_scale being up to date, so transform() comes first.
QPen Player::qtPen(bool logicalUnits) const
{
    const Pen &p = m_dc.pen;
    if (p.style == PenStyle::Null)
        return Qt::NoPen;
    QPen pen(QColor(ropColour(p.colour)));
    const double pixels = p.width * m_scale;
    // GDI never draws a line thinner than one pixel.
    if (pixels < 1) {
        // A cosmetic pen ignores the painter's transform. A width of 1 at a scale of 0.25 would be
        // a quarter of a pixel and is drawn one pixel wide instead.
        pen.setWidthF(1);
        pen.setCosmetic(true);
    } else {
        // A width of 10 at a scale of 0.25 stays 10 when the painter scales it, and becomes 2.5
        // when the painter does not.
        pen.setWidthF(logicalUnits ? p.width : pixels);
    }
    pen.setCapStyle(p.cap);
    pen.setJoinStyle(p.join);
    // Follows GDI's rule for simple pens, whose dash styles apply up to a width of one and turn
    // solid above it. The width compared is the logical one, not the pixels. Pens not marked plain
    // keep their dashes at any width.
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
    // The remaining styles stay solid, which is what a QPen built from a colour starts as.
    default:
        break;
    }
    return pen;
}

// logicalUnits has the same meaning as in qtPen(). When it is true, m_map must be valid and
// current, because its inverse is used to cancel the scaling of the pattern.
QBrush Player::qtBrush(const Brush &b, bool logicalUnits) const
{
    QBrush brush;
    switch (b.style) {
    case BrushStyle::Null:
        return Qt::NoBrush;
    // Returned early because a plain colour has no pattern whose size must be preserved.
    case BrushStyle::Solid:
        return QBrush(QColor(ropColour(b.colour)));
    case BrushStyle::Hatched:
        brush = QBrush(QColor(ropColour(b.colour)), hatchStyle(b.hatch));
        break;
    case BrushStyle::Pattern:
        // A missing image leaves the figure unfilled; its outline can still be drawn.
        if (b.image < 0 || std::size_t(b.image) >= m_data.images.size())
            return Qt::NoBrush;
        // Two-colour patterns take their colours from the current text and background colours, so
        // they are rebuilt when those change. Other images are used as they are.
        brush = QBrush(b.monochrome ? monochromePattern(b.image) : m_data.images[std::size_t(b.image)]);
        break;
    }
    // Hatches and patterns keep their size in pixels whatever the mapping.
    if (logicalUnits)
        brush.setTransform(m_map.inverted());
    return brush;
}

// Dark pixels take the text colour and light ones the background colour, as GDI does with
// two-colour bitmaps; a grey of 100 counts as dark, the border being 128. The index must be in
// range, which qtBrush() checks, and the image must have 32-bit pixels, because its lines are
// written as QRgb. The reference is good until the next call that asks for another image or other
// colours.
const QImage &Player::monochromePattern(int32_t image) const
{
    Colourised &c = m_colourised;
    if (c.image != image || c.foreground != m_dc.textColour || c.background != m_dc.background) {
        // The copy is deep, so recolouring leaves the picture's own image intact for the next pair
        // of colours.
        c = {image, m_dc.textColour, m_dc.background, m_data.images[std::size_t(image)].copy()};
        for (int y = 0; y < c.pattern.height(); ++y) {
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
    if (!t || m_dc.rop2 == mode::rop2Nop)
        return false;
    // Everything the painter needs is set again for each figure, since other steps and applyClip()
    // leave it in a different state.
    m_painter.setTransform(*t * m_base);
    m_painter.setPen(stroke ? qtPen(true) : QPen(Qt::NoPen));
    m_painter.setBrush(fill ? qtBrush(m_dc.brush, true) : QBrush(Qt::NoBrush));
    // In opaque mode Qt fills the gaps of dashed lines with the background colour; in transparent
    // mode they stay open.
    m_painter.setBackgroundMode(m_dc.opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    m_painter.setBackground(QColor(m_dc.background));
    return true;
}

void Player::figure(const QPainterPath &path, bool fill, bool stroke)
{
    if (m_inPath) {
        // The path is mapped now, with the mapping in force at this step. Later changes of origin
        // or scale do not move what is already in the path. Whether it is filled or stroked is
        // decided by the step that uses the path, so the two flags play no part here.
        if (const QTransform *t = transform())
            m_path.addPath(t->map(path));
        // The figure just added stands alone, so a following line must start a subpath of its own
        // and not run on from it.
        m_figureOpen = false;
        return;
    }
    if (prepare(fill, stroke))
        m_painter.drawPath(path);
}

// Reads m_map directly, so a caller must have had a non-null transform() just before.
void Player::ensureFigure()
{
    if (!m_figureOpen) {
        m_path.moveTo(m_map.map(m_dc.position));
        m_figureOpen = true;
    }
}

void Player::lineFrom(const QPointF &from, const QPointF &to)
{
    if (m_inPath) {
        if (transform()) {
            ensureFigure();
            m_path.lineTo(m_map.map(to));
        }
        return;
    }
    if (prepare(false, true))
        m_painter.drawLine(from, to);
}

// For files that are not enhanced, a viewport origin is stored but has no effect, since their
// viewport is the target.
void Player::operator()(const SetOrigin &step)
{
    (step.axis == Axis::Window ? m_dc.windowOrg : m_dc.viewportOrg) = QPointF(step.point);
    m_dirty = true;
}

// GDI ignores extents outside the two scalable mapping modes, and refuses
// extents of zero.
void Player::operator()(const SetExtent &step)
{
    // The window extent is a divisor in transform(), so a zero must not get in. Negative extents
    // are let through, as they mirror an axis.
    if (fixedMapping() || step.extent.x() == 0 || step.extent.y() == 0)
        return;
    (step.axis == Axis::Window ? m_dc.windowExt : m_dc.viewportExt) = QPointF(step.extent);
    m_dirty = true;
}

void Player::operator()(const OffsetOrigin &step)
{
    (step.axis == Axis::Window ? m_dc.windowOrg : m_dc.viewportOrg) += QPointF(step.offset);
    m_dirty = true;
}

void Player::operator()(const ScaleExtent &step)
{
    // A zero numerator is refused like a zero denominator, because it would leave an extent of
    // zero.
    if (fixedMapping() || step.xDenom == 0 || step.yDenom == 0 || step.xNum == 0 || step.yNum == 0)
        return;
    QPointF &extent = step.axis == Axis::Window ? m_dc.windowExt : m_dc.viewportExt;
    // The product is taken in floating point before the division, so nothing is truncated and
    // integers cannot overflow: an extent of 5 scaled by 3/2 becomes 7.5.
    extent = QPointF(extent.x() * step.xNum / step.xDenom, extent.y() * step.yNum / step.yDenom);
    m_dirty = true;
}

void Player::operator()(const SetMapMode &step)
{
    // Modes outside the known range leave the current one in force. Extents and origins are not
    // touched by a change of mode.
    if (step.mode >= mode::mapText && step.mode <= mode::mapAnisotropic) {
        m_dc.mapMode = step.mode;
        m_dirty = true;
    }
}

void Player::operator()(const SaveDc &)
{
    // Once a save is only counted, later ones are counted too until the counter is back at zero.
    // This keeps the counted saves above the stored ones.
    if (m_saved.size() < maxSavedStates && m_unsavedDepth == 0)
        m_saved.push_back(m_dc);
    else
        ++m_unsavedDepth;
}

void Player::operator()(const RestoreDc &step)
{
    // Levels are numbered over stored and counted saves together, so the numbers in the file stay
    // right even after the limit was reached.
    const std::size_t depth = m_saved.size() + m_unsavedDepth;
    std::size_t levels = 0;
    // A negative value counts back from the latest save, -1 being the latest. A positive one names
    // a save by its number from the bottom: with five saves, 3 undoes 5 - 3 + 1 = 3 levels. The
    // negation is done in 64 bits because the smallest 32-bit integer has no positive counterpart.
    if (step.which < 0)
        levels = std::size_t(-int64_t(step.which));
    else if (step.which > 0 && std::size_t(step.which) <= depth)
        levels = depth - std::size_t(step.which) + 1;
    // Zero, or a level that does not exist, leaves the state and the stack as they are.
    if (levels == 0 || levels > depth)
        return;
    // With 1024 stored and 2 counted saves, a restore by three levels uses up both counted ones
    // and then takes one stored state.
    const std::size_t unsaved = std::min(levels, m_unsavedDepth);
    m_unsavedDepth -= unsaved;
    levels -= unsaved;
    if (levels == 0)
        return;
    const bool clipWas = m_dc.clipped;
    const QRegion clipBefore = m_dc.clip;
    // The oldest of the undone states is the one to return to, and it is removed with those above
    // it. With five stored and three levels, entry 2 is restored and two entries remain.
    m_dc = m_saved[m_saved.size() - levels];
    m_saved.resize(m_saved.size() - levels);
    m_dirty = true;
    // Putting a clip on the painter means a restore and a save there, so it is done just when the
    // region really differs.
    if (m_dc.clipped != clipWas || m_dc.clip != clipBefore)
        applyClip();
}

void Player::operator()(const ModifyWorld &step)
{
    const auto &m = step.m;
    // The six numbers are two rows of the linear part followed by the translation, the order
    // QTransform's constructor takes.
    const QTransform x(m[0], m[1], m[2], m[3], m[4], m[5]);
    switch (step.mode) {
    case mode::worldIdentity:
        m_dc.world = QTransform();
        break;
    // With QTransform's order of factors, a left multiplication applies the new matrix before the
    // existing world transform, and a right one applies it afterwards.
    case mode::worldLeftMultiply:
        m_dc.world = x * m_dc.world;
        break;
    case mode::worldRightMultiply:
        m_dc.world = m_dc.world * x;
        break;
    case mode::worldSet:
        m_dc.world = x;
        break;
    // An unknown mode leaves the matrix alone, so the mapping needs no rebuilding.
    default:
        return;
    }
    m_dirty = true;
}

// Gives null for a slot out of range as well as for an empty one, so callers handle both alike.
const Object *Player::slotObject(uint32_t slot) const
{
    if (slot >= m_table.size() || m_table[slot] < 0)
        return nullptr;
    // The index needs no check here because CreateObject stores valid ones only.
    return &m_data.objects[std::size_t(m_table[slot])];
}

// Creating costs nothing but a table entry, since the objects were read beforehand. A slot in use
// is simply overwritten.
void Player::operator()(const CreateObject &step)
{
    if (step.slot < m_table.size() && step.object < m_data.objects.size())
        m_table[step.slot] = int32_t(step.object);
}

// Pens, brushes and fonts are copied into the state. Deleting or refilling the slot later does not
// change what is selected, and a saved state brings its own copies back. Selecting a region has a
// different meaning: it replaces the clip, using the mapping of this moment.
void Player::operator()(const SelectObject &step)
{
    const Object *object = slotObject(step.slot);
    if (!object)
        return;
    if (const auto *pen = std::get_if<Pen>(object))
        m_dc.pen = *pen;
    else if (const auto *brush = std::get_if<Brush>(object))
        m_dc.brush = *brush;
    else if (const auto *font = std::get_if<Font>(object))
        m_dc.font = *font;
    else if (const auto *region = std::get_if<Region>(object); region && transform())
        combineClip(mode::regionCopy, regionOf(*region, m_map));
}

// The numbers are GDI's stock object indices. Those not matched below leave the selection
// unchanged.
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
        m_dc.brush = stockBrush(step.which);
    } else if (step.which == whitePen || step.which == blackPen || step.which == nullPen || step.which == dcPen) {
        // The default pen serves as both the black pen and the DC pen; the white and the null pen
        // change one field of it.
        m_dc.pen = Pen{};
        if (step.which == whitePen)
            m_dc.pen.colour = qRgb(255, 255, 255);
        if (step.which == nullPen)
            m_dc.pen.style = PenStyle::Null;
    } else if (step.which >= firstFont && step.which <= lastFont) {
        // The stock fonts are not told apart: each selects the default font.
        m_dc.font = Font{};
    }
}

// Empties the slot only. The object stays in the data, and a copy already selected remains in use.
void Player::operator()(const DeleteObject &step)
{
    if (step.slot < m_table.size())
        m_table[step.slot] = -1;
}

// Changes the stored state and leaves the painter alone; the values reach it when the next figure,
// text or path is drawn.
void Player::operator()(const Set &step)
{
    switch (step.what) {
    case Setting::BackgroundMode:
        // Every value but the transparent one counts as opaque.
        m_dc.opaque = step.value != mode::transparentBackground;
        break;
    case Setting::FillMode:
        m_dc.winding = step.value == mode::windingFill;
        break;
    case Setting::Rop2:
        // Stored unchecked. A mix without a case of its own in ropColour() draws as a copy.
        m_dc.rop2 = step.value;
        break;
    case Setting::TextAlign:
        m_dc.textAlign = step.value;
        break;
    case Setting::ArcClockwise:
        m_dc.clockwise = step.value != 0;
        break;
    case Setting::BackgroundColour:
        m_dc.background = step.value;
        break;
    case Setting::TextColour:
        m_dc.textColour = step.value;
        break;
    }
}

// Inside a path a move starts a new subpath at once, and a figure left open before it stays
// unclosed.
void Player::operator()(const MoveTo &step)
{
    m_dc.position = step.point;
    if (m_inPath && transform()) {
        m_path.moveTo(m_map.map(m_dc.position));
        m_figureOpen = true;
    }
}

void Player::operator()(const LineTo &step)
{
    const QPointF from = m_dc.position;
    m_dc.position = step.point;
    lineFrom(from, step.point);
}

void Player::operator()(const Poly &step)
{
    // The range must lie within m_data.points, and a count of zero is possible, so the cases test
    // n before they read a point.
    const QPoint *p = m_data.points.data() + step.points.first;
    const uint32_t n = step.points.count;
    switch (step.kind) {
    case PolyKind::Polygon:
        if (n < 2)
            return;
        if (m_inPath) {
            // The outline is closed explicitly for the path. Outside a bracket drawPolygon()
            // closes the polygon itself and takes the fill rule as an argument.
            QPolygonF polygon;
            polygon.reserve(n);
            for (uint32_t i = 0; i < n; ++i)
                polygon.append(p[i]);
            QPainterPath path;
            path.addPolygon(polygon);
            path.closeSubpath();
            figure(path, true, true);
        } else if (prepare(true, true)) {
            m_painter.drawPolygon(p, int(n), fillRule());
        }
        return;
    case PolyKind::Polyline:
        if (n < 2)
            return;
        if (m_inPath) {
            if (transform()) {
                // A polyline brings its own starting point and leaves the current position where
                // it was, unlike the forms that continue from it.
                m_path.moveTo(m_map.map(QPointF(p[0])));
                for (uint32_t i = 1; i < n; ++i)
                    m_path.lineTo(m_map.map(QPointF(p[i])));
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
        // Must be read before the position moves on to the last point below.
        line.append(m_dc.position);
        for (uint32_t i = 0; i < n; ++i)
            line.append(p[i]);
        m_dc.position = p[n - 1];
        if (m_inPath) {
            if (transform()) {
                ensureFigure();
                for (qsizetype i = 1; i < line.size(); ++i)
                    m_path.lineTo(m_map.map(line[i]));
            }
        } else if (prepare(false, true)) {
            m_painter.drawPolyline(line);
        }
        return;
    }
    case PolyKind::Bezier:
    case PolyKind::BezierTo: {
        const bool continues = step.kind == PolyKind::BezierTo;
        // A plain Bezier list begins with its starting point, so it needs four points for one
        // curve; the continuing form starts at the current position and needs three.
        const uint32_t first = continues ? 0 : 1;
        if (n < first + 3)
            return;
        QPainterPath path(continues ? m_dc.position : QPointF(p[0]));
        // Takes whole groups of three and ignores a remainder. Nine points of the plain form give
        // two curves from the first seven, and the last two are dropped.
        uint32_t i = first;
        for (; i + 3 <= n; i += 3)
            path.cubicTo(p[i], p[i + 1], p[i + 2]);
        if (continues) {
            // i now stands just past the last complete curve, so the new position is that curve's
            // end and not a leftover point. The path above had to take the old position first.
            m_dc.position = p[i - 1];
            if (m_inPath) {
                if (transform()) {
                    ensureFigure();
                    m_path.connectPath(m_map.map(path));
                    m_figureOpen = true;
                }
                return;
            }
        } else if (m_inPath) {
            if (transform()) {
                m_path.addPath(m_map.map(path));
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
    // Kept in 64 bits so that adding a huge count cannot wrap around and pass the range test.
    uint64_t used = 0;
    if (step.closed) {
        // All polygons go into one path because the fill rule works across them: under the
        // odd-even rule a polygon inside another cuts a hole.
        QPainterPath path;
        path.setFillRule(fillRule());
        for (uint32_t k = 0; k < step.counts.count; ++k) {
            const uint32_t n = counts[k];
            // A count that reaches past the points ends the list here, and the polygons gathered
            // so far are still drawn.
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
            // Points of a skipped polygon are used up as well. Counts of 4, 1 and 3 give polygons
            // from points 0 to 3 and 5 to 7, and point 4 is passed over.
            used += n;
        }
        figure(path, true, true);
        return;
    }
    // The painter is set up once for the whole list, because the state cannot change between its
    // polylines. Inside a path it is not needed.
    const bool drawing = !m_inPath && prepare(false, true);
    for (uint32_t k = 0; k < step.counts.count; ++k) {
        const uint32_t n = counts[k];
        if (used + n > step.points.count)
            break;
        if (n >= 2) {
            if (drawing) {
                m_painter.drawPolyline(p + used, int(n));
            } else if (m_inPath && transform()) {
                m_path.moveTo(m_map.map(QPointF(p[used])));
                for (uint32_t i = 1; i < n; ++i)
                    m_path.lineTo(m_map.map(QPointF(p[used + i])));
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
    // Points and types are two parallel lists, and the shorter one sets the length.
    const QPoint *p = m_data.points.data() + step.points.first;
    const uint32_t *types = m_data.counts.data() + step.types.first;
    const uint32_t n = std::min(step.points.count, step.types.count);
    QPainterPath path(m_dc.position);
    for (uint32_t i = 0; i < n; ++i) {
        // The close flag can accompany a line or the end of a curve, so it is masked off before
        // the kinds are compared.
        const uint32_t kind = types[i] & ~closeFigure;
        if (kind == moveTo) {
            path.moveTo(p[i]);
        } else if (kind == lineTo) {
            path.lineTo(p[i]);
        } else if (kind == bezierTo && i + 2 < n) {
            // A curve uses three entries. Moving i to the last of them makes the position and the
            // close flag below come from the curve's end: types 6, 4, 4, 5 are a move, one curve
            // and a close.
            path.cubicTo(p[i], p[i + 1], p[i + 2]);
            i += 2;
        } else {
            // An unknown type or a curve cut short ends the figure; what came before it is still
            // drawn.
            break;
        }
        m_dc.position = p[i];
        if (types[i] & closeFigure)
            path.closeSubpath();
    }
    figure(path, false, true);
}

void Player::operator()(const Shape &step)
{
    // A box without width or height draws nothing at all, not even a line.
    const QRectF r = step.box.toRectF();
    if (r.width() == 0 || r.height() == 0)
        return;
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
    // The corner gives the full width and height of an ellipse, so the radii are half of that,
    // limited to half the box. A corner of 40 by 40 in a box of 100 by 30 gives radii of 20 and
    // 15.
    const double rx = std::min(std::abs(double(step.corner.x())) / 2, r.width() / 2);
    const double ry = std::min(std::abs(double(step.corner.y())) / 2, r.height() / 2);
    QPainterPath path;
    path.addRoundedRect(r, rx, ry);
    figure(path, true, true);
}

void Player::operator()(const Arc &step)
{
    const QRectF box = step.box.toRectF();
    if (box.width() == 0 || box.height() == 0)
        return;
    const double start = parametricAngle(box, step.start);
    const double end = parametricAngle(box, step.end);
    // Counter-clockwise on the screen is the positive direction of Qt's
    // angles; equal angles make a whole ellipse.
    double sweep = std::fmod(end - start, 360.0);
    // The sign of the sweep carries the direction, so it is shifted by a full turn where it points
    // the wrong way. From 0 to 90 degrees the sweep is 90 counter-clockwise and -270 clockwise.
    if (m_dc.clockwise) {
        if (sweep >= 0)
            sweep -= 360;
    } else if (sweep <= 0) {
        sweep += 360;
    }
    QPainterPath path;
    switch (step.kind) {
    case ArcKind::Arc:
        // Moves to the start of the arc first; otherwise arcTo() would draw a line to it from the
        // path's origin.
        path.arcMoveTo(box, start);
        path.arcTo(box, start, sweep);
        break;
    case ArcKind::ArcTo:
        // Here the joining line is wanted: arcTo() connects the current position to the start of
        // the arc.
        path.moveTo(m_dc.position);
        path.arcTo(box, start, sweep);
        m_dc.position = path.currentPosition();
        break;
    case ArcKind::Chord:
        path.arcMoveTo(box, start);
        path.arcTo(box, start, sweep);
        path.closeSubpath();
        break;
    case ArcKind::Pie:
        // Starting at the centre makes arcTo() draw the first radius, and closing the subpath
        // draws the second.
        path.moveTo(box.center());
        path.arcTo(box, start, sweep);
        path.closeSubpath();
        break;
    }
    // Only chords and pies enclose an area, so only they are filled.
    const bool closed = step.kind == ArcKind::Chord || step.kind == ArcKind::Pie;
    if (step.kind == ArcKind::ArcTo && m_inPath) {
        if (transform()) {
            ensureFigure();
            m_path.connectPath(m_map.map(path));
        }
        return;
    }
    figure(path, closed, true);
}

void Player::operator()(const AngleArc &step)
{
    const double r = step.radius;
    // The square around the centre makes the arc circular in logical units. It can still appear as
    // an ellipse when the mapping scales the axes differently.
    const QRectF box(step.centre.x() - r, step.centre.y() - r, 2 * r, 2 * r);
    QPainterPath path(m_dc.position);
    // arcTo() also draws the line from the current position to the start of the arc. The sweep is
    // limited to one full turn in either direction.
    path.arcTo(box, step.start, std::clamp(double(step.sweep), -360.0, 360.0));
    // The position moves to the end of the arc, even when the mapping is degenerate and nothing is
    // drawn.
    m_dc.position = path.currentPosition();
    if (m_inPath) {
        if (transform()) {
            ensureFigure();
            m_path.connectPath(m_map.map(path));
        }
        return;
    }
    if (prepare(false, true))
        m_painter.drawPath(path);
}

void Player::operator()(const SetPixel &step)
{
    const QTransform *t = transform();
    if (!t)
        return;
    // The colour is painted as given: the mix, the pen and the brush have no influence on a single
    // pixel.
    if (m_data.enhanced) {
        // One pixel of the reference device, wherever the mapping puts it.
        const QPointF device = m_toDevice.map(QPointF(step.point));
        // Rounding down picks the pixel that contains the mapped point: (10.7, 3.2) fills the unit
        // square at (10, 3), which m_playback then scales to the target.
        const QRectF pixel(std::floor(device.x()), std::floor(device.y()), 1, 1);
        m_painter.setTransform(m_playback * m_base);
        m_painter.fillRect(pixel, QColor(step.colour));
    } else {
        // Without a reference device the pixel is one logical unit square.
        m_painter.setTransform(*t * m_base);
        m_painter.fillRect(QRectF(step.point, QSizeF(1, 1)), QColor(step.colour));
    }
}

// A face this machine lacks would be replaced by whatever fontconfig thinks
// closest, which differs from machine to machine and may lack the very
// characters asked for: such text is drawn in the game's own face instead.
// GDI gives positive font heights as cell heights; Qt sizes fonts by their
// character height, so the face's ratio of the two is kept with it.
const Player::DrawnFace &Player::drawnFace(const QString &face)
{
    // Replacements for missing faces are cached like present ones, so the font database is asked
    // once for each name.
    const auto known = m_faces.constFind(face);
    if (known != m_faces.constEnd())
        return *known;
    DrawnFace drawn;
    // An empty name asks for no particular face and gets the replacement as well.
    drawn.own = !face.isEmpty() && QFontDatabase::hasFamily(face);
    drawn.family = drawn.own ? face : QString(designFace);
    // The ratio is measured at one size and used for the others. An ascent of 90 and a descent of
    // 25 at 100 pixels give 100 / 115, about 0.87.
    constexpr int probe = 100;
    QFont font(drawn.family);
    font.setPixelSize(probe);
    const QFontMetricsF metrics(font);
    const double cell = metrics.ascent() + metrics.descent();
    drawn.cellToEm = cell > 0 ? probe / cell : 1;
    // The reference points into the hash and may go stale when another face is added, so it is for
    // use within one text step.
    return *m_faces.insert(face, drawn);
}

// The code pages of the font character sets, for 8-bit text.
const char *codePage(uint8_t charSet)
{
    // The names are those QStringDecoder is asked for. Sets not listed give null, and the caller
    // then uses decodeAnsi().
    switch (charSet) {
    case 77:
        return "macintosh";
    case 128:
        return "Shift_JIS";
    case 129:
        return "EUC-KR";
    case 134:
        return "GB18030";
    case 136:
        return "Big5";
    case 161:
        return "windows-1253";
    case 162:
        return "windows-1254";
    case 163:
        return "windows-1258";
    case 177:
        return "windows-1255";
    case 178:
        return "windows-1256";
    case 186:
        return "windows-1257";
    case 204:
        return "windows-1251";
    case 222:
        return "windows-874";
    case 238:
        return "windows-1250";
    case 255:
        return "IBM437";
    default:
        return nullptr;
    }
}

// ownFace must tell whether the requested face is really the one drawn: symbol bytes are decoded
// as symbols only then.
QString Player::decodedText(const Text &step, bool ownFace)
{
    constexpr uint8_t symbolCharSet = 2;
    if (!step.eightBit)
        return m_data.strings[step.string];
    const QByteArray &bytes = m_data.ansiStrings[step.string];
    const bool symbolCharSetAsked = m_dc.font.charSet == symbolCharSet;
    // Symbol fonts keep their own encoding whatever character set they claim.
    if (ownFace && (symbolCharSetAsked || m_dc.font.face.contains(u"Symbol", Qt::CaseInsensitive)))
        return decodeSymbol(bytes);
    // In a face that is no symbol face, a symbol character set's bytes are
    // the characters of the same codes.
    if (symbolCharSetAsked)
        return QString::fromLatin1(bytes);
    const char *name = codePage(m_dc.font.charSet);
    if (!name)
        return decodeAnsi(bytes);
    auto decoder = m_decoders.find(m_dc.font.charSet);
    if (decoder == m_decoders.end())
        decoder = m_decoders.emplace(m_dc.font.charSet, QStringDecoder(name)).first;
    // Qt may have been built without a converter for this name. The invalid decoder stays in the
    // cache, so the lookup is not repeated, and the text falls back to decodeAnsi().
    if (!decoder->second.isValid())
        return decodeAnsi(bytes);
    QString text = decoder->second.decode(bytes);
    // A string cut off inside a multi-byte character leaves half of it in the decoder, which would
    // otherwise spoil the start of the next string.
    decoder->second.resetState();
    return text;
}

void Player::operator()(const Text &step)
{
    const QTransform *t = transform();
    if (!t)
        return;
    const QTransform toTarget = *t;
    // The rectangle is filled before the tests below, so it appears even when the text itself is
    // not drawn.
    if (step.options & mode::textOpaque) {
        m_painter.setTransform(toTarget * m_base);
        m_painter.fillRect(step.rect.toRectF(), QColor(m_dc.background));
    }
    // Text inside a path bracket would add glyph outlines to the path, and
    // glyph indices belong to a font we do not have: neither is drawn.
    if (!m_fonts || m_inPath || (step.options & mode::textGlyphIndex))
        return;
    const Font &f = m_dc.font;
    const DrawnFace &face = drawnFace(f.face);
    const QString text = decodedText(step, face.own);
    if (text.isEmpty())
        return;

    // Text stays upright and unmirrored whichever way the mapping turns the
    // axes; only a rotating world transform turns it.
    QTransform linear(toTarget.m11(), toTarget.m12(), toTarget.m21(), toTarget.m22(), 0, 0);
    // Without rotation the signs of the scales are dropped, so an upward y axis does not turn the
    // letters upside down. With rotation, the case below flips the text's own y axis first to undo
    // a mirroring.
    if (linear.m12() == 0 && linear.m21() == 0)
        linear = QTransform(std::abs(linear.m11()), 0, 0, std::abs(linear.m22()), 0, 0);
    else if (linear.determinant() < 0)
        linear = QTransform(1, 0, 0, -1, 0, 0) * linear;
    const double scale = m_scale;

    double pixels = 0;
    // A negative height is a character height and is only scaled: -12 at a scale of 2 gives 24
    // pixels. A positive one is a cell height and is reduced by the face's ratio first: 20 with
    // 0.87 gives 34.8.
    if (f.height < 0)
        pixels = -double(f.height) * scale;
    else if (f.height > 0)
        pixels = f.height * face.cellToEm * scale;
    else // the device's default size, 12 points at 96 dots per inch
        pixels = 16.0 * m_target.height() / std::max(1, m_data.size.height());
    // Written as a negated range so that a NaN is rejected too.
    if (!(pixels >= minTextPixels && pixels <= maxTextPixels))
        return;

    QFont font(face.family);
    // Qt takes whole pixel sizes of at least one.
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    // A weight of zero asks for the default, which is 400. The other values are on the same scale
    // from 1 to 1000 that QFont uses.
    font.setWeight(QFont::Weight(std::clamp(f.weight == 0 ? 400 : f.weight, 1, 1000)));
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    const QFontMetricsF metrics(font);

    double stretch = 1;
    // A width asks for an average character width, so the font is stretched from its natural one:
    // 10 pixels wanted against 8 measured give 1.25. Zero keeps the natural width.
    if (f.width != 0 && metrics.averageCharWidth() > 0)
        stretch = std::clamp(std::abs(double(f.width)) * scale / metrics.averageCharWidth(), 0.05, 20.0);

    const QPointF reference = (m_dc.textAlign & mode::alignUpdateCp) ? m_dc.position : QPointF(step.reference);
    // The font's pixel size already contains m_scale, so the text transform divides it out before
    // the linear part brings it back. At a uniform scale of 2 the two cancel to 1, which lets the
    // text be drawn unstretched. The escapement is in tenths of a degree counter-clockwise, hence
    // its division by -10: 900 is a quarter turn upwards.
    const QPointF origin = toTarget.map(reference);
    // Text space: pixels of the font, x along the baseline, y down.
    const QTransform textToTarget = QTransform::fromScale(stretch / scale, 1 / scale)
        * QTransform().rotate(-double(f.escapement) / 10.0) * linear
        * QTransform::fromTranslate(origin.x(), origin.y());
    if (!finite(textToTarget))
        return;

    // Advances are per byte: with a double-byte code page they no longer
    // match the characters, and only their sum is kept.
    const bool spaced = step.dx.count > 0 && qsizetype(step.dx.count) == text.size();
    // Read only when the step has advances.
    const int32_t *dx = m_data.advances.data() + step.dx.first;
    // Kept in text space, like x and y below. Advances are logical units: three of 10 at a scale
    // of 2 make 60 font pixels, and with a stretch of 1.25 they make 48, which the text transform
    // widens again.
    double width = 0;
    if (step.dx.count > 0) {
        for (uint32_t i = 0; i < step.dx.count; ++i)
            width += dx[i];
        width *= scale / stretch;
    } else {
        width = metrics.horizontalAdvance(text);
    }
    double x = 0;
    // GDI's centre flag contains the bit of the right flag, so the full mask has to be compared,
    // and before the right flag is tested. The same holds for baseline and bottom further down.
    if ((m_dc.textAlign & mode::alignCenter) == mode::alignCenter)
        x = -width / 2;
    else if (m_dc.textAlign & mode::alignRight)
        x = -width;
    // Qt places text by its baseline. The default reference is the top of the text, so the
    // baseline lies one ascent below it.
    double y = metrics.ascent();
    if ((m_dc.textAlign & mode::alignBaseline) == mode::alignBaseline)
        y = 0;
    else if (m_dc.textAlign & mode::alignBottom)
        y = -metrics.descent();

    // Confines the clip rectangle to this text; the restore below brings back the clip of the
    // device context.
    m_painter.save();
    if (step.options & mode::textClipped) {
        // The clip rectangle is in logical coordinates, so it needs the mapping itself and not the
        // text transform.
        m_painter.setTransform(toTarget * m_base);
        m_painter.setClipRect(step.rect.toRectF(), Qt::IntersectClip);
    }
    m_painter.setTransform(textToTarget * m_base);
    const QColor colour(m_dc.textColour);
    // Glyphs drawn straight keep their hinting. Stretched or turned, they go
    // through outlines: the glyph cache cannot hold very unequal scales.
    const bool straight = std::abs(textToTarget.m11() - 1) < 1e-9 && std::abs(textToTarget.m22() - 1) < 1e-9
        && textToTarget.m12() == 0 && textToTarget.m21() == 0;
    if (straight) {
        m_painter.setFont(font);
        m_painter.setPen(colour);
        m_painter.setBackgroundMode(m_dc.opaque ? Qt::OpaqueMode : Qt::TransparentMode);
        m_painter.setBackground(QColor(m_dc.background));
        // Each character is placed by the file's advances, so the line keeps its recorded length
        // even with a replacement font.
        if (spaced) {
            double pen = x;
            for (qsizetype i = 0; i < text.size(); ++i) {
                m_painter.drawText(QPointF(pen, y), QString(text[i]));
                pen += dx[i] * scale / stretch;
            }
        } else {
            m_painter.drawText(QPointF(x, y), text);
        }
    } else {
        QPainterPath outlines;
        if (spaced) {
            double pen = x;
            for (qsizetype i = 0; i < text.size(); ++i) {
                outlines.addText(QPointF(pen, y), font, QString(text[i]));
                pen += dx[i] * scale / stretch;
            }
        } else {
            outlines.addText(QPointF(x, y), font, text);
        }
        // Outlines know nothing of the painter's background mode, so the background is filled by
        // hand, over the text's full width and from ascent to descent, before the glyphs cover it.
        if (m_dc.opaque)
            m_painter.fillRect(QRectF(x, y - metrics.ascent(), width, metrics.height()), QColor(m_dc.background));
        m_painter.fillPath(outlines, colour);
    }
    m_painter.restore();

    // Turns the width back from text space into logical units: 60 font pixels at a scale of 2 move
    // the position by 30.
    if (m_dc.textAlign & mode::alignUpdateCp)
        m_dc.position = reference + QPointF(width * stretch / scale, 0);
}

QRegion Player::regionOf(const QRectF &rect, const QTransform &t) const
{
    // Scaling and translation turn a rectangle into a rectangle, which can be rounded directly. A
    // rotated one becomes a polygon and takes the path version below.
    if (t.type() <= QTransform::TxScale) {
        // Cut to the target before rounding, so that huge coordinates cannot overflow an int.
        const QRectF r = t.mapRect(rect).intersected(QRectF(m_universe));
        if (r.isEmpty())
            return {};
        // QRect's corner points are inclusive, hence the -1: edges at 10.2 and 20.6 round to 10
        // and 21 and cover the pixels 10 to 20. Neighbouring boxes round a shared edge alike and
        // leave neither gap nor overlap.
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
    while (parts.size() > 1) {
        std::vector<QRegion> merged;
        merged.reserve(parts.size() / 2 + 1);
        // Each pass joins neighbours and roughly halves the list; five parts become three, then
        // two, then one. An odd part at the end is carried over unchanged.
        for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
            merged.push_back(parts[i] | parts[i + 1]);
        if (parts.size() % 2 != 0)
            merged.push_back(parts.back());
        parts.swap(merged);
    }
    // No boxes make an empty region, which as a clip hides everything.
    return parts.empty() ? QRegion() : parts.front();
}

// A region from a path in target coordinates. Vertices far outside the target
// are pulled in first, so that whole-pixel coordinates never overflow.
QRegion Player::regionOf(const QPainterPath &path) const
{
    // The limit lies one target size and a pixel beyond each edge. For a target from 0 to 100 that
    // is -101 to 201.
    const QRectF bound = QRectF(m_universe).adjusted(-m_universe.width() - 1.0, -m_universe.height() - 1.0,
                                                     m_universe.width() + 1.0, m_universe.height() + 1.0);
    QPolygon polygon;
    const QPolygonF outline = path.toFillPolygon();
    polygon.reserve(outline.size());
    for (const QPointF &p : outline) {
        // A single coordinate that is not finite makes the whole outline unusable, and the region
        // is empty.
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return {};
        polygon.append(QPoint(int(std::lround(std::clamp(p.x(), bound.left(), bound.right()))),
                              int(std::lround(std::clamp(p.y(), bound.top(), bound.bottom())))));
    }
    return QRegion(polygon, path.fillRule()) & m_universe;
}

void Player::combineClip(uint32_t how, const QRegion &region)
{
    // Without a clip the whole target counts as the current region, so that an intersection or a
    // difference has something to start from.
    const QRegion current = m_dc.clipped ? m_dc.clip : QRegion(m_universe);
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
    // Keeps the stored clip within the target, which the other clipping steps count on. The flag
    // is set even when the result is empty, and then nothing shows.
    m_dc.clip = result & m_universe;
    m_dc.clipped = true;
    applyClip();
}

void Player::applyClip()
{
    // An intersecting clip can only shrink, so a wider one has to start again from the state saved
    // in run(). The new save keeps that state for the next change. Pen, brush and transform are
    // lost here, so drawing steps set what they need themselves.
    m_painter.restore();
    m_painter.save();
    if (m_dc.clipped) {
        // The region is in target coordinates, so only the caller's transform may apply to it.
        m_painter.setTransform(m_base);
        m_painter.setClipRegion(m_dc.clip, Qt::IntersectClip);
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
    // Without a clip there is nothing to move: the target's own edge stays in place.
    if (!t || !m_dc.clipped)
        return;
    // Subtracting the mapped origin removes the translation, so only scale and rotation act on the
    // offset: (20, 0) at a scale of 0.5 moves by (10, 0).
    const QPointF offset = t->map(QPointF(step.offset)) - t->map(QPointF(0, 0));
    // A move this far takes any clip out of the target, so a longer one can be cut to it without
    // changing the result, and the integers stay small.
    const double limit = 2.0 * (m_universe.width() + m_universe.height()) + 2;
    m_dc.clip.translate(int(std::lround(std::clamp(offset.x(), -limit, limit))),
                     int(std::lround(std::clamp(offset.y(), -limit, limit))));
    // Parts pushed out of the target are gone for good and do not return when the clip is moved
    // back.
    m_dc.clip &= m_universe;
    applyClip();
}

// Null stands for no region, an empty slot, an index out of range and an object of another type
// alike.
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
        if (step.mode == mode::regionCopy && m_dc.clipped) {
            m_dc.clipped = false;
            m_dc.clip = QRegion();
            applyClip();
        }
        return;
    }
    // Such a region is in pixels of the reference device, so the logical mapping is left out and
    // only the playback transform applies.
    if (step.deviceUnits) {
        if (m_playback.determinant() != 0)
            combineClip(step.mode, regionOf(*r, m_playback));
    } else if (const QTransform *t = transform()) {
        combineClip(step.mode, regionOf(*r, *t));
    }
}

void Player::operator()(const PaintRegion &step)
{
    const Region *r = region(step.region);
    if (!r || r->boxes.empty())
        return;
    Brush brush = m_dc.brush;
    // A slot without a brush draws nothing and does not fall back to the selected brush, which is
    // used when the step names no brush at all.
    if (step.brush.from == BrushRef::From::Slot) {
        const Object *object = slotObject(step.brush.index);
        const Brush *b = object ? std::get_if<Brush>(object) : nullptr;
        if (!b)
            return;
        brush = *b;
    } else if (step.brush.from == BrushRef::From::Stock) {
        brush = stockBrush(step.brush.index);
    }
    QPainterPath path;
    for (const Box &box : r->boxes)
        path.addRect(box.toRectF());
    // prepare() takes its pen and brush from the state, so the step's brush is put there for the
    // time of drawing and the selected one is put back at the end. No return may be added in
    // between.
    const Brush kept = m_dc.brush;
    m_dc.brush = brush;
    if (step.kind == RegionPaint::Frame) {
        // The border drawn along the region's edge in the brush's colour.
        const Pen keptPen = m_dc.pen;
        // A pen has a single width, so the larger of the two frame sizes is used.
        m_dc.pen = makePen(0, std::max(std::abs(step.frame.x()), std::abs(step.frame.y())), brush.colour, false);
        if (brush.style != BrushStyle::Null && prepare(false, true))
            m_painter.drawPath(path);
        m_dc.pen = keptPen;
    } else if (prepare(true, false)) {
        m_painter.drawPath(path);
    }
    m_dc.brush = kept;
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
    // Negative sizes are allowed and mirror the image; only zero ends the step.
    if (w == 0 || h == 0)
        return;
    // Without an image the step is a plain fill. Black and white come from the operation itself,
    // other operations that use a pattern take the current brush, and the rest need a source and
    // draw nothing.
    if (step.image < 0 || std::size_t(step.image) >= m_data.images.size()) {
        QBrush fill;
        if (step.rop == mode::ropBlackness)
            fill = QColor(0, 0, 0);
        else if (step.rop == mode::ropWhiteness)
            fill = QColor(255, 255, 255);
        else if (ropUsesPattern(step.rop))
            fill = qtBrush(m_dc.brush, true);
        else
            return;
        m_painter.setTransform(*t * m_base);
        m_painter.setBackgroundMode(m_dc.opaque ? Qt::OpaqueMode : Qt::TransparentMode);
        m_painter.setBackground(QColor(m_dc.background));
        m_painter.fillRect(QRectF(x, y, w, h).normalized(), fill);
        return;
    }
    const QImage &image = m_data.images[std::size_t(step.image)];
    const QRectF source(step.source[0], step.source[1], step.source[2], step.source[3]);
    // Also rejects a NaN, which would pass a test for zero or less.
    if (!(source.width() > 0 && source.height() > 0))
        return;
    // The source rectangle lands on the destination; negative sizes mirror.
    const double kx = w / source.width();
    const double ky = h / source.height();
    const QTransform place(kx, 0, 0, ky, x - source.left() * kx, y - source.top() * ky);
    // The image is placed in logical coordinates first, then mapped to the target, then moved by
    // the caller's transform.
    const QTransform full = place * *t * m_base;
    if (!finite(full))
        return;
    m_painter.setTransform(full);
    m_painter.setOpacity(step.alpha / 255.0);
    m_painter.drawImage(source, image, source);
    // Opacity is not set by the other steps, so it has to be put back or later figures would be
    // faded too.
    m_painter.setOpacity(1);
}

void Player::operator()(const GradientFill &step)
{
    constexpr uint32_t vertical = 1;
    constexpr uint32_t triangles = 2;
    // Used for its checks and for the transform; the brush it sets is replaced below.
    if (!prepare(true, false))
        return;
    // The indices count from the first vertex of this step, not from the start of the whole list.
    const GradientVertex *v = m_data.vertices.data() + step.vertices.first;
    const uint32_t *index = m_data.counts.data() + step.indices.first;
    if (step.mode == triangles) {
        // Each triangle in the mean of its corners' colours.
        for (uint32_t i = 0; i + 3 <= step.indices.count; i += 3) {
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
            // The channels are summed separately and divided by three: corners in pure red, green
            // and blue give 85 in each.
            m_painter.setBrush(QColor(r / 3, g / 3, b / 3));
            m_painter.drawPolygon(triangle);
        }
        return;
    }
    // A pair of indices names two opposite corners of a rectangle. A single index left over is
    // ignored.
    for (uint32_t i = 0; i + 2 <= step.indices.count; i += 2) {
        const GradientVertex &a = v[index[i]];
        const GradientVertex &b = v[index[i + 1]];
        const QRectF rect = QRectF(QPointF(a.point), QPointF(b.point)).normalized();
        // Every mode but the vertical one runs from left to right here, as triangles have already
        // been handled.
        const bool down = step.mode == vertical;
        // The gradient runs between the corners as given, while the rectangle is normalised. If
        // the first corner lies at y = 100 and the second at 0, the first colour still belongs to
        // the bottom edge.
        QLinearGradient gradient(down ? QPointF(0, a.point.y()) : QPointF(a.point.x(), 0),
                                 down ? QPointF(0, b.point.y()) : QPointF(b.point.x(), 0));
        gradient.setColorAt(0, QColor(a.colour));
        gradient.setColorAt(1, QColor(b.colour));
        m_painter.fillRect(rect, gradient);
    }
}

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
        // A new bracket drops whatever an earlier one left unused.
        endPath();
        m_inPath = true;
        return;
    case PathStep::End:
        // The outline is kept, as the steps that fill, stroke, widen or clip come after the end of
        // the bracket.
        m_inPath = false;
        return;
    case PathStep::CloseFigure:
        if (m_inPath) {
            m_path.closeSubpath();
            m_figureOpen = false;
        }
        return;
    case PathStep::Abort:
        endPath();
        return;
    case PathStep::Widen:
        // Replaces the path by the area its stroke would cover. The path is already in target
        // coordinates, so the pen is built in those units as well.
        if (m_dc.pen.style != PenStyle::Null && transform()) {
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
        if (transform() && m_dc.rop2 != mode::rop2Nop) {
            m_path.setFillRule(fillRule());
            // The mapping was applied when the points were added, so only the caller's transform
            // is set, and pen and brush are built in target units to match.
            m_painter.setTransform(m_base);
            m_painter.setPen(stroke ? qtPen(false) : QPen(Qt::NoPen));
            m_painter.setBrush(fill ? qtBrush(m_dc.brush, false) : QBrush(Qt::NoBrush));
            m_painter.setBackgroundMode(m_dc.opaque ? Qt::OpaqueMode : Qt::TransparentMode);
            m_painter.setBackground(QColor(m_dc.background));
            m_painter.drawPath(m_path);
        }
        // The path is used up even when nothing was drawn.
        endPath();
        return;
    }
    }
}

void Player::operator()(const SelectClipPath &step)
{
    // The rule has to be on the path before its region is taken, and the region has to be taken
    // before endPath() empties the path.
    m_path.setFillRule(fillRule());
    const QRegion r = regionOf(m_path);
    endPath();
    combineClip(step.mode, r);
}

// EMF+ figures are in reference-device pixels already.
void Player::operator()(const PlusFill &step)
{
    // The logical mapping plays no part in these steps, so the playback transform is tested
    // directly instead of through transform().
    if (!finite(m_playback) || m_playback.determinant() == 0)
        return;
    m_painter.setTransform(m_playback * m_base);
    m_painter.setPen(Qt::NoPen);
    // fromRgba() keeps the alpha of the colour; QColor's own constructor from a QRgb would drop it
    // and paint opaquely.
    m_painter.setBrush(QColor::fromRgba(step.colour));
    m_painter.drawPath(m_data.plusPaths[step.path]);
}

void Player::operator()(const PlusStroke &step)
{
    if (!finite(m_playback) || m_playback.determinant() == 0)
        return;
    QPen pen(QColor::fromRgba(step.colour));
    // The same one-pixel minimum as in qtPen(), measured with the playback scale: a width of 2 at
    // 0.25 is half a pixel and is drawn as one.
    const double pixels = step.width * std::sqrt(std::abs(m_playback.determinant()));
    if (pixels < 1) {
        pen.setWidthF(1);
        pen.setCosmetic(true);
    } else {
        pen.setWidthF(step.width);
    }
    m_painter.setTransform(m_playback * m_base);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawPath(m_data.plusPaths[step.path]);
}

} // namespace

// Does nothing for an empty, infinite or very distant target, or for a painter that is not active.
// The limit of 1e7 leaves ample room in a 32-bit integer for the clipping code, which works with
// sums of the target's sizes.
void play(const Metafile::Data &data, QPainter &painter, const QRectF &target)
{
    const bool usable = std::isfinite(target.x()) && std::isfinite(target.y()) && std::isfinite(target.width())
        && std::isfinite(target.height()) && target.width() > 0 && target.height() > 0
        && std::abs(target.x()) + target.width() < 1e7 && std::abs(target.y()) + target.height() < 1e7;
    if (!usable || !painter.isActive())
        return;
    Player(data, painter, target).run();
}

} // namespace picture::gdi
