// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/form.h"
#include "content/missions.h"

namespace platform {
class BitButton;
class Label;
class Memo;
} // namespace platform

// The shape the briefings and the two closing dialogs share: two lines at the
// top, the report in a read-only text box, and one default button that does
// the dialog's work and closes it. The button comes before the text box in
// the tab order, so Enter presses it as the dialog opens.
class TReportForm : public platform::Form
{
    Q_OBJECT

public:
    static constexpr QSize standardSize{395, 230};

    platform::Label *Label1;
    platform::Label *Label2;
    platform::Memo *Memo1;
    platform::BitButton *BitBtn1;

    virtual void BitBtn1Click() = 0;

protected:
    struct Texts
    {
        const char *label1;
        const char *label2;
        QString button;
        const content::Prose &report;
    };
    TReportForm(const QString &name, const QString &caption, QSize size, int labelLeft, const Texts &texts);
};
