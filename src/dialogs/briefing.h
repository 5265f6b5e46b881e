// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "report_form.h"

// The briefing of one mission (Form2 to Form25). "Start" puts the mission on
// the main window and closes the dialog.
class TBriefingForm : public TReportForm
{
    Q_OBJECT

public:
    explicit TBriefingForm(const content::Mission &mission);

    // Label1 shows the operation, Label2 the date, BitBtn1 is "Start".
    void FormCreate();
    void BitBtn1Click() override;

private:
    const content::Mission &m_mission;
};
