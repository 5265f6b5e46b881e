// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gauge.h"

#include "accessible.h"
#include "device_pixels.h"

#include <QAccessible>
#include <QPainter>

#include <algorithm>

namespace platform {

Gauge::Gauge(QWidget *parent, const QString &name, QColor foreColor)
    : QWidget{parent}
    , m_foreColor{foreColor}
{
    installAccessibleInterfaces();
    setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Gauge::setMinValue(int32_t value)
{
    if (value == m_min)
        return;
    m_min = value;
    m_progress = std::max(m_progress, m_min);
    changed();
}

void Gauge::setMaxValue(int32_t value)
{
    if (value == m_max)
        return;
    m_max = value;
    m_progress = std::min(m_progress, m_max);
    changed();
}

void Gauge::setProgress(int32_t value)
{
    const int32_t clamped = std::clamp(value, std::min(m_min, m_max), std::max(m_min, m_max));
    if (clamped == m_progress)
        return;
    m_progress = clamped;
    changed();
}

void Gauge::addProgress(int32_t value)
{
    setProgress(int32_t(std::clamp<int64_t>(int64_t(m_progress) + value, INT32_MIN, INT32_MAX)));
}

int Gauge::percentDone() const
{
    const int64_t range = int64_t(m_max) - m_min;
    if (range == 0)
        return 0;
    return int(100 * (int64_t(m_progress) - m_min) / range);
}

QString Gauge::percentText() const
{
    return QStringLiteral("%1%").arg(percentDone());
}

void Gauge::changed()
{
    // Every clock tick moves the progress, but only about one in fifteen moves
    // the percentage that the player sees and a screen reader speaks.
    if (const int percent = percentDone(); percent != m_announcedPercent) {
        m_announcedPercent = percent;
        QAccessibleValueChangeEvent event(this, percent);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

void Gauge::paintEvent(QPaintEvent *)
{
    // The frame, the background and the fill are laid in device pixels, so the
    // frame is equally thick on every edge and the fill meets it at any scale.
    QPainter painter(this);
    const DevicePixels device(painter, rect());
    const QTransform logical = painter.worldTransform();
    painter.setWorldTransform(device.drawingTransform());
    const QRect frame = device.bounds();
    const int line = device.inset(1);
    const QRect inside = frame.adjusted(line, line, -line, -line);
    const int64_t range = int64_t(m_max) - m_min;
    const int filled = range == 0 ? 0 : int(inside.width() * (int64_t(m_progress) - m_min) / range);
    const QRect fill(inside.topLeft(), QSize(std::clamp(filled, 0, inside.width()), inside.height()));
    painter.fillRect(frame, Qt::black);
    painter.fillRect(inside, Qt::white);
    painter.fillRect(fill, m_foreColor);

    // The text inverts what it covers: black over the white part, the inverse
    // of the fill colour over the filled part.
    const QString text = percentText();
    const QRectF textArea = device.toLogical(inside);
    const QColor inverse(255 - m_foreColor.red(), 255 - m_foreColor.green(), 255 - m_foreColor.blue());
    painter.setClipRect(inside.adjusted(fill.width(), 0, 0, 0));
    painter.setWorldTransform(logical);
    painter.setPen(Qt::black);
    painter.drawText(textArea, Qt::AlignCenter, text);
    painter.setWorldTransform(device.drawingTransform());
    painter.setClipRect(fill);
    painter.setWorldTransform(logical);
    painter.setPen(inverse);
    painter.drawText(textArea, Qt::AlignCenter, text);
}

} // namespace platform
