// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "picture/picture.h"

#include <QPixmap>
#include <QWidget>

#include <functional>

namespace platform {

// A picture control: draws its whole picture stretched into its rectangle.
// A bitmap is opaque; a metafile is played over whatever lies beneath. A
// hidden control is not drawn and takes no clicks.
class Image : public QWidget
{
    Q_OBJECT

public:
    Image(QWidget *parent, const QString &name, QRect geometry);

    // Reads the file afresh and replaces the picture only when the whole file
    // has been read; otherwise throws picture::Error and keeps the old one.
    void loadFromFile(const QString &fileName);

    const picture::Picture &picture() const { return m_picture; }
    void setPicture(picture::Picture picture);

    // Set for controls that react to clicks; the click rules live in ClickTracker.
    void setOnClick(std::function<void()> onClick) { m_onClick = std::move(onClick); }
    bool isClickable() const { return bool(m_onClick); }
    void click();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintStretched(QPainter &painter, const QRegion &region) const;

    picture::Picture m_picture;
    std::function<void()> m_onClick;
    // An opaque bitmap's pixels in 32-bit colours, stretched at each paint.
    QImage m_pixels;
    // Any other picture as drawn at the control's size and pixel ratio.
    QPixmap m_cache;
};

} // namespace platform
