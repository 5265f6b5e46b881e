// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wmf_writer.h"

#include "picture/byte_writer.h"
#include "picture/metafile/records.h"

#include <QtEndian>

#include <algorithm>
#include <stdexcept>

namespace assets {

namespace {

namespace wmf = picture::gdi::wmf;
namespace fn = wmf::fn;

// Builds a metafile in memory: the drawing calls each encode one record and add it to a growing
// byte string, while the headers are left until the end because they need totals. Each call fills
// a Record and hands it to append(), which adds the size and tracks the largest record. Creating
// an object also claims a slot in a table shared with deleteObject(). finish() must come last and
// run once, since it adds the end record before measuring everything and putting both headers in
// front.
constexpr int placeableHeaderBytes = 22;

// Throws instead of letting a value wrap silently; Record::i16() sends coordinates, pen widths and
// point counts through here, so a polygon of more than 32767 points fails too.
qint16 checkedI16(int value)
{
    if (value < -32768 || value > 32767)
        throw std::out_of_range("metafile coordinate does not fit 16 bits");
    return qint16(value);
}

// Red goes in the lowest byte and alpha is dropped: red 255, green 128, blue 0 gives 0x000080FF.
quint32 colorRef(QColor colour)
{
    return quint32(colour.red()) | quint32(colour.green()) << 8 | quint32(colour.blue()) << 16;
}

} // namespace

// One record's function and parameters; its size word is added on append.
class WmfWriter::Record
{
public:
    explicit Record(quint16 function) : m_function{function} {}

    Record &u16(quint16 value) { m_params.u16(value); return *this; }
    Record &i16(int value) { m_params.i16(checkedI16(value)); return *this; }
    Record &u32(quint32 value) { m_params.u32(value); return *this; }
    Record &points(const QPolygon &points)
    {
        i16(int(points.size()));
        for (const QPoint &p : points)
            i16(p.x()).i16(p.y());
        return *this;
    }

    quint16 function() const { return m_function; }
    const QByteArray &params() const { return m_params.data(); }

private:
    quint16 m_function;
    picture::ByteWriter m_params;
};

WmfWriter::WmfWriter(QRect bounds, int unitsPerInch) : m_bounds{bounds}, m_unitsPerInch{unitsPerInch} {}

void WmfWriter::setWindowOrg(QPoint origin)
{
    // Coordinate pairs in these records come y first.
    append(Record(fn::setWindowOrg).i16(origin.y()).i16(origin.x()));
}

void WmfWriter::setWindowExt(QSize extent)
{
    append(Record(fn::setWindowExt).i16(extent.height()).i16(extent.width()));
}

void WmfWriter::setPolyFillMode(FillMode mode)
{
    append(Record(fn::setPolyFillMode).u16(quint16(mode)));
}

int WmfWriter::createPen(PenStyle style, int width, QColor colour)
{
    // The width is stored as a point whose y is unused, hence the extra zero.
    append(Record(fn::createPenIndirect).u16(quint16(style)).i16(width).i16(0).u32(colorRef(colour)));
    return takeSlot();
}

int WmfWriter::createBrush(BrushStyle style, QColor colour)
{
    append(Record(fn::createBrushIndirect).u16(quint16(style)).u32(colorRef(colour)).u16(0));
    return takeSlot();
}

void WmfWriter::selectObject(int slot)
{
    append(Record(fn::selectObject).u16(quint16(slot)));
}

void WmfWriter::deleteObject(int slot)
{
    append(Record(fn::deleteObject).u16(quint16(slot)));
    m_slotUsed.at(std::size_t(slot)) = false;
}

void WmfWriter::polygon(const QPolygon &points)
{
    append(Record(fn::polygon).points(points));
}

void WmfWriter::polyline(const QPolygon &points)
{
    append(Record(fn::polyline).points(points));
}

void WmfWriter::ellipse(QPoint topLeft, QPoint bottomRight)
{
    append(Record(fn::ellipse)
               .i16(bottomRight.y())
               .i16(bottomRight.x())
               .i16(topLeft.y())
               .i16(topLeft.x()));
}

QByteArray WmfWriter::finish()
{
    append(Record(fn::eof));

    picture::ByteWriter file;
    file.u32(wmf::placeableKey);
    file.u16(0);
    file.i16(checkedI16(m_bounds.left()));
    file.i16(checkedI16(m_bounds.top()));
    // QRect::right() is left + width - 1, so the exclusive edge is added up by hand.
    file.i16(checkedI16(m_bounds.left() + m_bounds.width()));
    file.i16(checkedI16(m_bounds.top() + m_bounds.height()));
    file.u16(quint16(m_unitsPerInch));
    file.u32(0);
    // XOR of the ten 16-bit words written so far, so it must run before the checksum itself is
    // added.
    quint16 checksum = 0;
    for (int i = 0; i < file.size(); i += 2)
        checksum ^= qFromLittleEndian<quint16>(file.data().constData() + i);
    file.u16(checksum);

    // Counted in 16-bit words, without the 22-byte placeable header.
    const auto totalWords = quint32(wmf::headerWords + m_records.size() / 2);
    file.u16(1);
    file.u16(wmf::headerWords);
    file.u16(wmf::version3);
    file.u32(totalWords);
    // The table never shrinks, so its size is the most objects alive at once.
    file.u16(quint16(m_slotUsed.size()));
    file.u32(m_maxRecordWords);
    file.u16(0);

    Q_ASSERT(file.size() == placeableHeaderBytes + 2 * wmf::headerWords);
    return file.data() + m_records;
}

void WmfWriter::append(const Record &record)
{
    // The 3 covers the size (two words) and the function (one): a triangle has 7 parameter words,
    // so 10.
    const auto words = quint32(3 + record.params().size() / 2);
    m_records += picture::ByteWriter().u32(words).u16(record.function()).raw(record.params()).data();
    m_maxRecordWords = std::max(m_maxRecordWords, words);
}

int WmfWriter::takeSlot()
{
    // With slots 0 to 2 in use, deleting 1 makes the next object take 1, and the one after that 3.
    const auto free = std::find(m_slotUsed.begin(), m_slotUsed.end(), false);
    if (free != m_slotUsed.end()) {
        *free = true;
        return int(free - m_slotUsed.begin());
    }
    m_slotUsed.push_back(true);
    return int(m_slotUsed.size()) - 1;
}

} // namespace assets
