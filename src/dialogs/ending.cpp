// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ending.h"

#include "main_window/form1.h"

#include "platform/bit_button.h"
#include "platform/gauge.h"
#include "platform/image.h"
#include "platform/label.h"

// Picks the closing record by outcome and hands it to the private constructor, which passes its
// texts to the shared report form. The button later reads the same record for the final picture
// and leaves the main window without a playable battle until "Nova".
TEndingForm::TEndingForm(const QString &name, Outcome outcome)
    : TEndingForm{name, outcome, outcome == Outcome::Victory ? content::victory : content::defeat}
{
}

// The record comes in as a parameter because the base class is built before m_ending can be used.
TEndingForm::TEndingForm(const QString &name, Outcome outcome, const content::Ending &ending)
    : TReportForm{name, QString::fromLatin1(ending.caption), standardSize, outcome == Outcome::Victory ? 8 : 16,
                  {ending.headline, ending.date, QString::fromLatin1(ending.button), ending.text}}
    , m_outcome{outcome}
    , m_ending{ending}
{
}

void TEndingForm::FormCreate()
{
    removeTitleBarButtons(platform::BorderIcon::Minimize, platform::BorderIcon::Maximize);
}

void TEndingForm::BitBtn1Click()
{
    Form1->Image1->loadFromFile(QString::fromLatin1(m_ending.endPicture));
    Form1->Label2->hide();
    Form1->Label1->hide();
    Form1->Label11->hide();
    Form1->Label3->hide();
    // Only defeat empties the gauge; victory leaves it as it stands.
    if (m_outcome == Outcome::Defeat)
        Form1->Gauge1->setProgress(0);
    Form1->BitBtn1->setEnabled(false);
    Form1->BitBtn2->setEnabled(false);
    closeForm();
}
