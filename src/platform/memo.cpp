#include "memo.h"

#include <QKeyEvent>

namespace platform {

namespace {
// Beside the one pixel the text layout keeps on every side.
constexpr int innerMargin = 1;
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
    document()->setDocumentMargin(1);
    // A multi-line text box of the classic toolkit keeps its text a couple of
    // pixels clear of its left and right border.
    setViewportMargins(innerMargin, 0, innerMargin, 0);
    // Menu-coloured background, as the briefings were designed.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::Window));
    setPalette(colours);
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
