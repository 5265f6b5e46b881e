// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "click_tracker.h"

#include "image.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace platform {

ClickTracker::ClickTracker(QWidget *window)
    : QObject{window}
    , m_window{window}
{
    // The window's native handle may be recreated (title-bar changes do that),
    // so watch the application's events and pick those of this window.
    qApp->installEventFilter(this);
}

bool ClickTracker::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseButtonDblClick)
        return false;
    if (watched != m_window->windowHandle())
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;

    const QPoint pos = mouse->position().toPoint();
    switch (type) {
    case QEvent::MouseButtonPress: {
        // The topmost visible control under the pointer takes the press.
        auto *image = qobject_cast<Image *>(m_window->childAt(pos));
        m_pressed = image && image->isClickable() ? image : nullptr;
        break;
    }
    case QEvent::MouseButtonDblClick:
        // Qt reports the second press of a double click as a press followed by
        // this event; that press counts nothing.
        m_pressed = nullptr;
        break;
    default: {
        QPointer<Image> pressed = m_pressed;
        m_pressed = nullptr;
        if (pressed) {
            const QRect area(pressed->mapTo(m_window, QPoint(0, 0)), pressed->size());
            if (area.contains(pos))
                pressed->click();
        }
        break;
    }
    }
    return false;
}

} // namespace platform
