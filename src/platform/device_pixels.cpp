#include "device_pixels.h"

#include <QPaintDevice>
#include <QPainter>

namespace platform {

DevicePixels::DevicePixels(const QPainter &painter, const QRect &logical)
    : m_toLogical{painter.deviceTransform().inverted()}
    , m_drawing{m_toLogical * painter.worldTransform()}
{
    const QRectF exact = painter.deviceTransform().mapRect(QRectF(logical));
    m_bounds = QRect(QPoint(qRound(exact.left()), qRound(exact.top())),
                     QPoint(qRound(exact.right()) - 1, qRound(exact.bottom()) - 1));
    m_ratio = painter.device()->devicePixelRatio();
}

} // namespace platform
