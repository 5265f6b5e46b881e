// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// The enhanced metafile: a list of records, each a 32-bit type and a 32-bit
// size in bytes (a multiple of 4), the first one the header with the picture's
// bounds, frame and reference device. Coordinates are 32 bits, or 16 bits in
// the compact forms of the polygon records.

#include "emfplus.h"
#include "parse.h"
#include "records.h"

#include "picture/byte_reader.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <variant>

namespace picture::gdi {

namespace {

// Turns the bytes of an enhanced metafile into a Metafile::Data: the frame and pixel size computed
// from the header, and a list of drawing steps. readEnhanced walks the records by their sizes and
// gives each to EnhancedRecords::read, which decodes the fields in file order and adds steps
// through a shared Builder. Object indices are checked against the table size from the header, and
// the highest slot created or used sets slotCount. EMF+ data found in comment records is gathered
// apart and joins the steps in finish, so finish has to follow the last record. A broken structure
// throws Error and ends the reading, while an unusable value, such as a transform that is not
// finite, drops just its own step.
constexpr uint32_t headerBytes = 88;
// The 88 bytes above, 12 bytes of pixel format and OpenGL fields, then 8 bytes for the device size
// in micrometres: 88 + 12 + 8 = 108.
constexpr uint32_t headerWithMicrometres = 108;
// Indices with the top bit set name GDI's stock objects.
constexpr uint32_t stockBit = 0x80000000;
constexpr uint32_t tableLimit = 65535;

namespace rec = emf::rec;

QPoint point32(RecordReader &in)
{
    const int x = in.i32();
    const int y = in.i32();
    return {x, y};
}

// Takes 16 bytes in the order left, top, right, bottom. The edges are kept as stored, so a box may
// come out with its right edge before its left.
Box box32(RecordReader &in)
{
    Box b;
    b.left = in.i32();
    b.top = in.i32();
    b.right = in.i32();
    b.bottom = in.i32();
    return b;
}

QString utf16(QByteArrayView bytes)
{
    // An odd last byte is dropped by the division. Each unit is read as little-endian whatever the
    // host is, so the bytes 41 00 42 00 give "AB".
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(qFromLittleEndian<char16_t>(bytes.data() + 2 * i));
    return text;
}

// Name of a font, up to its terminating zero.
QString faceName(RecordReader &in, qsizetype units)
{
    // A record that ends inside the name field still yields a name: with 32 units wanted and 20
    // bytes left, 10 units are read.
    const QString name = utf16(in.bytes(std::min(units, in.remaining() / 2) * 2));
    const qsizetype end = name.indexOf(QChar(0));
    return end < 0 ? name : name.first(end);
}

// Reads the six numbers before judging them, so the reader stands behind the transform even when
// the result is empty. Callers then leave out the step or carry on without the transform.
std::optional<std::array<float, 6>> readTransform(RecordReader &in)
{
    std::array<float, 6> m{};
    for (float &v : m)
        v = in.f32();
    // GDI refuses a transform it cannot compute with; so do we.
    if (!std::all_of(m.begin(), m.end(), [](float v) { return std::isfinite(v); }))
        return std::nullopt;
    return m;
}

// The picture's own size in whole pixels, within what a QSize can hold.
QSize pixelSize(double width, double height)
{
    // Written as v >= 1 so that a NaN, like any value below 1, ends up as 1. The cap is applied
    // before the cast, since converting a double too large for int is undefined: 793.7 gives 794,
    // 1e12 gives 16777216.
    const auto side = [](double v) { return v >= 1 ? int(std::min(std::round(v), double(1 << 24))) : 1; };
    return {side(width), side(height)};
}

// Decoder for the records after the header. It holds what must last from one record to the next:
// the limit for object indices, the highest slot used so far and the EMF+ data gathered from
// comments. Call read for each record in file order, then finish once; reach is final after the
// last read.
class EnhancedRecords
{
public:
    EnhancedRecords(Builder &builder, uint32_t handles)
        : m_builder{builder}, m_tableSize{std::min(handles, tableLimit)}, m_plus{builder}
    {
    }

    void read(uint32_t type, RecordReader &in);
    // One past the highest slot that was created, selected or used as a region's brush, and 0 when
    // there was none. With slots 1 and 4 in use it is 5. Deleting a slot does not count.
    uint32_t reach() const { return m_reach; }
    // Adds the EMF+ drawing when the plain records cannot stand for it.
    void finish();

private:
    // Reads the slot that a creating record fills. With a table of 5, indices 0 to 4 pass and 5
    // throws. An index with the stock bit set fails here too, because the table holds at most
    // 65535 entries.
    uint32_t handle(RecordReader &in)
    {
        const uint32_t index = in.u32();
        if (index >= m_tableSize)
            throw Error(message::metafileNotValid);
        m_reach = std::max(m_reach, index + 1);
        return index;
    }

    // Stores the object in the builder and adds a step that ties it to the slot. The tie is a step
    // of its own because a slot can be deleted and filled again, so what it names depends on the
    // position in the list.
    void create(uint32_t slot, Object object) { m_builder.add(CreateObject{slot, m_builder.object(std::move(object))}); }

