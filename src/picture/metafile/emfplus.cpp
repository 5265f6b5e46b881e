// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// EMF+ records: a 12-byte header (type, flags, size, data size) and their
// data. Coordinates are floats, or 16-bit integers with the compressed flag,
// or 7/15-bit steps from the previous point with the relative flag; colours
// are 32-bit alpha, red, green, blue.

#include "emfplus.h"
#include "records.h"

#include <algorithm>
#include <cmath>

namespace picture::gdi {

namespace {

namespace plus = emfplus::rec;

namespace flag {
// The meaning of a bit depends on the record type: 0x8000 marks an inline colour in fills but a
// partial object in object records, and 0x2000 appends a matrix in transform records but closes
// the figure in drawLines. Test a flag under the record type it belongs to.
constexpr uint16_t dual = 0x0001;
constexpr uint16_t colourNotObject = 0x8000;
constexpr uint16_t continued = 0x8000;
constexpr uint16_t compressed = 0x4000;
constexpr uint16_t append = 0x2000;
constexpr uint16_t closed = 0x2000;
constexpr uint16_t relative = 0x0800;
constexpr uint32_t runLengthTypes = 0x1000;
} // namespace flag

// Object kinds as they stand in bits 8 to 14 of an object record's flags; keepObject() empties the
// slot for any other kind.
constexpr uint8_t brushObject = 1;
constexpr uint8_t penObject = 2;
constexpr uint8_t pathObject = 3;

// Bounds the memory that a long run of saves without restores can take.
constexpr std::size_t maxSaved = 1024;
// Figures this far out are no drawing; they are left out before they reach
// the rasteriser.
constexpr double farAway = 1e9;

// Takes 8 bytes when compressed and 16 otherwise. The callers that read a counted list pass these
// same sizes to need(), so both must change together.
QRectF readRect(RecordReader &in, bool compressed)
{
    if (compressed) {
        const double x = in.i16();
        const double y = in.i16();
        const double w = in.i16();
        const double h = in.i16();
        return {x, y, w, h};
    }
    const double x = in.f32();
    const double y = in.f32();
    const double w = in.f32();
    const double h = in.f32();
    return {x, y, w, h};
}

// A relative coordinate: one byte of 7 signed bits, or with the top bit set,
// two bytes of 15 signed bits.
int relativeStep(RecordReader &in)
{
    const uint8_t first = in.u8();
    // Bit 0x40 is the sign of the short form, which spans -64 to 63: 0x3F gives 63, and 0x7F gives
    // 127 - 128 = -1.
    if (!(first & 0x80))
        return (first & 0x40) ? int(first) - 0x80 : int(first);
    // The first byte holds the high bits. The bytes 0x80 0x40 give 64; 0xFF 0xFE give 0x7FFE =
    // 32766, whose sign bit 0x4000 is set, so the step is 32766 - 32768 = -2.
    const int value = ((first & 0x7F) << 8) | in.u8();
    return (value & 0x4000) ? value - 0x8000 : value;
}

// Takes the point format from the flags of a record or of a path object, which use the same bits.
// The relative flag is tested first and so wins when the compressed flag is set as well.
QPolygonF readPoints(RecordReader &in, uint32_t count, uint32_t flags)
{
    QPolygonF points;
    if (flags & flag::relative) {
        // Two bytes is the least a relative point can take, so this bounds the count before the
        // loop; longer steps use more than was asked for here.
        in.need(count, 2);
        QPointF at;
        for (uint32_t i = 0; i < count; ++i) {
            const int dx = relativeStep(in);
            const int dy = relativeStep(in);
            // Steps add up from the origin: (5, 3) followed by (-1, 2) gives the points (5, 3) and
            // (4, 5).
            at += QPointF(dx, dy);
            points.append(at);
        }
        return points;
    }
    const bool small = flags & flag::compressed;
    in.need(count, small ? 4 : 8);
    points.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const double x = small ? double(in.i16()) : double(in.f32());
        const double y = small ? double(in.i16()) : double(in.f32());
        points.append({x, y});
    }
    return points;
}

// The colour a brush of any kind is drawn in here: its own for a solid
// brush, the foreground of a hatch, the middle of a gradient.
QRgb readBrush(RecordReader &in)
{
    // The fields are read in file order, and the skips below pass over what stands before the
    // colour in each kind of brush. A colour read as one 32-bit number already has the layout of
    // QRgb.
    in.skip(4); // version
    const uint32_t type = in.u32();
    switch (type) {
    case 0:
        return in.u32();
    case 1:
        in.skip(4);
        return in.u32();
    case 3:
        in.skip(8);
        return in.u32();
    case 4: {
        in.skip(8 + 16);
        const QRgb start = in.u32();
        const QRgb end = in.u32();
        // Each channel is averaged by itself in whole numbers, alpha included: opaque black to
        // opaque white gives 127, 127, 127 with alpha 255.
        return qRgba((qRed(start) + qRed(end)) / 2, (qGreen(start) + qGreen(end)) / 2,
                     (qBlue(start) + qBlue(end)) / 2, (qAlpha(start) + qAlpha(end)) / 2);
    }
    default:
        // A brush type with no single colour to take from its data still paints, in opaque mid
        // grey, so the shape stays visible.
        return qRgba(128, 128, 128, 255);
    }
}

QPainterPath readPath(RecordReader &in)
{
    in.skip(4); // version
    const uint32_t count = in.u32();
    const uint32_t flags = in.u32();
    const QPolygonF points = readPoints(in, count, flags);
    std::vector<uint8_t> types;
    types.reserve(count);
    if (flags & flag::runLengthTypes) {
        // Each run is two bytes, a length in the low six bits and then the type its points share.
        // The last run is cut to the points still missing, so types ends up with exactly count
        // entries, one for each point.
        while (types.size() < count) {
            const uint8_t run = in.u8() & 0x3F;
            const uint8_t type = in.u8();
            types.insert(types.end(), std::min<std::size_t>(run, count - types.size()), type);
        }
    } else {
        in.need(count, 1);
        for (uint32_t i = 0; i < count; ++i)
            types.push_back(in.u8());
    }
    constexpr uint8_t line = 1;
    constexpr uint8_t bezier = 3;
    constexpr uint8_t closeSubpath = 0x80;
    QPainterPath path;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t kind = types[i] & 0x07;
        // A curve takes this point and the next two. With types 0, 3, 3, 3 the path moves to point
        // 0 and, as 1 + 2 < 4, draws one curve through points 1 to 3. A curve cut short at the end
        // of the list falls to the branch below and becomes lines.
        if (kind == bezier && i + 2 < count) {
            path.cubicTo(points[i], points[i + 1], points[i + 2]);
            i += 2;
        } else if (kind == line || kind == bezier) {
            path.lineTo(points[i]);
        } else {
            path.moveTo(points[i]);
        }
        // After a curve i already stands on its end point, so it is that point's type, not the
        // first control point's, that decides whether the figure closes.
        if (types[i] & closeSubpath)
            path.closeSubpath();
    }
    return path;
}

