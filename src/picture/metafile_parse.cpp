/*
 * Turns pieces of metafile records into the values and shared picture data that a player later
 * draws. The free functions decode text, build pens and brushes from style words and work out what
 * a raster operation reads. The Builder methods append to the vectors in m_data and hand back an
 * index or a Span, so records refer to points, strings, objects and images by position. A bitmap
 * passes through dib(), which finds where its pixels start, charges its size to a total kept for
 * the whole Builder and decodes it, and then through image(), which prepares and stores it.
 */
#include "metafile_parse.h"

#include "bitmap.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace picture::gdi {

namespace {

// Code page 1252 differs from Latin-1 only in 0x80 to 0x9F; the five unused
// codes keep their Latin-1 control characters.
constexpr std::array<char16_t, 32> cp1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// A bitmap inside a record that ends before its own pixels is a damaged
// record, not a short file: the record around it was complete.
template<typename Decode>
auto decodeInRecord(Decode &&decode)
{
    try {
        return decode();
    } catch (const Error &error) {
        // The view compares the text of the message, not its address. Errors with another text,
        // such as the pixel limit raised inside the same callback, go on unchanged.
        if (std::string_view(error.what()) == message::streamRead)
            throw Error(message::metafileNotValid);
        throw;
    }
}

// Makes each pixel of the given colour fully transparent. The image must hold 32-bit pixels with
// straight, not premultiplied, alpha, because lines are read as QRgb and compared by their plain
// colour.
void clearMatching(QImage &image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The mask drops the alpha byte, so the 0xFF that qRgb() puts there plays no part in
            // the match.
            if ((line[x] & RGB_MASK) == (colour & RGB_MASK))
                line[x] = 0;
        }
    }
}

} // namespace

// Each byte becomes exactly one UTF-16 unit, so positions and per-character advances keep matching
// the original bytes.
QString decodeAnsi(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        // A plain char may be signed; without the cast, codes from 0x80 up could turn negative and
        // miss the range test.
        const auto code = uint8_t(c);
        // Code 0x80 takes entry 0, the euro sign 0x20AC, while 0xA0 is already outside the table
        // and stays 0x00A0.
        text.append(QChar(code >= 0x80 && code < 0xA0 ? cp1252High[code - 0x80] : char16_t(code)));
    }
    return text;
}

