// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dock_area.h"

namespace platform {

DockArea::DockArea(QWidget *parent)
    : QWidget{parent}
{
}

void DockArea::dockClient(QWidget *child)
{
    m_client = child;
    arrange();
}

void DockArea::dockBottom(QWidget *child)
{
    m_bottom.push_back(child);
    arrange();
}

void DockArea::resizeEvent(QResizeEvent *)
{
    arrange();
}

void DockArea::arrange()
{
    // The child docked first takes the very bottom; later ones sit above it.
    int bottom = height();
    for (QWidget *child : m_bottom) {
        bottom -= child->height();
        child->setGeometry(0, bottom, width(), child->height());
    }
    if (m_client)
        m_client->setGeometry(0, 0, width(), std::max(bottom, 0));
}

} // namespace platform