// Skips the optional fields of a pen, which its flags announce in order.
void skipPenOptions(RecordReader &in, uint32_t flags)
{
    // Each entry is a flag bit and a size: positive for a field of that many bytes, negative for
    // the element size of a counted list. The order is the order in the data. The pen's brush
    // follows directly, so a wrong size here would give the pen a wrong colour.
    constexpr std::array<std::pair<uint32_t, int>, 13> options{{
        {0x0001, 24}, {0x0002, 4}, {0x0004, 4}, {0x0008, 4}, {0x0010, 4}, {0x0020, 4}, {0x0040, 4},
        {0x0080, 4}, {0x0100, -4}, {0x0200, 4}, {0x0400, -4}, {0x0800, -1}, {0x1000, -1},
    }};
    for (const auto &[bit, size] : options) {
        if (!(flags & bit))
            continue;
        if (size > 0) {
            in.skip(size);
        } else {
            // A counted list: floats (-4) or bytes (-1).
            const uint32_t n = in.u32();
            // The count comes from the file, so it is checked against the data before it is
            // multiplied. With flags 0x0102, 4 bytes are skipped for 0x0002, then a count of 3 for
            // 0x0100 skips 12 more.
            in.need(n, uint64_t(-size));
            in.skip(qsizetype(n) * -size);
        }
    }
}

QPainterPath polygonPath(const QPolygonF &points, bool closed)
{
    QPainterPath path;
    // An empty path is what fill() and stroke() drop without a step, so a record with no points
    // needs no case of its own.
    if (points.isEmpty())
        return path;
    path.addPolygon(points);
    if (closed)
        path.closeSubpath();
    return path;
}

} // namespace

