// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Qt's accessibility switched on as a running screen reader switches it on,
// so that tests read the interfaces assistive tools read and record what the
// game announces to them (QTestAccessibility's event list).

#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <QtTest/qtestaccessible.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace test {

// Qt tells assistive tools of nothing until one is present; the offscreen
// platform has none, so the test stands in for it, as Qt's own tests do.
inline bool switchOnAccessibility()
{
    QPlatformAccessibility *accessibility = QGuiApplicationPrivate::platformIntegration()->accessibility();
    if (!accessibility)
        return false;
    accessibility->setActive(true);
    QTestAccessibility::initialize();
    return QAccessible::isActive();
}

inline QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// The announcements of one kind about one object since the list was last cleared.
inline QList<QAccessibleEvent *> announcements(QObject *object, QAccessible::Event type)
{
    QList<QAccessibleEvent *> found;
    for (QAccessibleEvent *event : QTestAccessibility::events()) {
        if (event->object() == object && event->type() == type)
            found << event;
    }
    return found;
}

// Forgets every announcement so far. Qt's list owns copies of them, which its
// own clearEvents() drops without deleting.
inline void forgetAnnouncements()
{
    qDeleteAll(QTestAccessibility::events());
    QTestAccessibility::clearEvents();
}

} // namespace test