QString decodeSymbol(QByteArrayView bytes)
{
    // Codes 0x20 to 0xFF of the Symbol font where they differ from Latin-1.
    static constexpr auto symbols = std::to_array<std::pair<uint8_t, char16_t>>({
        {0x22, 0x2200}, {0x24, 0x2203}, {0x27, 0x220B}, {0x2A, 0x2217}, {0x2D, 0x2212}, {0x40, 0x2245},
        {0x41, 0x0391}, {0x42, 0x0392}, {0x43, 0x03A7}, {0x44, 0x0394}, {0x45, 0x0395}, {0x46, 0x03A6},
        {0x47, 0x0393}, {0x48, 0x0397}, {0x49, 0x0399}, {0x4A, 0x03D1}, {0x4B, 0x039A}, {0x4C, 0x039B},
        {0x4D, 0x039C}, {0x4E, 0x039D}, {0x4F, 0x039F}, {0x50, 0x03A0}, {0x51, 0x0398}, {0x52, 0x03A1},
        {0x53, 0x03A3}, {0x54, 0x03A4}, {0x55, 0x03A5}, {0x56, 0x03C2}, {0x57, 0x03A9}, {0x58, 0x039E},
        {0x59, 0x03A8}, {0x5A, 0x0396}, {0x5C, 0x2234}, {0x5E, 0x22A5}, {0x60, 0x203E}, {0x61, 0x03B1},
        {0x62, 0x03B2}, {0x63, 0x03C7}, {0x64, 0x03B4}, {0x65, 0x03B5}, {0x66, 0x03C6}, {0x67, 0x03B3},
        {0x68, 0x03B7}, {0x69, 0x03B9}, {0x6A, 0x03D5}, {0x6B, 0x03BA}, {0x6C, 0x03BB}, {0x6D, 0x03BC},
        {0x6E, 0x03BD}, {0x6F, 0x03BF}, {0x70, 0x03C0}, {0x71, 0x03B8}, {0x72, 0x03C1}, {0x73, 0x03C3},
        {0x74, 0x03C4}, {0x75, 0x03C5}, {0x76, 0x03D6}, {0x77, 0x03C9}, {0x78, 0x03BE}, {0x79, 0x03C8},
        {0x7A, 0x03B6}, {0x7E, 0x223C}, {0xA0, 0x20AC}, {0xA1, 0x03D2}, {0xA2, 0x2032}, {0xA3, 0x2264},
        {0xA4, 0x2044}, {0xA5, 0x221E}, {0xA6, 0x0192}, {0xA7, 0x2663}, {0xA8, 0x2666}, {0xA9, 0x2665},
        {0xAA, 0x2660}, {0xAB, 0x2194}, {0xAC, 0x2190}, {0xAD, 0x2191}, {0xAE, 0x2192}, {0xAF, 0x2193},
        {0xB2, 0x2033}, {0xB3, 0x2265}, {0xB4, 0x00D7}, {0xB5, 0x221D}, {0xB6, 0x2202}, {0xB7, 0x2022},
        {0xB8, 0x00F7}, {0xB9, 0x2260}, {0xBA, 0x2261}, {0xBB, 0x2248}, {0xBC, 0x2026}, {0xBD, 0x23D0},
        {0xBE, 0x23AF}, {0xBF, 0x21B5}, {0xC0, 0x2135}, {0xC1, 0x2111}, {0xC2, 0x211C}, {0xC3, 0x2118},
        {0xC4, 0x2297}, {0xC5, 0x2295}, {0xC6, 0x2205}, {0xC7, 0x2229}, {0xC8, 0x222A}, {0xC9, 0x2283},
        {0xCA, 0x2287}, {0xCB, 0x2284}, {0xCC, 0x2282}, {0xCD, 0x2286}, {0xCE, 0x2208}, {0xCF, 0x2209},
        {0xD0, 0x2220}, {0xD1, 0x2207}, {0xD2, 0x00AE}, {0xD3, 0x00A9}, {0xD4, 0x2122}, {0xD5, 0x220F},
        {0xD6, 0x221A}, {0xD7, 0x22C5}, {0xD8, 0x00AC}, {0xD9, 0x2227}, {0xDA, 0x2228}, {0xDB, 0x21D4},
        {0xDC, 0x21D0}, {0xDD, 0x21D1}, {0xDE, 0x21D2}, {0xDF, 0x21D3}, {0xE0, 0x25CA}, {0xE1, 0x2329},
        {0xE5, 0x2211}, {0xE6, 0x239B}, {0xE7, 0x239C}, {0xE8, 0x239D}, {0xE9, 0x23A1}, {0xEA, 0x23A2},
        {0xEB, 0x23A3}, {0xEC, 0x23A7}, {0xED, 0x23A8}, {0xEE, 0x23A9}, {0xEF, 0x23AA}, {0xF1, 0x232A},
        {0xF2, 0x222B}, {0xF3, 0x2320}, {0xF4, 0x23AE}, {0xF5, 0x2321}, {0xF6, 0x239E}, {0xF7, 0x239F},
        {0xF8, 0x23A0}, {0xF9, 0x23A4}, {0xFA, 0x23A5}, {0xFB, 0x23A6}, {0xFC, 0x23AB}, {0xFD, 0x23AC},
        {0xFE, 0x23AD},
    });
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto code = uint8_t(c);
        // This is a binary search, so the table has to stay sorted by its first member; an entry
        // out of order could make others unfindable.
        const auto found = std::lower_bound(symbols.begin(), symbols.end(), code,
                                            [](const auto &entry, uint8_t key) { return entry.first < key; });
        // The search gives the first entry not below the code: 0x23 lands on the entry for 0x24.
        // Only an exact match is translated, and the rest keep their Latin-1 value.
        text.append(QChar(found != symbols.end() && found->first == code ? found->second : char16_t(code)));
    }
    return text;
}