    void poly(uint32_t type, RecordReader &in);
    void polyPoly(uint32_t type, RecordReader &in);
    void polyDraw(RecordReader &in, bool wide);
    void select(RecordReader &in);
    void font(RecordReader &in);
    void extPen(RecordReader &in);
    void patternBrush(RecordReader &in, bool monochrome);
    void text(RecordReader &in, bool wide);
    void smallText(RecordReader &in);
    Region regionData(RecordReader &in, uint32_t length);
    void paintRegion(uint32_t type, RecordReader &in);
    void blit(uint32_t type, RecordReader &in);
    void dibBlit(uint32_t type, RecordReader &in);
    void gradient(RecordReader &in);

    // Borrowed from the caller, who keeps it alive as long as this object.
    Builder &m_builder;
    // Exclusive upper limit for slot indices, fixed at construction.
    uint32_t m_tableSize;
    // One past the highest slot used; it only grows.
    uint32_t m_reach{0};
    // Collects EMF+ data over several comment records; its steps stay here until finish takes
    // them.
    PlusRecords m_plus;
};

// Handles the ten records that hold a single run of points. The switch names the curves and open
// lines; the two polygon types fall through to the default and keep the initial kind.
void EnhancedRecords::poly(uint32_t type, RecordReader &in)
{
    PolyKind kind = PolyKind::Polygon;
    switch (type) {
    case rec::polyBezier:
    case rec::polyBezier16:
        kind = PolyKind::Bezier;
        break;
    case rec::polyline:
    case rec::polyline16:
        kind = PolyKind::Polyline;
        break;
    case rec::polyBezierTo:
    case rec::polyBezierTo16:
        kind = PolyKind::BezierTo;
        break;
    case rec::polylineTo:
    case rec::polylineTo16:
        kind = PolyKind::PolylineTo;
        break;
    default:
        break;
    }
    in.skip(16); // bounds
    const uint32_t n = in.u32();
    // Of the types that get here, the 32-bit forms are numbered below polyBezier16 and the 16-bit
    // forms from it upwards, so one comparison gives the coordinate width. A type added to this
    // method has to fit that order.
    m_builder.add(Poly{kind, m_builder.points(in, n, type < rec::polyBezier16)});
}

// Reads the point count of each part, then the points of all parts as one run.
void EnhancedRecords::polyPoly(uint32_t type, RecordReader &in)
{
    in.skip(16); // bounds
    const uint32_t polys = in.u32();
    const uint32_t total = in.u32();
    const Span counts = m_builder.counts(in, polys, true);
    const auto &all = m_builder.data().counts;
    // Summed in 64 bits because two counts of 0x80000000 would wrap to 0 in 32 bits and pass the
    // check below.
    uint64_t sum = 0;
    // The counts just read are the tail of the shared list, so running from their first entry to
    // the end covers these and no others. Nothing may be appended between the read and this loop.
    for (auto i = all.begin() + counts.first; i != all.end(); ++i)
        sum += *i;
    // The parts may not claim more points than the record announces: counts 3 and 4 pass with a
    // total of 7 and throw with 6. A larger total is accepted and leaves points that belong to no
    // part.
    if (sum > total)
        throw Error(message::metafileNotValid);
    const bool closed = type == rec::polyPolygon || type == rec::polyPolygon16;
    m_builder.add(PolyPoly{closed, counts, m_builder.points(in, total, type == rec::polyPolygon || type == rec::polyPolyline)});
}

// The points come first in the record, followed by one type byte for each of them. The types go
// into the shared counts list, so the step carries two spans of equal length into different lists.
void EnhancedRecords::polyDraw(RecordReader &in, bool wide)
{
    in.skip(16); // bounds
    const uint32_t n = in.u32();
    const Span points = m_builder.points(in, n, wide);
    // Checked before the loop, so a false count fails before the list grows.
    in.need(n, 1);
    auto &counts = m_builder.data().counts;
    // Has to be taken before the loop appends: with 10 entries in the list and n = 4 the span
    // starts at 10 and covers entries 10 to 13.
    const Span types{uint32_t(counts.size()), n};
    for (uint32_t i = 0; i < n; ++i)
        counts.push_back(in.u8());
    m_builder.add(PolyDraw{points, types});
}

// A stock object is passed on by its number without the top bit, so 0x80000005 becomes stock
// object 5. It takes no slot and leaves m_reach alone.
void EnhancedRecords::select(RecordReader &in)
{
    const uint32_t index = in.u32();
    if (index & stockBit) {
        m_builder.add(SelectStock{index & ~stockBit});
        return;
    }
    if (index >= m_tableSize)
        throw Error(message::metafileNotValid);
    // Raised here as well as on creation, so slotCount also covers a slot that is selected without
    // having been created. The check above keeps index + 1 from overflowing.
    m_reach = std::max(m_reach, index + 1);
    m_builder.add(SelectObject{index});
}

void EnhancedRecords::font(RecordReader &in)
{
    const uint32_t slot = handle(in);
    Font f;
    // The sign is kept because it has a meaning in GDI: a negative height measures the characters,
    // a positive one the whole cell.
    f.height = in.i32();
    f.width = in.i32();
    f.escapement = in.i32();
    in.skip(4); // orientation of single characters, which GDI itself ignores
    f.weight = in.i32();
    f.italic = in.u8() != 0;
    f.underline = in.u8() != 0;
    f.strikeOut = in.u8() != 0;
    f.charSet = in.u8();
    in.skip(4); // precision, quality, pitch and family
    // The field holds 32 UTF-16 units, and the name ends at the first zero. What the record stores
    // after it is not read.
    f.face = faceName(in, 32);
    create(slot, f);
}

void EnhancedRecords::extPen(RecordReader &in)
{
    constexpr uint32_t geometric = 0x00010000;
    constexpr uint32_t nullBrush = 1;
    const uint32_t slot = handle(in);
    in.skip(16); // a bitmap for pattern pens: drawn in the pen's colour instead
    const uint32_t style = in.u32();
    const uint32_t width = in.u32();
    const uint32_t brushStyle = in.u32();
    const QRgb colour = readColour(in);
    // Only a geometric pen passes its width on; any other goes in with width 0, whatever the
    // record says.
    Pen pen = makePen(style, (style & geometric) ? width : 0, colour, false);
    // Set after makePen, because a null brush makes the pen invisible regardless of its line
    // style.
    if (brushStyle == nullBrush)
        pen.style = PenStyle::Null;
    create(slot, pen);
}

void EnhancedRecords::patternBrush(RecordReader &in, bool monochrome)
{
    const uint32_t slot = handle(in);
    const uint32_t usage = in.u32();
    const uint32_t infoOffset = in.u32();
    const uint32_t infoSize = in.u32();
    const uint32_t bitsOffset = in.u32();
    const uint32_t bitsSize = in.u32();
    // Starts as GDI's null brush, style 1. If the builder returns no image for the bitmap, that
    // style stays and the slot is still filled, so later records that select it find an object.
    Brush brush = makeBrush(1, 0, 0);
    brush.image = m_builder.image(m_builder.dib(in.block(infoOffset, infoSize), in.block(bitsOffset, bitsSize), usage),
                            ImageUse::Opaque);
    if (brush.image >= 0)
        brush.style = BrushStyle::Pattern;
    brush.monochrome = monochrome;
    create(slot, brush);
}

void EnhancedRecords::text(RecordReader &in, bool wide)
{
    in.skip(16); // bounds
    // Graphics mode and the two scales of the compatible mode, which only
    // printers of the 1990s honoured.
    in.skip(12);
    // Zero-initialised, so text without a distance array keeps an empty dx.
    Text t{};
    t.reference = point32(in);
    const uint32_t chars = in.u32();
    const uint32_t stringOffset = in.u32();
    t.options = in.u32();
    t.rect = box32(in);
    const uint32_t dxOffset = in.u32();
    QByteArrayView bytes;
    // Without characters the offsets are not followed, so their values do not matter. The step is
    // still added with an empty string, because the options can ask for the rectangle to be
    // filled.
    if (chars > 0) {
        // The product is formed in 64 bits: 0x80000001 characters of 2 bytes would come out as 2
        // bytes in 32 bits and pass the range check.
        bytes = in.block(stringOffset, uint64_t(chars) * (wide ? 2 : 1));
        if (dxOffset != 0) {
            // With textPdy each character has a horizontal and a vertical advance of 4 bytes each,
            // so 10 characters take 80 bytes instead of 40.
            const uint32_t stride = (t.options & mode::textPdy) ? 8 : 4;
            RecordReader advances(in.block(dxOffset, uint64_t(chars) * stride), 0);
            t.dx = m_builder.advances(advances, chars, stride);
        }
    }
    t.eightBit = !wide;
    t.string = wide ? m_builder.string(utf16(bytes)) : m_builder.ansiString(bytes);
    m_builder.add(t);
}

// The compact text record: no bounds, no offsets and no advances. The characters follow the fixed
// fields directly, so every optional field before them must be consumed exactly.
void EnhancedRecords::smallText(RecordReader &in)
{
    constexpr uint32_t noRect = 0x0100;
    constexpr uint32_t eightBit = 0x0200;
    Text t{};
    t.reference = point32(in);
    const uint32_t chars = in.u32();
    t.options = in.u32();
    in.skip(12); // graphics mode and scales, as in the other text records
    // The rectangle is present in the record only when this flag is clear. Reading it regardless
    // would take 16 bytes of the string for coordinates.
    if (!(t.options & noRect))
        t.rect = box32(in);
    const bool narrow = t.options & eightBit;
    // Comes before the product below, so the character count is known to fit the record when it is
    // multiplied.
    in.need(chars, narrow ? 1 : 2);
    const QByteArrayView bytes = in.bytes(qsizetype(chars) * (narrow ? 1 : 2));
    t.eightBit = narrow;
    t.string = narrow ? m_builder.ansiString(bytes) : m_builder.string(utf16(bytes));
    // These two bits describe the layout of this record and not the drawing, so they are removed
    // before the options are handed on.
    t.options &= ~(noRect | eightBit);
    m_builder.add(t);
}

// Region data: a 32-byte header (its own size, type, rectangle count, bounds)
// and the rectangles.
Region EnhancedRecords::regionData(RecordReader &in, uint32_t length)
{
    constexpr uint32_t regionHeaderBytes = 32;
    // A reader over just these bytes keeps the rectangles within the stated length, and moves the
    // outer reader past the whole block.
    RecordReader data(in.bytes(length), 0);
    const uint32_t headerSize = data.u32();
    data.skip(4); // type: rectangles is the only one
    const uint32_t count = data.u32();
    // Must precede the subtraction below, which would wrap for a size under 12.
    if (headerSize < regionHeaderBytes)
        throw Error(message::metafileNotValid);
    // Size, type and count are 12 bytes already read. For the usual header of 32 this skips 20:
    // the data size and the bounds. A longer header is skipped to its end.
    data.skip(headerSize - 12);
    // Checked before reserve, so a false count cannot request a huge allocation. Three rectangles
    // need 48 bytes.
    data.need(count, 16);
    Region region;
    region.boxes.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        region.boxes.push_back(box32(data));
    return region;
}

void EnhancedRecords::paintRegion(uint32_t type, RecordReader &in)
{
    // Selecting a clipping region is the one record here without leading bounds, so it is handled
    // before the skip below.
    if (type == rec::extSelectClipRgn) {
        const uint32_t length = in.u32();
        const uint32_t combine = in.u32();
        // No region data resets the clipping region (with the copy mode).
        if (length == 0) {
            m_builder.add(SelectClipRegion{{}, combine, true});
            return;
        }
        const uint32_t object = m_builder.object(regionData(in, length));
        m_builder.add(SelectClipRegion{{RegionRef::From::Object, object}, combine, true});
        return;
    }
    in.skip(16); // bounds
    // The length comes ahead of the brush index and the frame size, but the region data follows
    // them. It is therefore kept until the end, and the reads in between must stay in this order.
    const uint32_t length = in.u32();
    PaintRegion paint{RegionPaint::Paint, {}, {}, {}};
    // Painting a region uses the brush currently selected and stores no index; filling and framing
    // name their own brush.
    if (type != rec::paintRgn) {
        const uint32_t index = in.u32();
        paint.kind = type == rec::fillRgn ? RegionPaint::Fill : RegionPaint::Frame;
        if (index & stockBit) {
            paint.brush = {BrushRef::From::Stock, index & ~stockBit};
        } else {
            if (index >= m_tableSize)
                throw Error(message::metafileNotValid);
            m_reach = std::max(m_reach, index + 1);
            paint.brush = {BrushRef::From::Slot, index};
        }
    }
    // Width and height of the frame, stored between the brush index and the region data in this
    // type alone.
    if (type == rec::frameRgn)
        paint.frame = point32(in);
    paint.region = {RegionRef::From::Object, m_builder.object(regionData(in, length))};
    m_builder.add(paint);
}

// The bitmap's alpha channel, which a plain 32-bit bitmap carries in the
// fourth byte of each pixel but readers of plain bitmaps ignore. An alpha
// blend with per-pixel alpha relies on it, premultiplied.
QImage withStoredAlpha(const QImage &decoded, QByteArrayView info, QByteArrayView bits)
{
    constexpr uint16_t alphaBitCount = 32;
    // Offset 14 holds the bits per pixel and offset 16 the compression, 0 meaning plain pixels.
    // The size test comes first because both reads need the 40-byte header. Anything but
    // uncompressed 32-bit data is returned as decoded.
    if (info.size() < 40 || qFromLittleEndian<uint16_t>(info.data() + 14) != alphaBitCount
        || qFromLittleEndian<uint32_t>(info.data() + 16) != 0)
        return decoded;
    const int w = decoded.width();
    const int h = decoded.height();
    // Rows of 4-byte pixels need no padding, so 10 by 5 pixels take 200 bytes. Shorter data keeps
    // the decoded image.
    if (bits.size() < qsizetype(w) * h * 4)
        return decoded;
    const bool bottomUp = dibIsBottomUp(info);
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        // The image is filled from the top, while a bottom-up bitmap stores its last row first:
        // with h = 5, row 0 is read from stored row 4.
        const char *src = bits.data() + qsizetype(bottomUp ? h - 1 - y : y) * w * 4;
        auto *dst = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int a = uint8_t(src[4 * x + 3]);
            // A premultiplied colour may not exceed its alpha, so a stored 200 with alpha 128
            // becomes 128. The bytes lie in the order blue, green, red, alpha, which is why red is
            // channel 2 below.
            const auto channel = [&](int i) { return std::min<int>(uint8_t(src[4 * x + i]), a); };
            dst[x] = qRgba(channel(2), channel(1), channel(0), a);
        }
    }
    return image;
}

