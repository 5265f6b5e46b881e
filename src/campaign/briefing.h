#pragma once

#include "platform/form.h"
#include "rules/missions.h"

namespace platform {
class BitButton;
class Label;
class Memo;
} // namespace platform

// The briefing of one mission (Form2 to Form25). "Start" puts the mission on
// the main window and closes the dialog.
class TBriefingForm : public platform::Form
{
    Q_OBJECT

public:
    explicit TBriefingForm(const rules::Mission &mission);

    platform::Label *Label1; // operation
    platform::Label *Label2; // date
    platform::Memo *Memo1;
    platform::BitButton *BitBtn1; // "Start"

    void FormCreate();
    void BitBtn1Click();

private:
    const rules::Mission &m_mission;
};
