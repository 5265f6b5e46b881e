// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wmf_writer.h"

#include "picture/metafile/records.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace assets {

namespace {

namespace wmf = picture::gdi::wmf;
namespace fn = wmf::fn;

// Builds a metafile in memory: the drawing and object methods each wrap their parameters in a
// Record, and append() adds it to m_records with its size in front. Numbers go through the put
// helpers, which fix the byte order and reject coordinates that are too large. Totals are known
// only at the end, so finish() writes the headers into a separate buffer and joins the records to
// it. It also adds the closing record to m_records, so it is to be called once, after everything
// else.
constexpr int placeableHeaderBytes = 22;

// Shifting puts the low byte first whatever the host's byte order: 0x1234 becomes 34 12.
void putU16(QByteArray &out, quint16 value)
{
    const std::array<char, 2> bytes{char(value & 0xFF), char(value >> 8)};
    out.append(bytes.data(), bytes.size());
}

void putU32(QByteArray &out, quint32 value)
{
    putU16(out, quint16(value & 0xFFFF));
    putU16(out, quint16(value >> 16));
}

// Throws instead of wrapping, since 40000 cast to 16 bits would silently turn into -25536.
qint16 checkedI16(int value)
{
    if (value < -32768 || value > 32767)
        throw std::out_of_range("metafile coordinate does not fit 16 bits");
    return qint16(value);
}

void putI16(QByteArray &out, int value)
{
    putU16(out, quint16(checkedI16(value)));
}

// Red goes in the lowest byte, the reverse of QRgb, and alpha is dropped: red 255, green 128, blue
// 0 gives 0x000080FF.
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

    Record &u16(quint16 value) { putU16(m_params, value); return *this; }
    Record &i16(int value) { putI16(m_params, value); return *this; }
    Record &u32(quint32 value) { putU32(m_params, value); return *this; }
    // The count passes the same 16-bit check, so more than 32767 points throw. Here x comes before
    // y.
    Record &points(const QPolygon &points)
    {
        i16(int(points.size()));
        for (const QPoint &p : points)
            i16(p.x()).i16(p.y());
        return *this;
    }

    quint16 function() const { return m_function; }
    const QByteArray &params() const { return m_params; }

private:
    quint16 m_function;
    QByteArray m_params;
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
    // The pen width is stored as a point of which only x counts, hence the 0 after it. A width out
    // of range throws before a record or slot is added.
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
    // Frees the slot for the next create call; at() throws for a slot that was never handed out.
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

    QByteArray file;
    putU32(file, wmf::placeableKey);
    putU16(file, 0);
    putI16(file, m_bounds.left());
    putI16(file, m_bounds.top());
    // Adds the width because QRect::right() is one less than left plus width: a 100 wide picture
    // at 0 ends at 100.
    putI16(file, m_bounds.left() + m_bounds.width());
    putI16(file, m_bounds.top() + m_bounds.height());
    putU16(file, quint16(m_unitsPerInch));
    putU32(file, 0);
    // XOR of the ten 16-bit words written so far, so it must come before anything else is added to
    // file.
    quint16 checksum = 0;
    for (int i = 0; i < file.size(); i += 2)
        checksum ^= qFromLittleEndian<quint16>(file.constData() + i);
    putU16(file, checksum);

    // Counted in 16-bit words and without the placeable header: a file with only the end record
    // has 9 + 3 = 12.
    const auto totalWords = quint32(wmf::headerWords + m_records.size() / 2);
    putU16(file, 1);
    putU16(file, wmf::headerWords);
    putU16(file, wmf::version3);
    putU32(file, totalWords);
    // The table grows only when no slot is free and never shrinks, so its size is the largest
    // number of objects alive at once.
    putU16(file, quint16(m_slotUsed.size()));
    putU32(file, m_maxRecordWords);
    putU16(file, 0);

    Q_ASSERT(file.size() == placeableHeaderBytes + 2 * wmf::headerWords);
    return file + m_records;
}

void WmfWriter::append(const Record &record)
{
    // Two words for the size itself and one for the function: a triangle has 7 parameter words and
    // so a size of 10.
    const auto words = quint32(3 + record.params().size() / 2);
    putU32(m_records, words);
    putU16(m_records, record.function());
    m_records += record.params();
    m_maxRecordWords = std::max(m_maxRecordWords, words);
}

// After slots 0 and 1 are taken and 0 is deleted, the next object gets 0 and the one after it 2.
int WmfWriter::takeSlot()
{
    const auto free = std::find(m_slotUsed.begin(), m_slotUsed.end(), false);
    if (free != m_slotUsed.end()) {
        *free = true;
        return int(free - m_slotUsed.begin());
    }
    m_slotUsed.push_back(true);
    return int(m_slotUsed.size()) - 1;
}

} // namespace assets
