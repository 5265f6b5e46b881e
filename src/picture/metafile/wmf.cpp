// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// The placeable Windows metafile: a 22-byte placeable header (key, bounding
// box, units per inch, checksum), the 18-byte metafile header, then records of
// 16-bit words: a 32-bit size in words, a 16-bit function, the parameters,
// which GDI stores last-argument-first (y before x, bottom before top).

#include "parse.h"
#include "records.h"
#include "encoding.h"

#include "picture/byte_reader.h"

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <optional>
#include <queue>

namespace picture::gdi {

namespace {

constexpr qsizetype recordHeaderBytes = 6;
// Twips: what most placeable files use, and our guess when the field is 0.
constexpr uint16_t defaultUnitsPerInch = 1440;

namespace fn = wmf::fn;

// The object table of a placeable metafile has no explicit indices: each new
// object takes the lowest free slot, and a full table drops it, as GDI does.
// Both depend only on the order of the records, so the slots are assigned
// here at load and the player just follows them.
class SlotTable
{
public:
    explicit SlotTable(uint32_t capacity) : m_capacity{capacity} {}

    std::optional<uint32_t> take()
    {
        if (!m_freed.empty()) {
            const uint32_t slot = m_freed.top();
            m_freed.pop();
            m_used[slot] = true;
            return slot;
        }
        if (m_used.size() >= m_capacity)
            return std::nullopt;
        m_used.push_back(true);
        return uint32_t(m_used.size() - 1);
    }

    void release(uint32_t slot)
    {
        if (slot < m_used.size() && m_used[slot]) {
            m_used[slot] = false;
            m_freed.push(slot);
        }
    }

    uint32_t check(uint32_t slot) const
    {
        if (slot >= m_capacity)
            throw Error(message::metafileNotValid);
        return slot;
    }

    // Slots any record can have filled: the player's table needs no more.
    uint32_t reach() const { return uint32_t(m_used.size()); }

private:
    uint32_t m_capacity;
    std::vector<bool> m_used;
    std::priority_queue<uint32_t, std::vector<uint32_t>, std::greater<>> m_freed;
};

class PlaceableRecords
{
public:
    PlaceableRecords(Builder &builder, uint32_t capacity) : m_builder{builder}, m_slots{capacity} {}

    void read(uint16_t function, RecordReader &in);
    uint32_t reach() const { return m_slots.reach(); }

private:
    static QPoint point(RecordReader &in)
    {
        const int y = in.i16();
        const int x = in.i16();
        return {x, y};
    }

    static Box box(RecordReader &in)
    {
        Box b;
        b.bottom = in.i16();
        b.right = in.i16();
        b.top = in.i16();
        b.left = in.i16();
        return b;
    }

    uint32_t slot(RecordReader &in) { return m_slots.check(in.u16()); }

    void create(Object object)
    {
        if (const auto slot = m_slots.take())
            m_builder.add(CreateObject{*slot, m_builder.object(std::move(object))});
    }

    uint32_t count(RecordReader &in)
    {
        const int16_t n = in.i16();
        if (n < 0)
            throw Error(message::metafileNotValid);
        return uint32_t(n);
    }

    void font(RecordReader &in);
    void region(RecordReader &in);
    void text(RecordReader &in, bool extended);
    void patternBrush(RecordReader &in, qsizetype gap);
    void blit(uint16_t function, RecordReader &in, qsizetype recordWords);