void PlusRecords::read(QByteArrayView data)
{
    RecordReader in(data, 0);
    while (in.remaining() >= 12) {
        const uint16_t type = in.u16();
        const uint16_t flags = in.u16();
        const uint32_t size = in.u32();
        const uint32_t dataSize = in.u32();
        // The order of the tests matters: size < 12 must be ruled out before size - 12 is formed,
        // or the unsigned subtraction would wrap. With a bad size the start of the next record is
        // unknown, so reading stops here.
        if (size < 12 || dataSize > size - 12 || size - 12 > uint64_t(in.remaining()))
            return;
        // The whole body is taken before the record is decoded, so a record that throws or leaves
        // data unread can't shift the next one. With size 28 and data size 14, the body is 16
        // bytes and the decoder sees the first 14.
        const QByteArrayView body = in.bytes(qsizetype(size - 12));
        RecordReader record(body.first(dataSize), 0);
        try {
            this->record(type, flags, record);
        } catch (const Error &error) {
            // One bad record costs just itself; errors of another kind end the reading and reach
            // the caller.
            if (error.kind() != ErrorKind::NotValid)
                throw;
        }
    }
}

void PlusRecords::record(uint16_t type, uint16_t flags, RecordReader &in)
{
    if (type == plus::header) {
        // The first header settles the mode and resolution; later ones change nothing. A zero
        // resolution leaves the default of 96 in place.
        if (m_mode == Mode::Unknown) {
            m_mode = (flags & flag::dual) ? Mode::Skipped : Mode::Drawing;
            in.skip(8); // version, flags
            const uint32_t dpiX = in.u32();
            const uint32_t dpiY = in.u32();
            if (dpiX > 0 && dpiY > 0)
                m_dpi = QPointF(dpiX, dpiY);
        }
        return;
    }
    // Records ahead of the header are ignored. After it they are played in both modes, so a dual
    // file collects steps too, and the caller can ask dual() whether it wants them.
    if (m_mode == Mode::Unknown)
        return;

    const bool small = flags & flag::compressed;
    switch (type) {
    case plus::object:
        object(flags, in);
        break;
    case plus::fillRects: {
        const uint32_t brush = in.u32();
        const uint32_t count = in.u32();
        in.need(count, small ? 8 : 16);
        QPainterPath path;
        for (uint32_t i = 0; i < count; ++i)
            path.addRect(readRect(in, small));
        fill(path, brushColour(flags, brush));
        break;
    }
    case plus::drawRects: {
        const uint32_t count = in.u32();
        in.need(count, small ? 8 : 16);
        QPainterPath path;
        for (uint32_t i = 0; i < count; ++i)
            path.addRect(readRect(in, small));
        stroke(path, pen(flags & 0xFF));
        break;
    }
    case plus::fillPolygon:
    case plus::fillClosedCurve: {
        const uint32_t brush = in.u32();
        if (type == plus::fillClosedCurve)
            in.skip(4); // tension: the curve is drawn through its points with straight lines
        const uint32_t count = in.u32();
        fill(polygonPath(readPoints(in, count, flags), true), brushColour(flags, brush));
        break;
    }
    case plus::drawLines:
    case plus::drawClosedCurve:
    case plus::drawCurve: {
        if (type != plus::drawLines)
            in.skip(4); // tension
        if (type == plus::drawCurve)
            in.skip(8); // first segment and segment count: the whole curve is drawn
        const uint32_t count = in.u32();
        // The closing bit is read for drawLines alone; a closed curve is closed by its type, and
        // drawCurve stays open.
        const bool closed = type == plus::drawClosedCurve || (type == plus::drawLines && (flags & flag::closed));
        stroke(polygonPath(readPoints(in, count, flags), closed), pen(flags & 0xFF));
        break;
    }
    case plus::drawBeziers: {
        const uint32_t count = in.u32();
        const QPolygonF points = readPoints(in, count, flags);
        QPainterPath path;
        if (!points.isEmpty()) {
            path.moveTo(points[0]);
            // The first point is the start and each further three make a curve: 7 points give
            // curves at i = 1 and i = 4. One or two points left over are not drawn.
            for (qsizetype i = 1; i + 2 < points.size(); i += 3)
                path.cubicTo(points[i], points[i + 1], points[i + 2]);
        }
        stroke(path, pen(flags & 0xFF));
        break;
    }
    case plus::fillEllipse:
    case plus::drawEllipse: {
        // The brush field exists in the fill form alone; reading it for the draw form would take
        // the first bytes of the rectangle. The draw form finds its pen in the low byte of the
        // flags.
        const uint32_t brush = type == plus::fillEllipse ? in.u32() : 0;
        QPainterPath path;
        path.addEllipse(readRect(in, small));
        if (type == plus::fillEllipse)
            fill(path, brushColour(flags, brush));
        else
            stroke(path, pen(flags & 0xFF));
        break;
    }
    case plus::fillPie:
    case plus::drawPie:
    case plus::drawArc: {
        const uint32_t brush = type == plus::fillPie ? in.u32() : 0;
        const float start = in.f32();
        const float sweep = in.f32();
        const QRectF box = readRect(in, small);
        // This must come before the clamp below, which lets a NaN through.
        if (!std::isfinite(start) || !std::isfinite(sweep))
            break;
        // GDI+ measures angles clockwise on the screen, Qt counter-clockwise.
        QPainterPath path;
        // An arc starts on the ellipse, so arcTo() adds no joining line. A pie starts at the
        // centre, so arcTo() draws the first radius and closeSubpath() the second. Start 0 and
        // sweep 90 run from the right-hand side down to the bottom.
        if (type == plus::drawArc) {
            path.arcMoveTo(box, -start);
        } else {
            path.moveTo(box.center());
        }
        path.arcTo(box, -start, -std::clamp(sweep, -360.0f, 360.0f));
        if (type != plus::drawArc)
            path.closeSubpath();
        if (type == plus::fillPie)
            fill(path, brushColour(flags, brush));
        else
            stroke(path, pen(flags & 0xFF));
        break;
    }
    case plus::fillPath:
    case plus::drawPath: {
        // A brush or colour for fillPath, but a pen's slot for drawPath; the path's own slot is in
        // the flags. A slot that holds no path draws nothing.
        const uint32_t other = in.u32();
        const uint32_t id = flags & 0xFF;
        const auto *path = id < m_objects.size() ? std::get_if<QPainterPath>(&m_objects[id]) : nullptr;
        if (!path)
            break;
        if (type == plus::fillPath)
            fill(*path, brushColour(flags, other));
        else
            stroke(*path, pen(other));
        break;
    }
    case plus::save:
    case plus::beginContainerNoParams:
        save(in.u32());
        break;
    case plus::beginContainer: {
        // The new container maps its source rectangle onto its destination.
        const QRectF destination = readRect(in, false);
        const QRectF source = readRect(in, false);
        // Saved even when the source rectangle is empty, so that the matching endContainer finds
        // its index and restores the right state.
        save(in.u32());
        // Guards the divisions. A source of (0, 0, 100, 50) onto (10, 20, 200, 100) gives factors
        // of 2 and offsets 10 and 20, so (50, 25) lands on (110, 70) before the outer world
        // transform applies.
        if (source.width() != 0 && source.height() != 0) {
            const double kx = destination.width() / source.width();
            const double ky = destination.height() / source.height();
            m_world = QTransform(kx, 0, 0, ky, destination.x() - source.x() * kx, destination.y() - source.y() * ky)
                * m_world;
        }
        break;
    }
    case plus::restore:
    case plus::endContainer:
        restore(in.u32());
        break;
    case plus::setWorldTransform:
    case plus::multiplyWorldTransform: {
        std::array<double, 6> m{};
        for (double &v : m)
            v = in.f32();
        const QTransform t(m[0], m[1], m[2], m[3], m[4], m[5]);
        if (type == plus::setWorldTransform)
            m_world = t;
        else
            modifyWorld(flags, t);
        break;
    }
    case plus::resetWorldTransform:
        m_world = QTransform();
        break;
    case plus::translateWorldTransform: {
        const double dx = in.f32();
        const double dy = in.f32();
        modifyWorld(flags, QTransform::fromTranslate(dx, dy));
        break;
    }
    case plus::scaleWorldTransform: {
        const double sx = in.f32();
        const double sy = in.f32();
        modifyWorld(flags, QTransform::fromScale(sx, sy));
        break;
    }
    case plus::rotateWorldTransform: {
        const float angle = in.f32();
        // A NaN multiplied into the world transform would spoil what is drawn until a reset, set
        // or restore. The angle keeps its sign, unlike an arc's: with y pointing down,
        // QTransform::rotate() turns clockwise as well.
        if (std::isfinite(angle))
            modifyWorld(flags, QTransform().rotate(angle));
        break;
    }
    case plus::setPageTransform: {
        const double scale = in.f32();
        const uint32_t unit = flags & 0xFF;
        // Horizontal and vertical resolution can differ, so each axis gets its own factor. At 96
        // dpi, unit 6 with scale 1 gives 96 / 25.4, about 3.78 pixels.
        m_page = QTransform::fromScale(scale * unitPixels(unit, m_dpi.x()), scale * unitPixels(unit, m_dpi.y()));
        break;
    }
    default:
        // Text, images, regions, clipping and rendering hints.
        break;
    }
}

