// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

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

// Opens a picture file for reading. Only a regular file: a directory cannot
// be read, and a pipe or device named like a picture would block or never end.
void openFile(QFile &file)
{
    const auto cannotOpen = [&] { return Error(("Cannot open file " + file.fileName()).toStdString()); };
    if (!QFileInfo(file.fileName()).isFile())
        throw cannotOpen();
    // Unbuffered: the readers take large blocks, which then go straight to
    // where they are decoded.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw cannotOpen();
    if (file.size() > maxFileSize)
        throw Error(message::tooLarge);
}

QByteArray readWholeFile(const QString &fileName)
{
    QFile file(fileName);
    openFile(file);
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
    case Kind::Bitmap: {
        // Qt stretches a palette picture with rounding of its own: every
        // bitmap is drawn from 32-bit colours, so each lands on the same
        // pixels whatever form its file has.
        const QImage &image = *bitmap();
        painter.drawImage(target, image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                                : QImage::Format_RGB32));
        return;
    }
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
    if (lower == u"bmp") {
        QFile file(fileName);
        openFile(file);
        return Picture(readBitmap(file));
    }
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
