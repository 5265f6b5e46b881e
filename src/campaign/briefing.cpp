/*
 * Fills one briefing window from its row of the mission table and, when "Start" is pressed, copies
 * the rest of that row to the main window. The constructor keeps a reference to the row, so the
 * row must outlive the form. BitBtn1Click reads it again and writes through the global Form1,
 * which must be set by then.
 */
#include "briefing.h"

#include "report_dialog.h"

#include "main_window/form1.h"

#include "platform/bit_button.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/memo.h"
#include "platform/timer.h"

// The object name runs one ahead of the mission number: mission 1 is "Form2", mission 24 is
// "Form25".
TBriefingForm::TBriefingForm(const rules::Mission &mission)
    : platform::Form{QStringLiteral("Form%1").arg(mission.number + 1), QString::fromLatin1(mission.caption),
                     // Mission 3's dialog was laid out one pixel narrower.
                     mission.number == 3 ? report::dialogSize - QSize(1, 0) : report::dialogSize,
                     platform::Position::MainFormCenter}
    , m_mission{mission}
{
    // Mission 22's dialog has its two labels further right.
    const int labelLeft = mission.number == 22 ? 24 : 16;
    Label1 = new platform::Label(this, QStringLiteral("Label1"), {labelLeft, 8},
                                 QString::fromLatin1(mission.operation));
    Label2 = new platform::Label(this, QStringLiteral("Label2"), {labelLeft, 24}, QString::fromLatin1(mission.date));
    BitBtn1 = new platform::BitButton(this, QStringLiteral("BitBtn1"), report::buttonGeometry,
                                      QStringLiteral("Start"), platform::BitButton::Kind::Yes,
                                      [this] { BitBtn1Click(); });
    BitBtn1->setDefault(true);
    Memo1 = new platform::Memo(this, QStringLiteral("Memo1"), report::memoGeometry,
                               report::proseText(mission.briefing));
    Memo1->setAccessibleName(report::memoName);
    setTabOrder(BitBtn1, Memo1);
}

void TBriefingForm::FormCreate()
{
    report::removeTitleBarButtons(*this, platform::BorderIcon::Maximize, platform::BorderIcon::Minimize);
}

// The window for the next battle is prepared here, but no timer is started; that waits for the
// main window's own BitBtn1.
void TBriefingForm::BitBtn1Click()
{
    // Mission 1's row is already on the main window: "Nova" put it there.
    if (m_mission.number > 1) {
        Form1->Image1->loadFromFile(QString::fromLatin1(m_mission.backgroundFile));
        Form1->Label2->setCaption(QString::fromLatin1(m_mission.territoryLabel));
        Form1->Label1->setCaption(QString::fromLatin1(m_mission.missionLabel));
        // Timer3Timer has already taken speedUpPerWin off for the win, so the bonus is added to
        // the shortened interval.
        if (m_mission.intervalBonus != 0)
            Form1->Timer1->setInterval(Form1->Timer1->interval() + m_mission.intervalBonus);
    }
    // Read after the bonus is added, so the caption shows the interval the next battle will use.
    Form1->Label11->setCaption(QString::number(Form1->Timer1->interval()));
    // Only the caption goes to zero here; TForm1::BitBtn1Click clears CombatHours itself.
    Form1->Label13->setCaption(QStringLiteral("0"));
    closeForm();
}
