#include "picture.h"

#include "bitmap.h"
#include "error.h"
#include "icon.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>

namespace picture {

namespace {

// Files larger than this are no picture the game could use; refusing them
// keeps a hostile file from making us read without bound.
constexpr qint64 maxFileSize = 256LL * 1024 * 1024;

QByteArray readWholeFile(const QString &fileName)
{
    const auto cannotOpen = [&] { return Error(("Cannot open file " + fileName).toStdString()); };
    // Only regular files: a directory cannot be read, and a pipe or device
    // named like a picture would block or never end.
    const QFileInfo info(fileName);
    if (!info.isFile())
        throw cannotOpen();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw cannotOpen();
    if (file.size() > maxFileSize)
        throw Error(message::tooLarge);
    QByteArray data = file.readAll();
    if (data.size() != file.size())
        throw Error(message::streamRead);
    return data;
}

} // namespace

QSize Picture::size() const
{
    switch (kind()) {
    case Kind::None:
        return {};
    case Kind::Bitmap:
        return bitmap()->size();
    case Kind::Icon:
        return iconImages()->isEmpty() ? QSize() : iconImages()->first().size();
    case Kind::Metafile:
        return metafile()->size();
    }
    return {};
}

void Picture::draw(QPainter &painter, const QRectF &target) const
{
    switch (kind()) {
    case Kind::None:
        return;
    case Kind::Bitmap:
        painter.drawImage(target, *bitmap());
        return;
    case Kind::Icon: {
        const QList<QImage> &images = *iconImages();
        const auto largest = std::max_element(images.begin(), images.end(), [](const QImage &a, const QImage &b) {
            return qint64(a.width()) * a.height() < qint64(b.width()) * b.height();
        });
        if (largest == images.end())
            return;
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, *largest);
        painter.restore();
        return;
    }
    case Kind::Metafile:
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        metafile()->play(painter, target);
        painter.restore();
        return;
    }
}

Picture loadPicture(const QString &fileName)
{
    const QString extension = QFileInfo(fileName).suffix();
    const QString lower = extension.toLower();
    if (lower == u"bmp")
        return Picture(readBitmap(readWholeFile(fileName)));
    if (lower == u"wmf" || lower == u"emf")
        return Picture(Metafile::read(readWholeFile(fileName)));
    if (lower == u"ico")
        return Picture(readIcon(readWholeFile(fileName)));
    throw Error(("Unknown picture file extension (." + extension + ")").toStdString());
}

Picture loadIcon(const QString &fileName)
{
    return Picture(readIcon(readWholeFile(fileName)));
}

} // namespace picture
