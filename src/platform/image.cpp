// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "image.h"

#include "failure.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

Image::Image(QWidget *parent, const QString &name, QRect geometry)
    : QWidget{parent}
{
    setObjectName(name);
    setGeometry(geometry);
    setAttribute(Qt::WA_NoSystemBackground);
}

void Image::loadFromFile(const QString &fileName)
{
    setPicture(picture::loadPicture(fileName));
}

namespace {

// An opaque bitmap is stretched straight onto the screen at every paint; any
// other picture is drawn once into a cache and copied from there.
bool opaqueBitmap(const picture::Picture &picture)
{
    return picture.kind() == picture::Kind::Bitmap && !picture.bitmap()->hasAlphaChannel();
}

// Rows stretched at a time: a band of the widest screens stays a small block
// of memory.
constexpr int bandRows = 16;

// Of count source pixels stretched over span pixels, the one under the centre
// of pixel i: a pixel lands alike however a paint is cut up.
int under(int i, int count, int span)
{
    return int(qint64(2 * i + 1) * count / (2 * qint64(span)));
}

// Fills the first rows of band with source stretched over whole, from the
// row top on, each pixel from the source column columns gives it. A picture
// stretched taller repeats its rows: a repeated row is copied.
void stretchRows(const QImage &source, QSize whole, int top, int rows, const std::vector<int> &columns, QImage &band)
{
    int previous = -1;
    for (int y = 0; y < rows; ++y) {
        const int row = under(top + y, source.height(), whole.height());
        auto *out = reinterpret_cast<QRgb *>(band.scanLine(y));
        if (row == previous) {
            std::memcpy(out, band.constScanLine(y - 1), columns.size() * sizeof(QRgb));
            continue;
        }
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(row));
        for (size_t x = 0; x < columns.size(); ++x)
            out[x] = in[columns[x]];
        previous = row;
    }
}

} // namespace

void Image::setPicture(picture::Picture picture)
{
    m_picture = std::move(picture);
    // The stretch reads 32-bit colours: a palette bitmap is converted once.
    m_pixels = opaqueBitmap(m_picture) ? m_picture.bitmap()->convertToFormat(QImage::Format_RGB32) : QImage();
    m_cache = QPixmap();
    // A bitmap covers its whole rectangle; a metafile lets what lies beneath show.
    setAttribute(Qt::WA_OpaquePaintEvent, m_picture.kind() == picture::Kind::Bitmap);
    update();
}

void Image::click()
{
    if (m_onClick)
        guarded(m_onClick);
}

void Image::paintEvent(QPaintEvent *event)
{
    if (m_picture.isEmpty())
        return;
    QPainter painter(this);
    if (!m_pixels.isNull()) {
        paintStretched(painter, event->region());
        return;
    }
    // Any other picture is drawn into a cache once per size and pixel ratio,
    // not on every paint: a target is painted on every spawner tick, and
    // playing its metafile would cost most of a tick. A metafile draws the
    // same over any background, so its cached drawing shows exactly what
    // playing it here would.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_cache.size() != pixels || !qFuzzyCompare(m_cache.devicePixelRatioF(), ratio)) {
        m_cache = QPixmap(pixels);
        m_cache.setDevicePixelRatio(ratio);
        // A see-through picture starts from a clear cache; a bitmap covers the whole of it.
        if (m_picture.kind() != picture::Kind::Bitmap)
            m_cache.fill(Qt::transparent);
        QPainter cache(&m_cache);
        m_picture.draw(cache, QRectF(QPointF(0, 0), QSizeF(size())));
    }
    painter.drawPixmap(0, 0, m_cache);
}

// Only what is to be painted is stretched, in device pixels: a spawner tick
// repaints two slots' worth of the background, and the background takes no
// window-sized cache. Qt's own stretch of a clipped part can land pixels one
// off from the whole, which would show as seams where a target was.
void Image::paintStretched(QPainter &painter, const QRegion &region) const
{
    const qreal ratio = devicePixelRatioF();
    const QSize whole = (QSizeF(size()) * ratio).toSize();
    const QRect bounds(QPoint(0, 0), whole);
    painter.scale(1 / ratio, 1 / ratio);
    for (const QRect &rect : region) {
        const QRect part = QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio).toAlignedRect() & bounds;
        if (part.isEmpty())
            continue;
        std::vector<int> columns(size_t(part.width()));
        for (int x = 0; x < part.width(); ++x)
            columns[size_t(x)] = under(part.left() + x, m_pixels.width(), whole.width());
        QImage band(part.width(), std::min(bandRows, part.height()), QImage::Format_RGB32);
        for (int top = part.top(); top <= part.bottom(); top += bandRows) {
            const int rows = std::min(bandRows, part.bottom() + 1 - top);
            stretchRows(m_pixels, whole, top, rows, columns, band);
            painter.drawImage(QPoint(part.left(), top), band, QRect(0, 0, part.width(), rows));
        }
    }
}

} // namespace platform