void PlusRecords::add(Op step)
{
    if (m_steps.size() >= Builder::maxSteps)
        throw Error(message::tooLarge);
    m_steps.push_back(std::move(step));
}

void PlusRecords::modifyWorld(uint16_t flags, const QTransform &m)
{
    // Qt applies the left factor first. With a world scale of 2 and a translation by 10, x = 1
    // becomes (1 + 10) * 2 = 22 by default, and 1 * 2 + 10 = 12 with the append flag.
    m_world = (flags & flag::append) ? m_world * m : m * m_world;
}

void PlusRecords::save(uint32_t index)
{
    // A save past the limit is dropped silently; the current transforms stay as they are.
    if (m_saved.size() < maxSaved)
        m_saved.push_back({index, m_world, m_page});
}

void PlusRecords::restore(uint32_t index)
{
    // Searches from the newest, so if an index was saved twice the later state is used. An unknown
    // index changes nothing.
    const auto found = std::find_if(m_saved.rbegin(), m_saved.rend(), [&](const Saved &s) { return s.index == index; });
    if (found == m_saved.rend())
        return;
    m_world = found->world;
    m_page = found->page;
    // Drops the restored state and those saved after it: with 1, 2, 3 saved, restoring 2 leaves 1.
    // A reverse iterator's base() is one past its element, hence prev(). The copies above must
    // come first, as erasing invalidates found.
    m_saved.erase(std::prev(found.base()), m_saved.end());
}