    Builder &m_builder;
    SlotTable m_slots;
};

void PlaceableRecords::font(RecordReader &in)
{
    Font f;
    f.height = in.i16();
    f.width = in.i16();
    f.escapement = in.i16();
    in.skip(2); // orientation of single characters, which GDI itself ignores
    f.weight = in.i16();
    f.italic = in.u8() != 0;
    f.underline = in.u8() != 0;
    f.strikeOut = in.u8() != 0;
    f.charSet = in.u8();
    in.skip(4); // precision, quality, pitch and family
    const QByteArrayView name = in.bytes(std::min<qsizetype>(in.remaining(), 32));
    const qsizetype end = name.indexOf('\0');
    f.face = decodeAnsi(end < 0 ? name : name.first(end));
    create(f);
}

// A region is a bounding box and a list of scans: horizontal bands, each
// with pairs of left and right edges. The object count before the region's
// size is a long in GDI's own records and a short in some other writers';
// the size field, which equals the record's, tells the two apart. Scans that
// do not add up leave the region as its bounding box.
void PlaceableRecords::region(RecordReader &in)
{
    const qsizetype bytes = in.remaining();
    in.skip(4); // chain link and object type
    in.skip(2); // the short count, or the low half of the long one
    if (in.u16() != bytes)
        in.skip(2); // the region's size after a long count
    const int16_t scans = in.i16();
    in.skip(2); // longest scan
    Box bounds;
    bounds.left = in.i16();
    bounds.top = in.i16();
    bounds.right = in.i16();
    bounds.bottom = in.i16();

    Region r;
    bool consistent = scans >= 0;
    for (int i = 0; consistent && i < scans; ++i) {
        if (in.remaining() < 6) {
            consistent = false;
            break;
        }
        const uint16_t edges = in.u16();
        const int16_t top = in.i16();
        const int16_t bottom = in.i16();
        if (edges % 2 != 0 || qsizetype(edges) * 2 + 2 > in.remaining()) {
            consistent = false;
            break;
        }
        for (int e = 0; e < edges; e += 2) {
            const int16_t left = in.i16();
            const int16_t right = in.i16();
            r.boxes.push_back({left, top, right, bottom});
        }
        in.skip(2); // the edge count again
    }
    if (!consistent)
        r.boxes.assign(1, bounds);
    create(std::move(r));
}

void PlaceableRecords::text(RecordReader &in, bool extended)
{
    Text t{};
    uint32_t length = 0;
    if (extended) {
        t.reference = point(in);
        length = count(in);
        t.options = in.u16();
        if (t.options & (mode::textOpaque | mode::textClipped)) {
            t.rect.left = in.i16();
            t.rect.top = in.i16();
            t.rect.right = in.i16();
            t.rect.bottom = in.i16();
        }
    } else {
        length = count(in);
    }
    t.string = m_builder.ansiString(in.bytes(length));
    t.eightBit = true;
    // The string is padded to whole words; some writers leave the pad byte
    // out of the last field.
    if (length % 2 != 0 && in.remaining() > 0)
        in.skip(1);
    if (extended) {
        if (in.remaining() >= qsizetype(length) * 2)
            t.dx = m_builder.advances(in, length, 2);
    } else {
        t.reference = point(in);
    }
    m_builder.add(t);
}

// An old device-dependent bitmap: size, bytes per row, planes, bits per
// pixel, then rows from the top. Monochrome and true-colour ones can be shown
// anywhere; others only meant something on the display that wrote them.
struct Bitmap16
{
    QImage image;
    bool monochrome;
};

std::optional<Bitmap16> readBitmap16(RecordReader &in, qsizetype gap)
{
    in.skip(2); // type
    const int16_t width = in.i16();
    const int16_t height = in.i16();
    const int16_t rowBytes = in.i16();
    const uint8_t planes = in.u8();
    const uint8_t bitsPerPixel = in.u8();
    in.skip(std::min(gap, in.remaining()));
    const bool known = bitsPerPixel == 1 || bitsPerPixel == 24 || bitsPerPixel == 32;
    if (planes != 1 || !known || width <= 0 || height <= 0 || rowBytes < (width * bitsPerPixel + 7) / 8
        || qsizetype(rowBytes) * height > in.remaining())
        return std::nullopt;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const uint8_t *>(in.bytes(rowBytes).data());
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (bitsPerPixel == 1) {
                line[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            } else {
                const uint8_t *p = row + x * (bitsPerPixel / 8);
                line[x] = qRgb(p[2], p[1], p[0]);
            }
        }
    }
    return Bitmap16{image, bitsPerPixel == 1};
}

// A pattern brush from an old bitmap; one we cannot show becomes grey.
void PlaceableRecords::patternBrush(RecordReader &in, qsizetype gap)
{
    Brush brush = makeBrush(0, qRgb(128, 128, 128), 0);
    if (const auto pattern = readBitmap16(in, gap)) {
        brush.style = BrushStyle::Pattern;
        brush.image = m_builder.image(pattern->image, ImageUse::Opaque);
        brush.monochrome = pattern->monochrome;
    }
    create(brush);
}

// The bitmap blits. A record without a bitmap is recognised by its size:
// it then carries a reserved word where the bitmap-carrying form does not.
void PlaceableRecords::blit(uint16_t function, RecordReader &in, qsizetype recordWords)
{
    const bool stretch = function != fn::bitBlt && function != fn::dibBitBlt;
    const bool withoutBitmap = function != fn::stretchDib && recordWords == (function >> 8) + 3;
    Blit b{};
    b.rop = in.u32();
    b.alpha = 255;
    b.image = -1;
    const uint16_t usage = function == fn::stretchDib ? in.u16() : dibRgbColours;
    int32_t sw = 0;
    int32_t sh = 0;
    if (stretch) {
        sh = in.i16();
        sw = in.i16();
    }
    const int32_t sy = in.i16();
    const int32_t sx = in.i16();
    if (withoutBitmap)
        in.skip(2);
    const int32_t h = in.i16();
    const int32_t w = in.i16();
    const int32_t y = in.i16();
    const int32_t x = in.i16();
    if (!stretch) {
        sw = w;
        sh = h;
    }
    b.dest = {x, y, w, h};
    if (!withoutBitmap && ropUsesSource(b.rop)) {
        // The old device-dependent bitmaps of the plain blits are never met
        // in files written since Windows 3.0; such a blit draws nothing.
        if (function == fn::bitBlt || function == fn::stretchBlt)
            return;
        const QByteArrayView packed = in.bytes(in.remaining());
        const QImage decoded = m_builder.dib(packed, usage);
        if (decoded.isNull())
            return;
        // A device-independent bitmap stored bottom-up counts source rows
        // from its last one in the record that names it (StretchDIBits).
        const bool fromBottom = function == fn::stretchDib && dibIsBottomUp(packed);
        b.image = m_builder.image(decoded, imageUseForRop(b.rop));
        const float top = fromBottom ? float(decoded.height() - sy - sh) : float(sy);
        b.source = {float(sx), top, float(sw), float(sh)};
    }
    m_builder.add(b);
}

void PlaceableRecords::read(uint16_t function, RecordReader &in)
{
    switch (function) {
    case fn::setBkMode:
        m_builder.add(Set{Setting::BackgroundMode, in.u16()});
        break;
    case fn::setPolyFillMode:
        m_builder.add(Set{Setting::FillMode, in.u16()});
        break;
    case fn::setRop2:
        m_builder.add(Set{Setting::Rop2, in.u16()});
        break;
    case fn::setTextAlign:
        m_builder.add(Set{Setting::TextAlign, in.u16()});
        break;
    case fn::setBkColor:
        m_builder.add(Set{Setting::BackgroundColour, readColour(in)});
        break;
    case fn::setTextColor:
        m_builder.add(Set{Setting::TextColour, readColour(in)});
        break;
    case fn::setWindowOrg:
        m_builder.add(SetOrigin{Axis::Window, point(in)});
        break;
    case fn::setWindowExt:
        m_builder.add(SetExtent{Axis::Window, point(in)});
        break;
    case fn::offsetWindowOrg:
        m_builder.add(OffsetOrigin{Axis::Window, point(in)});
        break;
    case fn::scaleWindowExt: {
        const int32_t yDenom = in.i16();
        const int32_t yNum = in.i16();
        const int32_t xDenom = in.i16();
        const int32_t xNum = in.i16();
        m_builder.add(ScaleExtent{Axis::Window, xNum, xDenom, yNum, yDenom});
        break;
    }
    // The viewport and the mapping mode are ours: the bounding box's window
    // always fills the target, so those records are left out (see play()).
    case fn::saveDc:
        m_builder.add(SaveDc{});
        break;
    case fn::restoreDc:
        m_builder.add(RestoreDc{in.i16()});
        break;
    case fn::moveTo:
        m_builder.add(MoveTo{point(in)});
        break;
    case fn::lineTo:
        m_builder.add(LineTo{point(in)});
        break;
    case fn::polygon:
    case fn::polyline: {
        const uint32_t n = count(in);
        m_builder.add(Poly{function == fn::polygon ? PolyKind::Polygon : PolyKind::Polyline, m_builder.points(in, n, false)});
        break;
    }
    case fn::polyPolygon: {
        const uint16_t polygons = in.u16();
        const Span counts = m_builder.counts(in, polygons, false);
        const auto &all = m_builder.data().counts;
        const uint64_t total = std::accumulate(all.begin() + counts.first, all.end(), uint64_t{0});
        m_builder.add(PolyPoly{true, counts, m_builder.points(in, total, false)});
        break;
    }
    case fn::rectangle:
        m_builder.add(Shape{ShapeKind::Rectangle, box(in)});
        break;
    case fn::ellipse:
        m_builder.add(Shape{ShapeKind::Ellipse, box(in)});
        break;
    case fn::roundRect: {
        const int h = in.i16();
        const int w = in.i16();
        m_builder.add(RoundRect{box(in), QPoint(w, h)});
        break;
    }
    case fn::arc:
    case fn::pie:
    case fn::chord: {
        const QPoint end = point(in);
        const QPoint start = point(in);
        const ArcKind kind = function == fn::arc ? ArcKind::Arc : function == fn::pie ? ArcKind::Pie : ArcKind::Chord;
        m_builder.add(Arc{kind, box(in), start, end});
        break;
    }
    case fn::setPixel: {
        const QRgb colour = readColour(in);
        m_builder.add(SetPixel{point(in), colour});
        break;
    }
    case fn::textOut:
        text(in, false);
        break;
    case fn::extTextOut:
        text(in, true);
        break;
    case fn::intersectClipRect:
        m_builder.add(ClipRect{ClipKind::Intersect, box(in)});
        break;
    case fn::excludeClipRect:
        m_builder.add(ClipRect{ClipKind::Exclude, box(in)});
        break;
    case fn::offsetClipRgn:
        m_builder.add(OffsetClip{point(in)});
        break;
    case fn::selectClipRegion:
        m_builder.add(SelectClipRegion{{RegionRef::From::Slot, slot(in)}, mode::regionCopy, false});
        break;
    case fn::selectObject:
        m_builder.add(SelectObject{slot(in)});
        break;
    case fn::selectPalette:
    case fn::invertRegion:
        slot(in);
        break;
    case fn::deleteObject: {
        const uint32_t s = slot(in);
        m_slots.release(s);
        m_builder.add(DeleteObject{s});
        break;
    }
    case fn::createPenIndirect: {
        const uint16_t style = in.u16();
        const int16_t width = in.i16();
        in.skip(2); // height of the pen's point: unused
        create(makePen(style, width, readColour(in), true));
        break;
    }
    case fn::createBrushIndirect: {
        const uint16_t style = in.u16();
        const QRgb colour = readColour(in);
        create(makeBrush(style, colour, in.u16()));
        break;
    }
    case fn::createFontIndirect:
        font(in);
        break;
    case fn::createPalette:
    case fn::createBrush:
    case fn::createBitmapIndirect:
    case fn::createBitmap:
        create(Inert{});
        break;
    case fn::createRegion:
        region(in);
        break;
    case fn::createPatternBrush:
        // The bitmap's header is followed by its unused bits pointer and
        // 18 reserved bytes before the pattern itself.
        patternBrush(in, 4 + 18);
        break;
    case fn::dibCreatePatternBrush: {
        constexpr uint16_t oldBitmapPattern = 3;
        const uint16_t style = in.u16();
        const uint16_t usage = in.u16();
        if (style == oldBitmapPattern) {
            patternBrush(in, 0);
            break;
        }
        Brush brush = makeBrush(1, 0, 0);
        brush.image = m_builder.image(m_builder.dib(in.bytes(in.remaining()), usage), ImageUse::Opaque);
        if (brush.image >= 0)
            brush.style = BrushStyle::Pattern;
        create(brush);
        break;
    }
    case fn::fillRegion: {
        const uint32_t region = slot(in);
        const uint32_t brush = slot(in);
        m_builder.add(PaintRegion{RegionPaint::Fill, {RegionRef::From::Slot, region}, {BrushRef::From::Slot, brush}, {}});
        break;
    }
    case fn::frameRegion: {
        const uint32_t region = slot(in);
        const uint32_t brush = slot(in);
        const int h = in.i16();
        const int w = in.i16();
        m_builder.add(PaintRegion{RegionPaint::Frame, {RegionRef::From::Slot, region}, {BrushRef::From::Slot, brush},
                            {w, h}});
        break;
    }
    case fn::paintRegion:
        m_builder.add(PaintRegion{RegionPaint::Paint, {RegionRef::From::Slot, slot(in)}, {}, {}});
        break;
    case fn::patBlt: {
        const uint32_t rop = in.u32();
        const int32_t h = in.i16();
        const int32_t w = in.i16();
        const int32_t y = in.i16();
        const int32_t x = in.i16();
        m_builder.add(Blit{{x, y, w, h}, {}, -1, rop, 255});
        break;
    }
    case fn::bitBlt:
    case fn::stretchBlt:
    case fn::dibBitBlt:
    case fn::dibStretchBlt:
    case fn::stretchDib:
        blit(function, in, in.size() / 2);
        break;
    case fn::setDibToDev: {
        const uint16_t usage = in.u16();
        in.skip(2 + 2); // scan count and first scan: the bitmap holds all scans
        const int32_t sy = in.i16();
        const int32_t sx = in.i16();
        const int32_t h = in.i16();
        const int32_t w = in.i16();
        const int32_t y = in.i16();
        const int32_t x = in.i16();
        const QByteArrayView packed = in.bytes(in.remaining());
        const QImage decoded = m_builder.dib(packed, usage);
        if (decoded.isNull())
            break;
        const float top = dibIsBottomUp(packed) ? float(decoded.height() - sy - h) : float(sy);
        m_builder.add(Blit{{x, y, w, h}, {float(sx), top, float(w), float(h)},
                     m_builder.image(decoded, ImageUse::Opaque), mode::ropSrcCopy, 255});
        break;
    }
    default:
        // Escapes (comments), palette changes, flood fills and the settings
        // that only matter to a real screen or printer.
        break;
    }
}

} // namespace