// Tells whether the first stored row is the bottom one. The 12-byte header has an unsigned height
// and so cannot express top-down order; longer headers mark it with a negative height.
bool dibIsBottomUp(QByteArrayView info)
{
    constexpr uint32_t coreHeaderSize = 12;
    // Twelve bytes cover both reads below, the size at offset 0 and the height at offset 8.
    if (info.size() < 12)
        return true;
    if (qFromLittleEndian<uint32_t>(info.data()) == coreHeaderSize)
        return true;
    return qFromLittleEndian<int32_t>(info.data() + 8) > 0;
}

// The style word packs three choices: line pattern in the low four bits, cap in 0x0F00, join in
// 0xF000. For example, 0x2201 gives a dashed pen with flat caps and mitred joins.
Pen makePen(uint32_t style, int64_t width, QRgb colour, bool plain)
{
    constexpr std::array styles{PenStyle::Solid, PenStyle::Dash, PenStyle::Dot, PenStyle::DashDot,
                                PenStyle::DashDotDot, PenStyle::Null, PenStyle::InsideFrame,
                                PenStyle::Dash /* user-defined dashes */, PenStyle::Alternate};
    Pen pen;
    const uint32_t kind = style & 0x0F;
    // The table is indexed by the style number, so its order matters. Numbers 9 to 15 have no
    // entry and become solid.
    pen.style = kind < styles.size() ? styles[kind] : PenStyle::Solid;
    switch (style & 0x0F00) {
    case 0x0100:
        pen.cap = Qt::SquareCap;
        break;
    case 0x0200:
        pen.cap = Qt::FlatCap;
        break;
    default:
        pen.cap = Qt::RoundCap;
        break;
    }
    switch (style & 0xF000) {
    case 0x1000:
        pen.join = Qt::BevelJoin;
        break;
    case 0x2000:
        pen.join = Qt::MiterJoin;
        break;
    default:
        pen.join = Qt::RoundJoin;
        break;
    }
    pen.plain = plain;
    // The sign is dropped while the width is still 64 bits wide, so even the lowest 32-bit value
    // can be negated without overflow.
    pen.width = float(width < 0 ? -width : width);
    pen.colour = colour;
    return pen;
}

// Unknown styles, and a hatched style with a hatch number of 6 or more, keep the style a new Brush
// starts with, together with the given colour.
Brush makeBrush(uint32_t style, QRgb colour, uint32_t hatch)
{
    constexpr uint32_t nullStyle = 1;
    constexpr uint32_t hatchedStyle = 2;
    constexpr uint32_t hatchKinds = 6;
    Brush brush;
    brush.colour = colour;
    if (style == nullStyle) {
        brush.style = BrushStyle::Null;
    } else if (style == hatchedStyle && hatch < hatchKinds) {
        brush.style = BrushStyle::Hatched;
        brush.hatch = uint8_t(hatch);
    }
    return brush;
}

// The operation code's middle byte is its truth table over pattern (bits
// 4-7 against 0-3) and source (bits 2-3, 6-7 against 0-1, 4-5): an operand
// is read when flipping it changes the result.
bool ropUsesSource(uint32_t rop)
{
    // For 0x00CC0020 the table is 0xCC; shifted by two it is 0x33, the XOR is 0xFF, and the masked
    // result is not 0: the source is read. For 0xF0 the XOR is 0xCC, which 0x33 masks to 0. The
    // mask keeps one comparison for each pair of entries.
    const uint32_t table = (rop >> 16) & 0xFF;
    return (((table >> 2) ^ table) & 0x33) != 0;
}

bool ropUsesPattern(uint32_t rop)
{
    // The same test with the pattern's distance of four bits: 0xF0 leaves 0x0F, so the pattern is
    // read, while 0xCC leaves 0.
    const uint32_t table = (rop >> 16) & 0xFF;
    return (((table >> 4) ^ table) & 0x0F) != 0;
}

