// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

#include <vector>

namespace platform {

// A client area whose docked children follow its size: those docked to the
// bottom stack upwards from the bottom edge at full width, the first docked
// lowest, and the one client child fills what they leave. Undocked
// children keep their positions.
class DockArea : public QWidget
{
    Q_OBJECT

public:
    explicit DockArea(QWidget *parent);

    void dockClient(QWidget *child);
    void dockBottom(QWidget *child);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange();

    QWidget *m_client{nullptr};
    std::vector<QWidget *> m_bottom;
};

} // namespace platform