void PlusRecords::object(uint16_t flags, RecordReader &in)
{
    // Flags of 0x0203 mean slot 3 and kind 2, a pen.
    const auto id = uint8_t(flags & 0xFF);
    const auto kind = uint8_t((flags >> 8) & 0x7F);
    if (!(flags & flag::continued)) {
        m_pending.reset();
        keepObject(id, kind, in.bytes(in.remaining()));
        return;
    }
    // The parts of a large object each give its total size first.
    const uint32_t total = in.u32();
    const QByteArrayView part = in.bytes(in.remaining());
    // A part with another slot, kind or total size belongs to a different object, so the
    // unfinished one is dropped and collecting starts afresh.
    if (!m_pending || (m_pending->flags & 0x7FFF) != (flags & 0x7FFF) || m_pending->total != total)
        m_pending = Pending{flags, total, {}};
    // Summed in 64 bits so that the test can't wrap. With a total of 100, parts of 60 and 40
    // complete the object, while 60 and 50 discard it.
    if (uint64_t(m_pending->data.size()) + uint64_t(part.size()) > total) {
        m_pending.reset();
        return;
    }
    m_pending->data.append(part.data(), part.size());
    if (uint64_t(m_pending->data.size()) == total) {
        const QByteArray whole = std::move(m_pending->data);
        // Cleared before the object is decoded, because keepObject() can throw on bad data and
        // would otherwise leave a finished entry behind.
        m_pending.reset();
        keepObject(id, kind, whole);
    }
}

