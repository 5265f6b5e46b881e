// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device_pixels.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <optional>

namespace platform {

namespace {

// The size in device pixels of the native window a widget is painted in. At
// a scale other than 1 Qt gives a window a whole number of logical pixels, so
// the X11 window may end a device row or column before the picture Qt paints
// for it; only the X server knows. Elsewhere the two agree.
std::optional<QSize> nativeWindowSize(const QPaintDevice *device)
{
    const auto *widget = dynamic_cast<const QWidget *>(device);
    if (!widget || widget->devicePixelRatio() == 1 || QGuiApplication::platformName() != u"xcb"
        || !widget->window()->internalWinId())
        return std::nullopt;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    const auto window = xcb_drawable_t(widget->window()->internalWinId());
    xcb_get_geometry_reply_t *reply = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (!reply)
        return std::nullopt;
    const QSize size(reply->width, reply->height);
    std::free(reply);
    return size;
}

} // namespace

DevicePixels::DevicePixels(const QPainter &painter, const QRect &logical)
    : m_toLogical{painter.deviceTransform().inverted()}
    , m_drawing{m_toLogical * painter.worldTransform()}
{
    const QRectF exact = painter.deviceTransform().mapRect(QRectF(logical));
    m_bounds = QRect(QPoint(qRound(exact.left()), qRound(exact.top())),
                     QPoint(qRound(exact.right()) - 1, qRound(exact.bottom()) - 1));
    // The device transform places the control in its window: a control that
    // reaches past the window's real edge ends its frame on that edge.
    if (const std::optional<QSize> window = nativeWindowSize(painter.device()))
        m_bounds = m_bounds.intersected(QRect(QPoint(0, 0), *window));
    m_ratio = painter.device()->devicePixelRatio();
}

} // namespace platform
