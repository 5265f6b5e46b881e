#include "briefing.h"

#include "main_window/form1.h"

#include "platform/bit_button.h"
#include "platform/gauge.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/memo.h"
#include "platform/timer.h"

#include <QStringList>

namespace {

constexpr QSize dialogSize{395, 230};
const QRect memoGeometry{16, 48, 353, 97};
const QRect buttonGeometry{152, 160, 75, 25};
// What a screen reader calls the text box of a briefing or a closing dialog;
// the text itself is the box's content.
const QString reportName = QStringLiteral("Izvestaj");

void removeTitleBarButtons(platform::Form &form, platform::BorderIcon first, platform::BorderIcon second)
{
    form.setBorderIcons(form.borderIcons() & ~platform::BorderIcons(first));
    form.setBorderIcons(form.borderIcons() & ~platform::BorderIcons(second));
}

} // namespace

QString proseText(const rules::Prose &lines)
{
    QStringList text;
    for (const char *line : lines)
        text << QString::fromLatin1(line);
    return text.join(u'\n');
}

TBriefingForm::TBriefingForm(const rules::Mission &mission)
    : platform::Form{QStringLiteral("Form%1").arg(mission.number + 1), QString::fromLatin1(mission.caption),
                     // Mission 3's dialog was laid out one pixel narrower.
                     mission.number == 3 ? dialogSize - QSize(1, 0) : dialogSize,
                     platform::Position::MainFormCenter}
    , m_mission{mission}
{
    // Mission 22's dialog has its two labels further right.
    const int labelLeft = mission.number == 22 ? 24 : 16;
    Label1 = new platform::Label(this, QStringLiteral("Label1"), {labelLeft, 8},
                                 QString::fromLatin1(mission.operation));
    Label2 = new platform::Label(this, QStringLiteral("Label2"), {labelLeft, 24}, QString::fromLatin1(mission.date));
    BitBtn1 = new platform::BitButton(this, QStringLiteral("BitBtn1"), buttonGeometry, QStringLiteral("Start"),
                                      platform::BitButton::Kind::Yes, [this] { BitBtn1Click(); });
    BitBtn1->setDefault(true);
    Memo1 = new platform::Memo(this, QStringLiteral("Memo1"), memoGeometry, proseText(mission.briefing));
    Memo1->setAccessibleName(reportName);
    setTabOrder(BitBtn1, Memo1);
}

void TBriefingForm::FormCreate()
{
    removeTitleBarButtons(*this, platform::BorderIcon::Maximize, platform::BorderIcon::Minimize);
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
    Form1->Label11->setCaption(QString::number(Form1->Timer1->interval()));
    Form1->Label13->setCaption(QStringLiteral("0"));
    closeForm();
}

TEndingForm::TEndingForm(const QString &name, Outcome outcome)
    : platform::Form{name, QString::fromLatin1(outcome == Outcome::Victory ? rules::victory.caption : rules::defeat.caption),
                     dialogSize, platform::Position::MainFormCenter}
    , m_outcome{outcome}
    , m_ending{outcome == Outcome::Victory ? rules::victory : rules::defeat}
{
    const int labelLeft = outcome == Outcome::Victory ? 8 : 16;
    Label1 = new platform::Label(this, QStringLiteral("Label1"), {labelLeft, 8}, QString::fromLatin1(m_ending.headline));
    Label2 = new platform::Label(this, QStringLiteral("Label2"), {labelLeft, 24}, QString::fromLatin1(m_ending.date));
    BitBtn1 = new platform::BitButton(this, QStringLiteral("BitBtn1"), buttonGeometry,
                                      QString::fromLatin1(m_ending.button), platform::BitButton::Kind::Yes,
                                      [this] { BitBtn1Click(); });
    BitBtn1->setDefault(true);
    Memo1 = new platform::Memo(this, QStringLiteral("Memo1"), memoGeometry, proseText(m_ending.text));
    Memo1->setAccessibleName(reportName);
    setTabOrder(BitBtn1, Memo1);
}

void TEndingForm::FormCreate()
{
    removeTitleBarButtons(*this, platform::BorderIcon::Minimize, platform::BorderIcon::Maximize);
}

void TEndingForm::BitBtn1Click()
{
    Form1->Image1->loadFromFile(QString::fromLatin1(m_ending.endPicture));
    Form1->Label2->hide();
    Form1->Label1->hide();
    Form1->Label11->hide();
    Form1->Label3->hide();
    if (m_outcome == Outcome::Defeat)
        Form1->Gauge1->setProgress(0);
    Form1->BitBtn1->setEnabled(false);
    Form1->BitBtn2->setEnabled(false);
    closeForm();
}