// BITBLT, STRETCHBLT, ALPHABLEND and TRANSPARENTBLT: a destination rectangle,
// an operation, and an optional source bitmap with its own transform.
void EnhancedRecords::blit(uint32_t type, RecordReader &in)
{
    constexpr uint32_t perPixelAlpha = 0x01;
    in.skip(16); // bounds
    Blit b{};
    // Stands for a blit without a bitmap, as when an operation just fills the rectangle.
    b.image = -1;
    b.alpha = 255;
    const int32_t x = in.i32();
    const int32_t y = in.i32();
    const int32_t w = in.i32();
    const int32_t h = in.i32();
    b.dest = {x, y, w, h};
    const uint32_t operation = in.u32();
    const int32_t sx = in.i32();
    const int32_t sy = in.i32();
    const auto sourceTransform = readTransform(in);
    in.skip(4); // background colour of the source: for monochrome sources on colour screens
    const uint32_t usage = in.u32();
    const uint32_t infoOffset = in.u32();
    const uint32_t infoSize = in.u32();
    const uint32_t bitsOffset = in.u32();
    const uint32_t bitsSize = in.u32();
    // BITBLT stores no source size because it does not scale; the destination's size serves for
    // both. The other types have their own size as the last two fixed fields.
    int32_t sw = w;
    int32_t sh = h;
    if (type != rec::bitBlt) {
        sw = in.i32();
        sh = in.i32();
    }

    ImageUse use = ImageUse::Opaque;
    std::optional<QRgb> transparent;
    switch (type) {
    case rec::alphaBlend:
        // The operation field holds the blend: constant alpha in its third
        // byte, the per-pixel flag in its fourth.
        b.rop = mode::ropSrcCopy;
        // An operation of 0x01800000 gives a constant alpha of 0x80, which is 128, and has the
        // per-pixel flag set.
        b.alpha = uint8_t(operation >> 16);
        if ((operation >> 24) & perPixelAlpha)
            use = ImageUse::Alpha;
        break;
    case rec::transparentBlt:
        b.rop = mode::ropSrcCopy;
        // The colour has red in its lowest byte, so 0x000000FF is pure red.
        transparent = qRgb(int(operation & 0xFF), int((operation >> 8) & 0xFF), int((operation >> 16) & 0xFF));
        break;
    default:
        b.rop = operation;
        use = imageUseForRop(operation);
        break;
    }
    // A bitmap in the record is ignored when the operation does not use a source.
    if (infoSize != 0 && ropUsesSource(b.rop)) {
        const QByteArrayView info = in.block(infoOffset, infoSize);
        const QByteArrayView bits = in.block(bitsOffset, bitsSize);
        QImage decoded = m_builder.dib(info, bits, usage);
        if (decoded.isNull())
            return;
        // Goes back to the raw bytes, because the decoded image does not carry the stored alpha.
        if (use == ImageUse::Alpha)
            decoded = withStoredAlpha(decoded, info, bits);
        b.image = m_builder.image(decoded, use, transparent);
        QRectF source(sx, sy, sw, sh);
        if (sourceTransform) {
            const auto &m = *sourceTransform;
            // Maps the source rectangle into the bitmap's pixels: a shift by 10 turns 0 to 100
            // into 10 to 110. A rotation yields the upright rectangle around the result. Without a
            // usable transform the rectangle stays as read.
            const QRectF mapped = QTransform(m[0], m[1], m[2], m[3], m[4], m[5]).mapRect(source);
            if (std::isfinite(mapped.x()) && std::isfinite(mapped.y()) && std::isfinite(mapped.width())
                && std::isfinite(mapped.height()))
                source = mapped;
        }
        b.source = {float(source.x()), float(source.y()), float(source.width()), float(source.height())};
    } else if (type == rec::alphaBlend || type == rec::transparentBlt) {
        // These two operations have nothing to draw without a bitmap. Other operations go on and
        // are added without an image.
        return;
    }
    m_builder.add(b);
}

