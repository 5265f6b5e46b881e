#include "panel.h"

#include <QPainter>
#include <qdrawutil.h>

namespace platform {

Panel::Panel(QWidget *parent, const QString &name, QSize size)
    : QFrame{parent}
{
    setObjectName(name);
    resize(size);
    // The panel is a window of its own above the battlefield: targets that
    // lie beneath it never show through between its labels.
    setAutoFillBackground(true);
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    qDrawShadeRect(&painter, rect(), palette(), true, 1);
    qDrawShadeRect(&painter, rect().adjusted(1, 1, -1, -1), palette(), false, 1);
}

} // namespace platform
