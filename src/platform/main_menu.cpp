// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "main_menu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QShortcut>

namespace platform {

namespace {

// Qt's menu bar has that whole keyboard mode, but leaves it to the style to
// turn on: the Windows style does, Fusion does not. This style draws as the
// application's own and differs from it only there.
class KeyboardMenuStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

MainMenu::MainMenu(QWidget *window, const QString &name)
    : QMenuBar{window}
{
    setObjectName(name);
    auto *style = new KeyboardMenuStyle(QApplication::style()->name());
    style->setParent(this);
    setStyle(style);
    // Qt's menu bar enters its keyboard mode only when it sees Alt pressed
    // and released alone in its window; F10 shows it just that. A key event
    // of a modifier key reports that modifier flipped, so Alt pressed alone
    // is made with no modifier, and released with Alt still held.
    new QShortcut(QKeySequence(Qt::Key_F10), this, [this] {
        QKeyEvent altPressed(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
        eventFilter(this->window(), &altPressed);
        QKeyEvent altReleased(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
        eventFilter(this->window(), &altReleased);
    });
}

} // namespace platform