// STRETCHDIBITS and SETDIBITSTODEVICE: source rectangles count rows from the
// bottom of a bottom-up bitmap.
void EnhancedRecords::dibBlit(uint32_t type, RecordReader &in)
{
    in.skip(16); // bounds
    const int32_t x = in.i32();
    const int32_t y = in.i32();
    const int32_t sx = in.i32();
    const int32_t sy = in.i32();
    const int32_t sw = in.i32();
    const int32_t sh = in.i32();
    const uint32_t infoOffset = in.u32();
    const uint32_t infoSize = in.u32();
    const uint32_t bitsOffset = in.u32();
    const uint32_t bitsSize = in.u32();
    const uint32_t usage = in.u32();
    Blit b{};
    b.image = -1;
    b.alpha = 255;
    b.rop = mode::ropSrcCopy;
    // SETDIBITSTODEVICE has neither a destination size nor an operation, so it copies at the
    // source's size. STRETCHDIBITS replaces all three from its last fields.
    int32_t w = sw;
    int32_t h = sh;
    if (type == rec::stretchDiBits) {
        b.rop = in.u32();
        w = in.i32();
        h = in.i32();
    }
    b.dest = {x, y, w, h};
    if (infoSize != 0 && ropUsesSource(b.rop)) {
        const QByteArrayView info = in.block(infoOffset, infoSize);
        const QImage decoded = m_builder.dib(info, in.block(bitsOffset, bitsSize), usage);
        if (decoded.isNull())
            return;
        b.image = m_builder.image(decoded, imageUseForRop(b.rop));
        // Converts to rows counted from the top, as in the decoded image: for a bottom-up bitmap
        // 100 rows high, sy = 10 and sh = 30 give a top of 100 - 10 - 30 = 60. Working in double
        // avoids integer overflow with extreme values.
        const double top = dibIsBottomUp(info) ? double(decoded.height()) - sy - sh : double(sy);
        b.source = {float(sx), float(top), float(sw), float(sh)};
    }
    m_builder.add(b);
}

