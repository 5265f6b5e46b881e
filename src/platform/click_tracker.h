// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace platform {

class Image;

// The game's click rules for picture controls, which Qt's own delivery does not
// give: the press picks the control; its release inside that control's
// rectangle is a click even if the control was hidden or covered meanwhile;
// the second press of a double click is no click; only the left button clicks.
// Qt drops the release of a widget hidden during the press and reports double
// clicks its own way, so presses are tracked here, on the window, rather than
// by each control.
class ClickTracker : public QObject
{
    Q_OBJECT

public:
    explicit ClickTracker(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QPointer<Image> m_pressed;
};

} // namespace platform
