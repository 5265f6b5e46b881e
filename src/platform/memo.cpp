// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "memo.h"

#include <QKeyEvent>

namespace platform {

namespace {
// A multi-line text box of the classic toolkit lays its text out in a
// formatting rectangle inside its border, a pixel clear of it at the top and
// bottom and two pixels at the left and right, and clips the text to it.
constexpr QMargins formattingMargins{2, 1, 2, 1};
} // namespace

Memo::Memo(QWidget *parent, const QString &name, QRect geometry, const QString &text)
    : QPlainTextEdit{parent}
{
    setObjectName(name);
    setGeometry(geometry);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    // The viewport is the formatting rectangle: it clips what it draws, so
    // no glyph's edge reaches the margin, whichever rasteriser draws it.
    document()->setDocumentMargin(0);
    setViewportMargins(formattingMargins);
    // Menu-coloured background, as the briefings were designed: the text area
    // fills with the same palette colour as the margin around it, so the box
    // stays one shade whatever palette the style polishes it with.
    viewport()->setBackgroundRole(QPalette::Window);
    setPlainText(text);
}

void Memo::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace platform