// Reads coloured vertices, then index groups that join them: two corners for a rectangle, three
// for a triangle. The indices go into the shared counts list and stay relative to this record's
// own vertices.
void EnhancedRecords::gradient(RecordReader &in)
{
    constexpr uint32_t triangles = 2;
    in.skip(16); // bounds
    const uint32_t vertexCount = in.u32();
    const uint32_t shapes = in.u32();
    const uint32_t fillMode = in.u32();
    // Modes 0 and 1 are the two directions of rectangle gradients; a mode above 2 is skipped
    // without an error.
    if (fillMode > triangles)
        return;
    in.need(vertexCount, 16);
    auto &data = m_builder.data();
    const Span vertices{uint32_t(data.vertices.size()), vertexCount};
    for (uint32_t i = 0; i < vertexCount; ++i) {
        const QPoint p = point32(in);
        // Channels are 16 bits wide with the useful part in the high byte, so 0x8000 becomes 128
        // and 0xFF00 becomes 255.
        const int r = in.u16() >> 8;
        const int g = in.u16() >> 8;
        const int b = in.u16() >> 8;
        in.skip(2); // alpha: GDI's gradients ignore it
        data.vertices.push_back({p, qRgb(r, g, b)});
    }
    const uint32_t corners = fillMode == triangles ? 3 : 2;
    // Formed in 64 bits and checked against the record, whose size is itself a 32-bit number. Once
    // this passes, the 32-bit products below cannot wrap.
    in.need(uint64_t(shapes) * corners, 4);
    const Span indices{uint32_t(data.counts.size()), shapes * corners};
    for (uint32_t i = 0; i < shapes * corners; ++i) {
        const uint32_t index = in.u32();
        // With 4 vertices the valid indices are 0 to 3; whoever draws the step can rely on that.
        if (index >= vertexCount)
            throw Error(message::metafileNotValid);
        data.counts.push_back(index);
    }
    m_builder.add(GradientFill{vertices, indices, fillMode});
}