void PlusRecords::keepObject(uint8_t id, uint8_t kind, QByteArrayView data)
{
    if (id >= m_objects.size())
        return;
    RecordReader in(data, 0);
    switch (kind) {
    case brushObject:
        m_objects[id] = Brush{readBrush(in)};
        break;
    case penObject: {
        in.skip(8); // version and type
        const uint32_t flags = in.u32();
        Pen p;
        p.unit = in.u32();
        p.width = in.f32();
        skipPenOptions(in, flags);
        p.colour = readBrush(in);
        // Stored once the brush at the end has been read, so a pen that fails partway leaves the
        // slot's earlier object in place.
        m_objects[id] = p;
        break;
    }
    case pathObject:
        m_objects[id] = readPath(in);
        break;
    default:
        // Kinds not drawn here still empty their slot; otherwise later records would draw with the
        // object that stood there before.
        m_objects[id] = std::monostate{};
        break;
    }
}

std::optional<QRgb> PlusRecords::brushColour(uint16_t flags, uint32_t brush) const
{
    // With the flag set the field is the colour itself, so 0xFFFF0000 is opaque red; without it
    // the field is a slot number. No colour makes fill() draw nothing.
    if (flags & flag::colourNotObject)
        return QRgb(brush);
    if (brush < m_objects.size()) {
        if (const auto *b = std::get_if<Brush>(&m_objects[brush]))
            return b->colour;
    }
    return std::nullopt;
}

const PlusRecords::Pen *PlusRecords::pen(uint32_t id) const
{
    // Points into m_objects, so it holds until that slot is written again; the callers use it at
    // once. Null makes stroke() draw nothing.
    return id < m_objects.size() ? std::get_if<Pen>(&m_objects[id]) : nullptr;
}

double PlusRecords::unitPixels(uint32_t unit, double dpi) const
{
    // Pixels for one unit at the given resolution: at 96 dpi a point is 96 / 72, about 1.33
    // pixels.
    switch (unit) {
    case 3: // points
        return dpi / 72;
    case 4: // inches
        return dpi;
    case 5: // documents, 1/300 inch
        return dpi / 300;
    case 6: // millimetres
        return dpi / 25.4;
    default: // world, display and pixel units are device pixels here
        return 1;
    }
}

void PlusRecords::fill(const QPainterPath &path, std::optional<QRgb> colour)
{
    if (!colour || qAlpha(*colour) == 0 || path.isEmpty())
        return;
    // The world transform applies first, then the page transform. The path is stored already
    // mapped, so later transform records don't affect it.
    const QPainterPath device = (m_world * m_page).map(path);
    const QRectF bounds = device.boundingRect();
    // Written as a negated "all within" test because comparisons with NaN are false: a NaN bound
    // is left out along with a distant one.
    if (!(std::abs(bounds.left()) < farAway && std::abs(bounds.right()) < farAway && std::abs(bounds.top()) < farAway
          && std::abs(bounds.bottom()) < farAway))
        return;
    auto &paths = m_b.data().plusPaths;
    // The step holds the index its path is about to get, so nothing may be added to the list in
    // between. Since add() can throw, it runs before the path is stored. The paths go to the
    // builder, while the steps wait here for takeSteps().
    add(PlusFill{uint32_t(paths.size()), *colour});
    paths.push_back(device);
}

void PlusRecords::stroke(const QPainterPath &path, const Pen *pen)
{
    if (!pen || qAlpha(pen->colour) == 0 || path.isEmpty())
        return;
    // Kept for the width as well as the path. A world-unit width grows by the square root of the
    // determinant, the geometric mean of the two scales: scales of 2 and 8 give 16, so the width
    // is multiplied by 4.
    const QTransform t = m_world * m_page;
    const QPainterPath device = t.map(path);
    const QRectF bounds = device.boundingRect();
    if (!(std::abs(bounds.left()) < farAway && std::abs(bounds.right()) < farAway && std::abs(bounds.top()) < farAway
          && std::abs(bounds.bottom()) < farAway))
        return;
    // Widths in world units grow with the transform; others are fixed.
    const double width = pen->unit == 0 ? pen->width * std::sqrt(std::abs(t.determinant()))
                                        : pen->width * unitPixels(pen->unit, m_dpi.x());
    auto &paths = m_b.data().plusPaths;
    // A negative or non-finite width becomes 0, and a huge one is capped at farAway before the
    // conversion to float.
    const float kept = std::isfinite(width) ? float(std::clamp(width, 0.0, farAway)) : 0;
    add(PlusStroke{uint32_t(paths.size()), pen->colour, kept});
    paths.push_back(device);
}

} // namespace picture::gdi