Metafile::Data readPlaceable(QByteArrayView file)
{
    // Without the key the file does not claim to be a placeable metafile,
    // however short it is.
    if (file.size() < 4 || qFromLittleEndian<uint32_t>(file.data()) != wmf::placeableKey)
        throw Error(message::metafileNotValid);
    ByteReader in(file);
    std::array<uint16_t, 11> words{};
    for (uint16_t &word : words)
        word = in.u16();
    uint16_t checksum = 0;
    for (std::size_t i = 0; i + 1 < words.size(); ++i)
        checksum ^= words[i];
    if (checksum != words[10])
        throw Error(message::metafileNotValid);
    const auto left = int16_t(words[3]);
    const auto top = int16_t(words[4]);
    const auto right = int16_t(words[5]);
    const auto bottom = int16_t(words[6]);
    const uint16_t unitsPerInch = words[7] != 0 ? words[7] : defaultUnitsPerInch;

    in.skip(2); // file type (memory or disk): both are read alike
    if (in.u16() != wmf::headerWords)
        throw Error(message::metafileNotValid);
    // Version, file size (which some writers count with the placeable header),
    // largest record, unused word: the records themselves are authoritative.
    in.skip(2 + 4);
    const uint16_t objects = in.u16();
    in.skip(4 + 2);

    Metafile::Data data;
    data.boundingBox = QRectF(left, top, double(right) - left, double(bottom) - top);
    const auto pixels = [&](int units) { return std::max(1, int(std::lround(std::abs(units) * 96.0 / unitsPerInch))); };
    data.size = QSize(pixels(right - left), pixels(bottom - top));

    Builder builder(data);
    PlaceableRecords records(builder, objects);
    while (!in.atEnd()) {
        const qsizetype start = in.pos();
        const uint32_t size = in.u32(); // in words
        const uint16_t function = in.u16();
        if (function == fn::eof)
            break;
        if (size < recordHeaderBytes / 2)
            throw Error(message::metafileNotValid);
        if (uint64_t(size) * 2 > uint64_t(file.size() - start))
            throw Error(message::streamRead);
        const qsizetype bytes = qsizetype(size) * 2;
        RecordReader record(file.sliced(start, bytes), recordHeaderBytes);
        records.read(function, record);
        in.seek(start + bytes);
    }
    data.slotCount = records.reach();
    return data;
}

} // namespace picture::gdi