// Decodes one record into steps, often one, sometimes none. A case need not consume the whole
// record, since the caller moves on by the record's size and not by the reader's position.
void EnhancedRecords::read(uint32_t type, RecordReader &in)
{
    switch (type) {
    case rec::polyBezier:
    case rec::polygon:
    case rec::polyline:
    case rec::polyBezierTo:
    case rec::polylineTo:
    case rec::polyBezier16:
    case rec::polygon16:
    case rec::polyline16:
    case rec::polyBezierTo16:
    case rec::polylineTo16:
        poly(type, in);
        break;
    case rec::polyPolyline:
    case rec::polyPolygon:
    case rec::polyPolyline16:
    case rec::polyPolygon16:
        polyPoly(type, in);
        break;
    case rec::polyDraw:
    case rec::polyDraw16:
        polyDraw(in, type == rec::polyDraw);
        break;
    case rec::setWindowExtEx:
        m_builder.add(SetExtent{Axis::Window, point32(in)});
        break;
    case rec::setWindowOrgEx:
        m_builder.add(SetOrigin{Axis::Window, point32(in)});
        break;
    case rec::setViewportExtEx:
        m_builder.add(SetExtent{Axis::Viewport, point32(in)});
        break;
    case rec::setViewportOrgEx:
        m_builder.add(SetOrigin{Axis::Viewport, point32(in)});
        break;
    case rec::scaleViewportExtEx:
    case rec::scaleWindowExtEx: {
        const int32_t xNum = in.i32();
        const int32_t xDenom = in.i32();
        const int32_t yNum = in.i32();
        const int32_t yDenom = in.i32();
        m_builder.add(ScaleExtent{type == rec::scaleWindowExtEx ? Axis::Window : Axis::Viewport, xNum, xDenom, yNum, yDenom});
        break;
    }
    case rec::setMapMode:
        m_builder.add(SetMapMode{in.u32()});
        break;
    case rec::setPixelV: {
        const QPoint p = point32(in);
        m_builder.add(SetPixel{p, readColour(in)});
        break;
    }
    case rec::setBkMode:
        m_builder.add(Set{Setting::BackgroundMode, in.u32()});
        break;
    case rec::setPolyFillMode:
        m_builder.add(Set{Setting::FillMode, in.u32()});
        break;
    case rec::setRop2:
        m_builder.add(Set{Setting::Rop2, in.u32()});
        break;
    case rec::setTextAlign:
        m_builder.add(Set{Setting::TextAlign, in.u32()});
        break;
    case rec::setTextColor:
        m_builder.add(Set{Setting::TextColour, readColour(in)});
        break;
    case rec::setBkColor:
        m_builder.add(Set{Setting::BackgroundColour, readColour(in)});
        break;
    case rec::setArcDirection: {
        constexpr uint32_t clockwise = 2;
        // Stored as 1 for clockwise and 0 for any other value.
        m_builder.add(Set{Setting::ArcClockwise, in.u32() == clockwise});
        break;
    }
    case rec::offsetClipRgn:
        m_builder.add(OffsetClip{point32(in)});
        break;
    case rec::moveToEx:
        m_builder.add(MoveTo{point32(in)});
        break;
    case rec::lineTo:
        m_builder.add(LineTo{point32(in)});
        break;
    case rec::excludeClipRect:
        m_builder.add(ClipRect{ClipKind::Exclude, box32(in)});
        break;
    case rec::intersectClipRect:
        m_builder.add(ClipRect{ClipKind::Intersect, box32(in)});
        break;
    case rec::saveDc:
        m_builder.add(SaveDc{});
        break;
    case rec::restoreDc:
        // Signed because GDI counts relative to the current state: -1 restores the latest save.
        m_builder.add(RestoreDc{in.i32()});
        break;
    case rec::setWorldTransform:
        // A refused transform adds no step, so the one in force before stays.
        if (const auto m = readTransform(in))
            m_builder.add(ModifyWorld{mode::worldSet, *m});
        break;
    case rec::modifyWorldTransform: {
        const auto m = readTransform(in);
        const uint32_t how = in.u32();
        if (m)
            m_builder.add(ModifyWorld{how, *m});
        break;
    }
    case rec::selectObject:
        select(in);
        break;
    case rec::deleteObject:
    case rec::deleteColorSpace: {
        const uint32_t index = in.u32();
        // Deleting a stock object has no effect in GDI, so no step is added.
        if (index & stockBit)
            break;
        if (index >= m_tableSize)
            throw Error(message::metafileNotValid);
        // Does not raise m_reach, so the index in this step can lie at or above slotCount if the
        // slot was never created or used.
        m_builder.add(DeleteObject{index});
        break;
    }
    case rec::createPen: {
        const uint32_t slot = handle(in);
        const uint32_t style = in.u32();
        const int32_t width = in.i32();
        in.skip(4); // height of the pen's point: unused
        create(slot, makePen(style, width, readColour(in), true));
        break;
    }
    case rec::extCreatePen:
        extPen(in);
        break;
    case rec::createBrushIndirect: {
        const uint32_t slot = handle(in);
        // Style and colour are read into locals because C++ leaves the order of function arguments
        // open; a call may hold only one read.
        const uint32_t style = in.u32();
        const QRgb colour = readColour(in);
        create(slot, makeBrush(style, colour, in.u32()));
        break;
    }
    case rec::createMonoBrush:
    case rec::createDibPatternBrushPt:
        patternBrush(in, type == rec::createMonoBrush);
        break;
    case rec::createPalette:
    case rec::createColorSpace:
    case rec::createColorSpaceW:
        // Palettes and colour spaces change nothing in the drawing, but they occupy slots of the
        // same table, so the slot is filled with an object that does nothing.
        create(handle(in), Inert{});
        break;
    case rec::selectPalette: {
        const uint32_t index = in.u32();
        // The index is checked as in the other records, though no step follows from it.
        if (!(index & stockBit) && index >= m_tableSize)
            throw Error(message::metafileNotValid);
        break;
    }
    case rec::extCreateFontIndirectW:
        font(in);
        break;
    case rec::rectangle:
        m_builder.add(Shape{ShapeKind::Rectangle, box32(in)});
        break;
    case rec::ellipse:
        m_builder.add(Shape{ShapeKind::Ellipse, box32(in)});
        break;
    case rec::roundRect: {
        const Box b = box32(in);
        m_builder.add(RoundRect{b, point32(in)});
        break;
    }
    case rec::arc:
    case rec::arcTo:
    case rec::chord:
    case rec::pie: {
        const Box b = box32(in);
        const QPoint start = point32(in);
        const QPoint end = point32(in);
        const ArcKind kind = type == rec::arc ? ArcKind::Arc
            : type == rec::arcTo              ? ArcKind::ArcTo
            : type == rec::chord              ? ArcKind::Chord
                                              : ArcKind::Pie;
        m_builder.add(Arc{kind, b, start, end});
        break;
    }
    case rec::angleArc: {
        const QPoint centre = point32(in);
        const uint32_t radius = in.u32();
        const float start = in.f32();
        const float sweep = in.f32();
        // Both angles must be finite; otherwise the arc is left out and the reading goes on.
        if (std::isfinite(start) && std::isfinite(sweep))
            m_builder.add(AngleArc{centre, radius, start, sweep});
        break;
    }
    case rec::beginPath:
        m_builder.add(Path{PathStep::Begin});
        break;
    case rec::endPath:
        m_builder.add(Path{PathStep::End});
        break;
    case rec::closeFigure:
        m_builder.add(Path{PathStep::CloseFigure});
        break;
    case rec::fillPath:
        m_builder.add(Path{PathStep::Fill});
        break;
    case rec::strokePath:
        m_builder.add(Path{PathStep::Stroke});
        break;
    case rec::strokeAndFillPath:
        m_builder.add(Path{PathStep::StrokeAndFill});
        break;
    case rec::abortPath:
        m_builder.add(Path{PathStep::Abort});
        break;
    case rec::widenPath:
        m_builder.add(Path{PathStep::Widen});
        break;
    case rec::selectClipPath:
        m_builder.add(SelectClipPath{in.u32()});
        break;
    case rec::fillRgn:
    case rec::frameRgn:
    case rec::paintRgn:
    case rec::extSelectClipRgn:
        paintRegion(type, in);
        break;
    case rec::extTextOutA:
    case rec::extTextOutW:
        text(in, type == rec::extTextOutW);
        break;
    case rec::smallTextOut:
        smallText(in);
        break;
    case rec::bitBlt:
    case rec::stretchBlt:
    case rec::alphaBlend:
    case rec::transparentBlt:
        blit(type, in);
        break;
    case rec::stretchDiBits:
    case rec::setDiBitsToDevice:
        dibBlit(type, in);
        break;
    case rec::gradientFill:
        gradient(in);
        break;
    case rec::comment: {
        // Comments are free-form; those that carry EMF+ records say so.
        const uint32_t length = std::min<uint32_t>(in.u32(), uint32_t(in.remaining()));
        // Bounded to the comment's own length, so padding at the end of the record is not taken
        // for EMF+ data.
        RecordReader data(in.bytes(length), 0);
        // The length is tested first because a comment shorter than 4 bytes is valid and has no
        // signature to read. Of a 20-byte EMF+ comment, the 16 bytes after the signature are
        // passed on.
        if (length >= 4 && data.u32() == emfplus::commentSignature)
            m_plus.read(data.bytes(data.remaining()));
        break;
    }
    default:
        // Palettes, colour management, flood fills and the settings that
        // only matter to a real screen or printer.
        break;
    }
}

