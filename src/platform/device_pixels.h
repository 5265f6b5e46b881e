// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRect>
#include <QTransform>

class QPainter;

namespace platform {

// A control's rectangle in whole device pixels, for frames whose edges must
// come out equally thick at any scale. Qt rounds each edge of a control to
// the nearest device pixel when it fills it, but a line drawn in logical
// pixels at a fractional scale covers one device pixel on some edges and two
// on others.
class DevicePixels
{
public:
    DevicePixels(const QPainter &painter, const QRect &logical);

    // The control's rectangle, in device pixels.
    QRect bounds() const { return m_bounds; }
    // Device pixels from an edge of the control to a line the given number of
    // design pixels inside it, rounded as Qt rounds the control's own edges:
    // lines drawn between such offsets are equally thick on every edge and
    // meet the controls placed beside them as they do at scale 1.
    int inset(int designPixels) const { return qRound(designPixels * m_ratio); }
    // The world transform under which the painter draws in device pixels.
    QTransform drawingTransform() const { return m_drawing; }
    // A rectangle of device pixels in the painter's own coordinates.
    QRectF toLogical(const QRect &device) const { return m_toLogical.mapRect(QRectF(device)); }

private:
    QTransform m_toLogical;
    QTransform m_drawing;
    QRect m_bounds;
    qreal m_ratio;
};

} // namespace platform
