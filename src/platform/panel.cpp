// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "panel.h"

#include "accessible.h"
#include "device_pixels.h"

#include <QPainter>

#include <array>

namespace platform {

namespace {

// A ring `width` device pixels wide along the inside of `outer`. As the
// classic toolkit draws it, the top-right and bottom-left corners belong to
// the bottom and right edges.
void drawRing(QPainter &painter, const QRect &outer, int width, const QColor &topLeft, const QColor &bottomRight)
{
    const int left = outer.left();
    const int top = outer.top();
    const int right = outer.right() + 1;
    const int bottom = outer.bottom() + 1;
    painter.fillRect(QRect(left, top, right - width - left, width), topLeft);
    painter.fillRect(QRect(left, top, width, bottom - width - top), topLeft);
    painter.fillRect(QRect(left, bottom - width, right - left, width), bottomRight);
    painter.fillRect(QRect(right - width, top, width, bottom - top), bottomRight);
}

} // namespace

Panel::Panel(QWidget *parent, const QString &name, QSize size)
    : QFrame{parent}
{
    installAccessibleInterfaces();
    setObjectName(name);
    resize(size);
    // The panel is a window of its own above the battlefield: targets that
    // lie beneath it never show through between its labels.
    setAutoFillBackground(true);
}

void Panel::paintEvent(QPaintEvent *)
{
    // Each bevel is an etched pair of lines, as the classic toolkit draws a
    // one-pixel bevel; the raised inner one overlaps the lowered outer one by
    // a line, so three rings show. They are laid in device pixels, so that
    // each is equally thick on every edge at any scale and the outermost
    // stays on the panel's last row and column.
    QPainter painter(this);
    const DevicePixels device(painter, rect());
    painter.setWorldTransform(device.drawingTransform());
    const QColor dark = palette().dark().color();
    const QColor light = palette().light().color();
    const std::array<std::pair<QColor, QColor>, 3> rings{{{dark, light}, {light, dark}, {dark, light}}};
    for (int k = 0; k < int(rings.size()); ++k) {
        const int outer = device.inset(k);
        const QRect ring = device.bounds().adjusted(outer, outer, -outer, -outer);
        drawRing(painter, ring, device.inset(k + 1) - outer, rings[k].first, rings[k].second);
    }
}

} // namespace platform