// Whether a step puts anything on the target: each kind of step says so.
bool draws(const Op &step)
{
    // Takes the answer from a constant of the step's type, so a new kind of step without one does
    // not compile.
    return std::visit([](const auto &s) { return std::decay_t<decltype(s)>::draws; }, step);
}

void EnhancedRecords::finish()
{
    auto &data = m_builder.data();
    std::vector<Op> plus = m_plus.takeSteps();
    // A dual file describes the same picture twice. If its plain records draw anything, they are
    // kept and the EMF+ steps are dropped together with plusPaths; if they only change settings,
    // the EMF+ steps are used.
    if (m_plus.dual() && std::any_of(data.ops.begin(), data.ops.end(), draws)) {
        data.plusPaths.clear();
        return;
    }
    // Appended after all the plain steps, wherever their comments stood between the records.
    for (Op &step : plus)
        m_builder.add(std::move(step));
}

} // namespace

// Reads the header, derives the picture's geometry, then plays the records into the result. Only a
// complete result is returned; malformed or truncated input leaves by an exception.
Metafile::Data readEnhanced(QByteArrayView file)
{
    // Starts behind the 4-byte record type, which is not examined here.
    ByteReader in(file, 4);
    const uint32_t headerSize = in.u32();
    if (headerSize < headerBytes || headerSize % 4 != 0)
        throw Error(message::metafileNotValid);
    if (headerSize > file.size())
        throw Error(message::streamRead);
    // Limited to the header's own bytes, starting behind type and size.
    RecordReader header(file.first(headerSize), 8);
    const Box bounds = box32(header);
    const Box frame = box32(header);
    // Signature, version, file size and record count: the records themselves
    // are authoritative, and writers get the counts wrong.
    header.skip(16);
    const uint16_t handles = header.u16();
    header.skip(2); // reserved
    const uint32_t descriptionChars = header.u32();
    const uint32_t descriptionOffset = header.u32();
    header.skip(4); // palette size
    const QPoint device = point32(header);
    QPointF millimetres = point32(header);
    // Later versions extend the header; a description stored right after
    // the first 88 bytes takes the place of the extension.
    const uint32_t fieldsEnd = descriptionChars > 0 ? std::min(headerSize, descriptionOffset) : headerSize;
    if (fieldsEnd >= headerWithMicrometres) {
        header.skip(12); // pixel format, OpenGL flag
        const QPoint micrometres = point32(header);
        // Finer than the whole millimetres above, and used only if both sides are positive: 508500
        // micrometres become 508.5 mm.
        if (micrometres.x() > 0 && micrometres.y() > 0)
            millimetres = QPointF(micrometres) / 1000.0;
    }

    Metafile::Data data;
    data.enhanced = true;
    // All four values must be positive, which also keeps the divisions below from dividing by
    // zero.
    const bool deviceKnown = device.x() > 0 && device.y() > 0 && millimetres.x() > 0 && millimetres.y() > 0;
    // A reference device of 96 dots per inch when the header names none.
    data.pixelsPerMm = deviceKnown ? QPointF(device.x() / millimetres.x(), device.y() / millimetres.y())
                                   : QPointF(96 / 25.4, 96 / 25.4);
    // The frame (hundredths of a millimetre, edges included) is the picture's
    // extent; the bounds (device pixels) stand in for a frame of no area.
    const QRectF frameMm = QRectF(QPointF(frame.left, frame.top), QPointF(frame.right, frame.bottom)).normalized();
    // Scales hundredths of a millimetre twice: to device pixels for the frame and to 96 dots per
    // inch for the size. A width of 21000, which is 210 mm, gives 21000 * 96 / 2540 = 793.7, so
    // 794 pixels.
    if (deviceKnown && frameMm.width() > 0 && frameMm.height() > 0) {
        const double kx = data.pixelsPerMm.x() / 100;
        const double ky = data.pixelsPerMm.y() / 100;
        data.frame = QRectF(frameMm.x() * kx, frameMm.y() * ky, frameMm.width() * kx, frameMm.height() * ky);
        data.size = pixelSize(frameMm.width() * 96 / 2540, frameMm.height() * 96 / 2540);
    } else {
        // The bounds include their last pixel, so 0 to 99 is 100 wide. The addition is done in
        // double because the largest 32-bit edge plus 1 would overflow an int.
        const QPointF last(double(bounds.right) + 1, double(bounds.bottom) + 1);
        data.frame = QRectF(QPointF(bounds.left, bounds.top), last).normalized();
        // Converts device pixels to millimetres and those to 96 dots per inch. With the assumed
        // device the factors cancel, and 100 pixels stay 100.
        data.size = pixelSize(data.frame.width() * 96 / 25.4 / data.pixelsPerMm.x(),
                              data.frame.height() * 96 / 25.4 / data.pixelsPerMm.y());
    }

    Builder builder(data);
    EnhancedRecords records(builder, handles);
    qsizetype pos = headerSize;
    // A file that stops at a record boundary without an end record is accepted.
    while (pos < file.size()) {
        ByteReader next(file, pos);
        const uint32_t type = next.u32();
        const uint32_t size = next.u32();
        // Tested before the size, so the end record's size is not checked and whatever follows it
        // is ignored.
        if (type == rec::eof)
            break;
        // The 8 bytes of type and size are the least a record can have. This also guarantees
        // progress: a size of 0 would repeat the same record forever.
        if (size < 8 || size % 4 != 0)
            throw Error(message::metafileNotValid);
        if (size > file.size() - pos)
            throw Error(message::streamRead);
        // The view keeps the type and size although reading starts at byte 8, because offsets
        // inside a record count from the record's start.
        RecordReader record(file.sliced(pos, size), 8);
        records.read(type, record);
        pos += size;
    }
    // Waits for the last record, since only then is it known whether the plain records draw
    // anything.
    records.finish();
    data.slotCount = records.reach();
    return data;
}

} // namespace picture::gdi
