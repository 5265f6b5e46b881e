// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFrame>
#include <QList>

namespace platform {

// A panel with a one-pixel lowered outer bevel and a one-pixel raised inner bevel.
class Panel : public QFrame
{
    Q_OBJECT

public:
    Panel(QWidget *parent, const QString &name, QSize size);

    // The panel's controls in the order a screen reader reads them, left to
    // right as the player sees them. A control left out (a caption that the
    // value beside it already carries) is not read on its own. Without an
    // order, the controls are read in creation order.
    void setReadingOrder(QList<QWidget *> controls) { m_readingOrder = std::move(controls); }
    const QList<QWidget *> &readingOrder() const { return m_readingOrder; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QWidget *> m_readingOrder;
};

} // namespace platform
