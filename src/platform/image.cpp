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

void Image::setPicture(picture::Picture picture)
{
    m_picture = std::move(picture);
    m_scaled = QPixmap();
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
    QPainter painter(this);
    const QRect target = rect();
    if (const QImage *bitmap = m_picture.bitmap()) {
        // The background is redrawn often and stretched large: keep it scaled
        // once per size and pixel ratio instead of stretching it on every paint.
        const qreal ratio = devicePixelRatioF();
        const QSize pixels = (QSizeF(target.size()) * ratio).toSize();
        if (m_scaled.size() != pixels || !qFuzzyCompare(m_scaled.devicePixelRatioF(), ratio)) {
            m_scaled = QPixmap::fromImage(bitmap->scaled(pixels, Qt::IgnoreAspectRatio, Qt::FastTransformation));
            m_scaled.setDevicePixelRatio(ratio);
        }
        painter.drawPixmap(target.topLeft(), m_scaled);
        return;
    }
    m_picture.draw(painter, target);
}

} // namespace platform
