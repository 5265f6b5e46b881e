// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bit_button.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace platform {

namespace {

// Draws a push button that carries a stock glyph and passes its press to the form it sits in. A
// click goes to the form's pressButton together with the result derived from the button's kind.
// Painting lets the style draw an empty button, then lays glyph and caption over it as one centred
// group, with the glyph drawn afresh from a vector path at the widget's pixel ratio.
constexpr int glyphSize = 18;
constexpr int glyphSpacing = 4;

// The points are fixed for an 18 x 18 square, so changing glyphSize does not scale them. Ok and
// Yes share the check mark.
QPainterPath glyphPath(BitButton::Kind kind)
{
    QPainterPath path;
    if (kind == BitButton::Kind::Abort) {
        // A cross of two bars.
        path.moveTo(3, 5); path.lineTo(5, 3); path.lineTo(9, 7); path.lineTo(13, 3);
        path.lineTo(15, 5); path.lineTo(11, 9); path.lineTo(15, 13); path.lineTo(13, 15);
        path.lineTo(9, 11); path.lineTo(5, 15); path.lineTo(3, 13); path.lineTo(7, 9);
    } else {
        // A check mark.
        path.moveTo(2, 9); path.lineTo(5, 6); path.lineTo(8, 9); path.lineTo(14, 3);
        path.lineTo(17, 6); path.lineTo(8, 15);
    }
    path.closeSubpath();
    return path;
}

} // namespace

QPixmap stockGlyph(BitButton::Kind kind, bool enabled, qreal pixelRatio)
{
    // At a ratio of 1.5 this holds 27 x 27 device pixels, while the painter below still works in
    // 18 x 18 units.
    QPixmap pixmap(QSize(glyphSize, glyphSize) * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    // A new pixmap's contents are undefined until filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = glyphPath(kind);
    if (enabled) {
        const QColor colour = kind == BitButton::Kind::Abort ? QColor(0xd0, 0x10, 0x10) : QColor(0x00, 0x90, 0x00);
        painter.setPen(QPen(colour.darker(150), 1));
        painter.setBrush(colour);
    } else {
        // Disabled: an embossed grey outline, white below right, grey above left.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawPath(path.translated(1, 1));
        painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    }
    painter.drawPath(path);
    return pixmap;
}

BitButton::BitButton(QWidget *parent, const QString &name, QRect geometry, const QString &caption, Kind kind,
                     std::function<void()> onClick)
    : QPushButton{caption, parent}
    , m_kind{kind}
{
    setObjectName(name);
    setGeometry(geometry);
    setAccessibleName(caption);
    // The window is looked up at each click; if it is not a Form, onClick does not run either.
    connect(this, &QPushButton::clicked, this, [this, onClick = std::move(onClick)] {
        if (auto *form = qobject_cast<Form *>(window()))
            form->pressButton(modalResult(), onClick);
    });
}

ModalResult BitButton::modalResult() const
{
    switch (m_kind) {
    case Kind::Ok:
        return ModalResult::Ok;
    case Kind::Yes:
        return ModalResult::Yes;
    case Kind::Abort:
        return ModalResult::Abort;
    }
    return ModalResult::None;
}

QSize BitButton::sizeHint() const
{
    // The current size counts as the preferred one, so the caption never changes the geometry
    // given at construction.
    return size();
}

void BitButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // Caption and icon are removed so that the style does not draw them a second time.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);

    const QRect content = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const int textWidth = fontMetrics().horizontalAdvance(caption);
    const int total = glyphSize + glyphSpacing + textWidth;
    const int shift = isDown() ? 1 : 0;
    // With a content width of 100 and a caption of 50, total is 72 and the glyph starts 14 in, or
    // 15 while pressed.
    const int left = content.left() + (content.width() - total) / 2 + shift;
    const int glyphTop = content.top() + (content.height() - glyphSize) / 2 + shift;
    painter.drawPixmap(left, glyphTop, stockGlyph(m_kind, isEnabled(), devicePixelRatioF()));

    const QRect textRect(left + glyphSize + glyphSpacing, content.top() + shift, textWidth + 1, content.height());
    if (isEnabled()) {
        painter.setPen(palette().color(QPalette::ButtonText));
    } else {
        // Disabled captions are embossed: a white copy one pixel down right, grey on top.
        painter.setPen(Qt::white);
        painter.drawText(textRect.translated(1, 1), Qt::AlignVCenter | Qt::AlignLeft, caption);
        painter.setPen(QColor(0x80, 0x80, 0x80));
    }
    // Drawn last, so the grey caption covers its white copy where they overlap.
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, caption);
}

} // namespace platform
