// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QColor>
#include <QPolygon>
#include <QRect>

#include <vector>

namespace assets {

// Writes a placeable Windows metafile record by record. Objects get the lowest
// free slot of the metafile's object table, as a player assigns them, and the
// header's sizes and object count are filled in by finish().
class WmfWriter
{
public:
    enum class PenStyle : quint16 { Solid = 0, Null = 5 };
    enum class BrushStyle : quint16 { Solid = 0, Null = 1 };
    enum class FillMode : quint16 { Alternate = 1, Winding = 2 };

    // bounds is the picture's rectangle in logical units, unitsPerInch its scale.
    WmfWriter(QRect bounds, int unitsPerInch);

    void setWindowOrg(QPoint origin);
    void setWindowExt(QSize extent);
    void setPolyFillMode(FillMode mode);

    // Each returns the object's slot, for selectObject and deleteObject.
    int createPen(PenStyle style, int width, QColor colour);
    int createBrush(BrushStyle style, QColor colour);
    void selectObject(int slot);
    void deleteObject(int slot);

    void polygon(const QPolygon &points);
    void polyline(const QPolygon &points);
    // The ellipse inside the box from topLeft to bottomRight, as GDI takes it.
    void ellipse(QPoint topLeft, QPoint bottomRight);

    // Ends the record list and returns the whole file.
    QByteArray finish();

private:
    class Record;
    void append(const Record &record);
    int takeSlot();

    QRect m_bounds;
    int m_unitsPerInch{};
    QByteArray m_records;
    std::vector<bool> m_slotUsed;
    quint32 m_maxRecordWords{};
};

} // namespace assets