// Replaces some raster operations by transparency worked into the image. AND with white, and OR or
// XOR with black, leave the destination as it is, so image() can make those pixels transparent.
// Operations not listed are drawn opaque.
ImageUse imageUseForRop(uint32_t rop)
{
    switch (rop) {
    case mode::ropNotSrcCopy:
        return ImageUse::Inverted;
    case mode::ropSrcAnd:
        return ImageUse::AndMask;
    case mode::ropSrcPaint:
    case mode::ropSrcInvert:
        return ImageUse::OrSprite;
    default:
        return ImageUse::Opaque;
    }
}

Span Builder::points(RecordReader &in, uint64_t count, bool wide)
{
    // need() gets the whole 64-bit count before anything is appended and before the count is
    // narrowed for the Span.
    in.need(count, wide ? 8 : 4);
    const Span span{uint32_t(m_data.points.size()), uint32_t(count)};
    for (uint64_t i = 0; i < count; ++i) {
        // Two separate statements fix the reading order, x before y; as arguments of a single
        // call, the reads could happen in either order.
        const int x = wide ? in.i32() : in.i16();
        const int y = wide ? in.i32() : in.i16();
        m_data.points.emplace_back(x, y);
    }
    return span;
}

// The new counts form one run at the end of the vector. The polyPolygon record relies on this when
// it sums from counts.first to the end to learn how many points follow.
Span Builder::counts(RecordReader &in, uint64_t count, bool wide)
{
    in.need(count, wide ? 4 : 2);
    const Span span{uint32_t(m_data.counts.size()), uint32_t(count)};
    for (uint64_t i = 0; i < count; ++i)
        m_data.counts.push_back(wide ? in.u32() : in.u16());
    return span;
}

// The stride is the distance in bytes between advances: 2 means 16-bit values, otherwise 32-bit
// ones are read.
Span Builder::advances(RecordReader &in, uint64_t count, uint32_t stride)
{
    in.need(count, stride);
    const Span span{uint32_t(m_data.advances.size()), uint32_t(count)};
    for (uint64_t i = 0; i < count; ++i) {
        m_data.advances.push_back(stride == 2 ? in.i16() : in.i32());
        // With a stride of 8, four bytes are read as the advance and the other four are passed
        // over.
        in.skip(stride > 4 ? stride - 4 : 0);
    }
    return span;
}

uint32_t Builder::object(Object object)
{
    m_data.objects.push_back(std::move(object));
    return uint32_t(m_data.objects.size() - 1);
}

// Stores a copy of the raw bytes, undecoded, so the entry does not depend on the file's buffer
// staying alive.
uint32_t Builder::ansiString(QByteArrayView text)
{
    m_data.ansiStrings.push_back(text.toByteArray());
    return uint32_t(m_data.ansiStrings.size() - 1);
}

// Numbered apart from ansiStrings: the same index can exist in both, so the user must know which
// list is meant.
uint32_t Builder::string(QString text)
{
    m_data.strings.push_back(std::move(text));
    return uint32_t(m_data.strings.size() - 1);
}

// Call this before decoding, so that an oversized bitmap is refused before its pixels are
// unpacked. The product is taken in 64 bits, since 50000 by 50000 would already overflow an int.
void Builder::chargePixels(QSize size)
{
    // All bitmaps of one file together stay within the bound of one picture.
    m_pixels += qint64(size.width()) * size.height();
    if (m_pixels > maxPixels)
        throw Error(message::tooLarge);
}

