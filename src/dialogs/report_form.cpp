// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report_form.h"

#include "platform/bit_button.h"
#include "platform/label.h"
#include "platform/memo.h"

#include <QStringList>

namespace {

// The text box's text: the lines as the box shows them.
QString reportText(const content::Prose &lines)
{
    QStringList text;
    for (const char *line : lines)
        text << QString::fromLatin1(line);
    return text.join(u'\n');
}

} // namespace

TReportForm::TReportForm(const QString &name, const QString &caption, QSize size, int labelLeft,
                         const Texts &texts)
    : platform::Form{name, caption, size, platform::Position::MainFormCenter}
{
    Label1 = new platform::Label(this, QStringLiteral("Label1"), {labelLeft, 8}, QString::fromLatin1(texts.label1));
    Label2 = new platform::Label(this, QStringLiteral("Label2"), {labelLeft, 24}, QString::fromLatin1(texts.label2));
    BitBtn1 = new platform::BitButton(this, QStringLiteral("BitBtn1"), QRect(152, 160, 75, 25), texts.button,
                                      platform::BitButton::Kind::Yes, [this] { BitBtn1Click(); });
    BitBtn1->setDefault(true);
    Memo1 = new platform::Memo(this, QStringLiteral("Memo1"), QRect(16, 48, 353, 97), reportText(texts.report));
    // What a screen reader calls the text box; the text itself is the box's content.
    Memo1->setAccessibleName(QStringLiteral("Izvestaj"));
    setTabOrder(BitBtn1, Memo1);
}
