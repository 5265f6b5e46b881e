// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// layout_numbers: prints, as shell assignments, the numbers of the main
// window's layout that the end-to-end helpers read the screen with. They are
// taken from the game's own window as it is built, so the helpers never type
// them again. The build writes them to layout.sh beside the tests.

#include "main_window/form1.h"
#include "platform/gauge.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/panel.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const TForm1 form;
    const auto line = [](const QString &text) { std::puts(qPrintable(text)); };
    const QRect first = form.slot(1)->geometry();

    line(QStringLiteral("# The main window's layout, written by layout_numbers at build time."));
    // The panel at the bottom of the client area, the gauge above it.
    line(QStringLiteral("PANEL_HEIGHT=%1 GAUGE_HEIGHT=%2").arg(form.Panel1->height()).arg(form.Gauge1->height()));
    // The statistics numbers ("Oboreno:", "Pobede:", "Borbeni sati:") in the panel, and their font.
    line(QStringLiteral("LABEL_LEFT=%1").arg(form.Label9->x()));
    line(QStringLiteral("declare -A LABEL_TOP=([Label9]=%1 [Label10]=%2 [Label13]=%3)")
             .arg(form.Label9->y())
             .arg(form.Label10->y())
             .arg(form.Label13->y()));
    line(QStringLiteral("LABEL_FONT_FAMILY='%1' LABEL_FONT_PIXELS=%2 LABEL_FONT_KERNING=%3")
             .arg(form.Label9->font().family())
             .arg(form.Label9->font().pixelSize())
             .arg(int(form.Label9->font().kerning())));
    // Target slots: a row of them at SLOT_LEFT + SLOT_PITCH c in the client area.
    line(QStringLiteral("SLOT_WIDTH=%1 SLOT_LEFT=%2 SLOT_PITCH=%3")
             .arg(first.width())
             .arg(first.x())
             .arg(form.slot(2)->x() - first.x()));
    // The panel's two text areas: the mission texts left of the first flag,
    // the statistics right of the last one.
    line(QStringLiteral("MISSION_TEXTS_RIGHT=%1 STATISTICS_LEFT=%2")
             .arg(form.Image22->x())
             .arg(form.Image24->geometry().right() + 1));
    return 0;
}