namespace {

// A bitmap's own description of its layout, as far as the split between
// colour table and pixels needs it.
struct DibLayout
{
    uint32_t headerSize{0};
    int64_t width{0};
    // Negative for a bitmap stored from the top down.
    int64_t height{0};
    uint32_t bitCount{0};
    uint32_t compression{0};
    uint32_t imageSize{0};
    // 0 stands for a full table when there are at most 8 bits per pixel, and for no table above
    // that.
    uint32_t colours{0};
};

constexpr uint32_t coreHeaderSize = 12;
constexpr uint32_t infoHeaderSize = 40;
constexpr uint32_t compressionRle8 = 1;
constexpr uint32_t compressionRle4 = 2;
constexpr uint32_t compressionBitfields = 3;
constexpr uint32_t compressionJpeg = 4;
constexpr uint32_t compressionPng = 5;
constexpr uint32_t compressionAlphaBitfields = 6;

// Reads only the fields needed for the split and gives nothing for a block that is too short or a
// header size it does not know. With a 12-byte header, compression, image size and colour count
// stay 0.
std::optional<DibLayout> peekDib(QByteArrayView info)
{
    if (info.size() < qsizetype(coreHeaderSize))
        return std::nullopt;
    const auto *p = info.data();
    DibLayout l;
    l.headerSize = qFromLittleEndian<uint32_t>(p);
    if (l.headerSize == coreHeaderSize) {
        l.width = qFromLittleEndian<uint16_t>(p + 4);
        l.height = qFromLittleEndian<uint16_t>(p + 6);
        l.bitCount = qFromLittleEndian<uint16_t>(p + 10);
        return l;
    }
    // Longer headers start with the same 40 bytes, so the offsets below hold for them too.
    if (l.headerSize < infoHeaderSize || info.size() < qsizetype(infoHeaderSize))
        return std::nullopt;
    l.width = qFromLittleEndian<int32_t>(p + 4);
    l.height = qFromLittleEndian<int32_t>(p + 8);
    l.bitCount = qFromLittleEndian<uint16_t>(p + 14);
    l.compression = qFromLittleEndian<uint32_t>(p + 16);
    l.imageSize = qFromLittleEndian<uint32_t>(p + 20);
    l.colours = qFromLittleEndian<uint32_t>(p + 32);
    return l;
}

// Bytes of colour table (and masks) the header announces.
uint64_t tableBytes(const DibLayout &l, uint32_t usage)
{
    uint64_t entries = l.colours;
    // An 8-bit bitmap with a colour count of 0 has 256 entries, 1024 bytes at four bytes each. A
    // count above what the bit depth can address is cut down to that maximum.
    if (l.bitCount <= 8)
        entries = l.colours ? std::min<uint64_t>(l.colours, 1ull << l.bitCount) : 1ull << l.bitCount;
    const uint64_t entrySize = l.headerSize == coreHeaderSize ? 3
        : usage == dibPaletteIndices                        ? 0
        : usage == dibPaletteColours                        ? 2
                                                            : 4;
    uint64_t masks = 0;
    // Only the 40-byte header has its masks behind it, three or four of four bytes each; longer
    // headers hold them inside their own size.
    if (l.headerSize == infoHeaderSize && l.compression == compressionBitfields)
        masks = 12;
    if (l.headerSize == infoHeaderSize && l.compression == compressionAlphaBitfields)
        masks = 16;
    return masks + entries * entrySize;
}

// Bytes of pixels, when the header tells them; 0 when it does not.
uint64_t pixelBytes(const DibLayout &l)
{
    // These limits keep the product below in range: at most 2^26 bytes a row times 2^24 rows is
    // 2^50.
    constexpr int64_t sane = 1 << 24;
    if (l.width <= 0 || l.width > sane || l.height == 0 || l.height > sane || l.height < -sane || l.bitCount > 32)
        return 0;
    switch (l.compression) {
    case 0:
    case compressionBitfields:
    case compressionAlphaBitfields:
        // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, which round up to 128,
        // or 16 bytes.
        return uint64_t((l.width * l.bitCount + 31) / 32 * 4) * uint64_t(l.height < 0 ? -l.height : l.height);
    case compressionRle8:
    case compressionRle4:
        // Run-length data has no size that follows from width and height, so the header's own
        // figure is used; 0 there means unknown.
        return l.imageSize;
    default:
        return 0;
    }
}

} // namespace

