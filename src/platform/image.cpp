// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "image.h"

#include "failure.h"

#include <QPainter>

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

// An opaque bitmap covers the whole cache; a see-through picture is drawn
// over a cleared one. A cache made for one of the two serves the next alike.
bool opaqueBitmap(const picture::Picture &picture)
{
    return picture.kind() == picture::Kind::Bitmap && !picture.bitmap()->hasAlphaChannel();
}

bool seeThrough(const picture::Picture &picture)
{
    return picture.kind() != picture::Kind::Bitmap;
}

} // namespace

void Image::setPicture(picture::Picture picture)
{
    // A new picture of the sort the cache was made for is drawn into it at
    // the next paint: each mission's background has the window's size, and
    // drawing into the same memory spares the system new pages.
    const bool alike = (opaqueBitmap(m_picture) && opaqueBitmap(picture)) || (seeThrough(m_picture) && seeThrough(picture));
    if (!alike)
        m_cache = QPixmap();
    m_cacheDrawn = false;
    m_picture = std::move(picture);
    // A bitmap covers its whole rectangle; a metafile lets what lies beneath show.
    setAttribute(Qt::WA_OpaquePaintEvent, m_picture.kind() == picture::Kind::Bitmap);
    update();
}

void Image::click()
{
    if (m_onClick)
        guarded(m_onClick);
}

void Image::paintEvent(QPaintEvent *)
{
    if (m_picture.isEmpty())
        return;
    // The picture is drawn into a cache once per size and pixel ratio, not on
    // every paint: the background is stretched large, and a target is painted
    // on every spawner tick. A metafile draws the same over any background, so
    // its cached drawing shows exactly what playing it here would. A bitmap
    // covers the whole cache, which then stays opaque and is copied rather
    // than blended on every paint.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_cache.size() != pixels || !qFuzzyCompare(m_cache.devicePixelRatioF(), ratio)) {
        m_cache = QPixmap(pixels);
        m_cache.setDevicePixelRatio(ratio);
        m_cacheDrawn = false;
    }
    if (!m_cacheDrawn) {
        if (seeThrough(m_picture))
            m_cache.fill(Qt::transparent);
        QPainter painter(&m_cache);
        m_picture.draw(painter, QRectF(QPointF(0, 0), QSizeF(size())));
        m_cacheDrawn = true;
    }
    QPainter(this).drawPixmap(0, 0, m_cache);
}

} // namespace platform
