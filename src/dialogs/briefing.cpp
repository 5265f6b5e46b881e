// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "briefing.h"

#include "main_window/form1.h"

#include "platform/image.h"
#include "platform/label.h"
#include "platform/timer.h"

// Turns one mission row into a briefing dialog and, on its button, copies that row to the main
// window. Mission 1 becomes Form2 and mission 24 Form25, hence number + 1. The row is kept by
// reference and read again on the click, so it must outlive the dialog.
TBriefingForm::TBriefingForm(const content::Mission &mission)
    : TReportForm{QStringLiteral("Form%1").arg(mission.number + 1), QString::fromLatin1(mission.caption),
                  standardSize - QSize(mission.dialogNarrower, 0), mission.labelLeft,
                  {mission.operation, mission.date, QStringLiteral("Start"), mission.briefing}}
    , m_mission{mission}
{
}

void TBriefingForm::FormCreate()
{
    removeTitleBarButtons(platform::BorderIcon::Maximize, platform::BorderIcon::Minimize);
}

void TBriefingForm::BitBtn1Click()
{
    // Mission 1's row is already on the main window: "Nova" put it there.
    if (m_mission.number > 1) {
        Form1->Image1->loadFromFile(QString::fromLatin1(m_mission.backgroundFile));
        Form1->Label2->setCaption(QString::fromLatin1(m_mission.territoryLabel));
        Form1->Label1->setCaption(QString::fromLatin1(m_mission.missionLabel));
        if (m_mission.intervalBonus != 0)
            Form1->Timer1->setInterval(Form1->Timer1->interval() + m_mission.intervalBonus);
    }
    // Read after the bonus is added, so the caption shows the interval the next battle will use.
    // For mission 1 it is the interval Nova1Click has just set.
    Form1->Label11->setCaption(QString::number(Form1->Timer1->interval()));
    Form1->Label13->setCaption(QStringLiteral("0"));
    closeForm();
}
