// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "metafile.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <variant>

class QPainter;

namespace picture {

enum class Kind { None, Bitmap, Icon, Metafile };

// One decoded picture file: a bitmap, the images of an icon, or a metafile.
class Picture
{
public:
    Picture() = default;
    explicit Picture(QImage bitmap) : m_content{std::move(bitmap)} {}
    explicit Picture(QList<QImage> iconImages) : m_content{std::move(iconImages)} {}
    explicit Picture(Metafile metafile) : m_content{std::move(metafile)} {}

    Kind kind() const { return Kind(m_content.index()); }
    bool isEmpty() const { return kind() == Kind::None; }
    QSize size() const;

    const QImage *bitmap() const { return std::get_if<QImage>(&m_content); }
    const QList<QImage> *iconImages() const { return std::get_if<QList<QImage>>(&m_content); }
    const Metafile *metafile() const { return std::get_if<Metafile>(&m_content); }

    // Draws the whole picture stretched into target, width and height
    // independently: a bitmap by plain pixel stretching, an icon by its largest
    // image, a metafile played over what lies beneath.
    void draw(QPainter &painter, const QRectF &target) const;

private:
    std::variant<std::monostate, QImage, QList<QImage>, Metafile> m_content;
};

// The one way the game reads a picture file: the extension picks the reader,
// the name is opened exactly as given (relative to the working directory), and
// the whole file is decoded afresh. Throws picture::Error with the message the
// error box shows.
Picture loadPicture(const QString &fileName);

// The same for a file that must be an icon, whatever its extension.
Picture loadIcon(const QString &fileName);

} // namespace picture