QImage Builder::dib(QByteArrayView packed, uint32_t usage)
{
    if (const auto l = peekDib(packed)) {
        // The null image tells the caller there is nothing to draw; image() turns it into -1.
        if (l->compression == compressionJpeg || l->compression == compressionPng)
            return {};
        const uint64_t pixels = pixelBytes(*l);
        const auto size = uint64_t(packed.size());
        // These checks keep the subtractions from wrapping and the split from falling inside the
        // header.
        if (pixels > 0 && l->headerSize <= size && pixels <= size - l->headerSize) {
            // Normally the pixels follow the announced colour table. Some
            // writers store a shorter table than the header announces; the
            // pixels then end the block, and the table is what lies before.
            const uint64_t table = tableBytes(*l, usage);
            // Take a 40-byte header, an announced table of 1024 bytes and 1000 bytes of pixels. In
            // a block of 2064 bytes the split is at 1064. If only 16 entries were stored, the
            // block has 1104 bytes and the split moves to 104.
            const uint64_t split = l->headerSize + table + pixels <= size ? l->headerSize + table : size - pixels;
            return dib(packed.first(qsizetype(split)), packed.sliced(qsizetype(split)), usage);
        }
    }
    // Reached when the pixel size is unknown or does not fit the block; the reader then finds the
    // pixels itself.
    return decodeInRecord([&] {
        chargePixels(readDibSize(packed, false, message::metafileNotValid));
        return readDib(packed, false, message::metafileNotValid);
    });
}

QImage Builder::dib(QByteArrayView info, QByteArrayView bits, uint32_t usage)
{
    const auto l = peekDib(info);
    if (l && (l->compression == compressionJpeg || l->compression == compressionPng))
        return {};
    // A colour table of palette indices (or none at all) refers to the
    // palette of the screen it was played on. We have none: a grey ramp
    // keeps the picture's light and dark, and black and white for a
    // monochrome bitmap, as GDI's default text and background colours give.
    QByteArray rebuilt;
    if (l && usage != dibRgbColours && l->bitCount >= 1 && l->bitCount <= 8
        && info.size() >= qsizetype(l->headerSize)) {
        rebuilt = info.first(l->headerSize).toByteArray();
        // Clears the colour count, so that the header announces the full table built below,
        // whatever number it gave before.
        if (l->headerSize >= infoHeaderSize)
            qToLittleEndian<uint32_t>(0, rebuilt.data() + 32);
        const int entries = 1 << l->bitCount;
        for (int i = 0; i < entries; ++i) {
            // With 4 bits per pixel the steps are 17 apart, from 0 to 255; with 1 bit the two
            // entries are 0 and 255.
            const auto grey = char(i * 255 / (entries - 1));
            rebuilt.append(grey).append(grey).append(grey);
            if (l->headerSize != coreHeaderSize)
                rebuilt.append('\0');
        }
        // The view only points into rebuilt, which is therefore declared outside this block and
        // lives until decoding is done.
        info = rebuilt;
    }
    return decodeInRecord([&] {
        chargePixels(readDibSize(info, false, message::metafileNotValid));
        return readSplitDib(info, bits, message::metafileNotValid);
    });
}

// Returns the position in m_data.images, or -1 for a null image, the same value that blits use for
// having no bitmap.
int32_t Builder::image(const QImage &decoded, ImageUse use, std::optional<QRgb> transparent)
{
    if (decoded.isNull())
        return -1;
    QImage image;
    if (use == ImageUse::Alpha) {
        image = decoded.convertToFormat(QImage::Format_ARGB32);
    } else {
        // GDI copies 32-bit pixels whole: their fourth byte is no alpha channel.
        image = decoded.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32);
    }
    switch (use) {
    case ImageUse::Inverted:
        // InvertRgb leaves alpha alone, so the opaque pixels stay opaque.
        image.invertPixels(QImage::InvertRgb);
        break;
    case ImageUse::AndMask:
        clearMatching(image, qRgb(255, 255, 255));
        break;
    case ImageUse::OrSprite:
        clearMatching(image, qRgb(0, 0, 0));
        break;
    case ImageUse::Opaque:
    case ImageUse::Alpha:
        break;
    }
    // Runs after the switch, so the colour is compared with the pixels as that step left them.
    if (transparent)
        clearMatching(image, *transparent);
    // Premultiplying comes last because it changes the colour values of partly transparent pixels,
    // which the matching and inverting above need unchanged.
    m_data.images.push_back(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    return int32_t(m_data.images.size() - 1);
}

} // namespace picture::gdi
