// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "report_form.h"

// Both closing dialogs of a campaign: victory (Form26) and defeat (Form27).
// Their button leaves the main window in its end state.
class TEndingForm : public TReportForm
{
    Q_OBJECT

public:
    enum class Outcome { Victory, Defeat };
    TEndingForm(const QString &name, Outcome outcome);

    // Label1 shows the headline, Label2 the date line.
    void FormCreate();
    void BitBtn1Click() override;

private:
    TEndingForm(const QString &name, Outcome outcome, const content::Ending &ending);

    Outcome m_outcome;
    const content::Ending &m_ending;
};
