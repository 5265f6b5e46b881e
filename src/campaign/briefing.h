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

// Both closing dialogs of a campaign: victory (Form26) and defeat (Form27).
// Their button leaves the main window in its end state.
class TEndingForm : public platform::Form
{
    Q_OBJECT

public:
    enum class Outcome { Victory, Defeat };
    TEndingForm(const QString &name, Outcome outcome);

    platform::Label *Label1; // headline
    platform::Label *Label2; // date line
    platform::Memo *Memo1;
    platform::BitButton *BitBtn1;

    void FormCreate();
    void BitBtn1Click();

private:
    Outcome m_outcome;
    const rules::Ending &m_ending;
};

// Text of a briefing or closing text box: the lines as the box shows them.
QString proseText(const rules::Prose &lines);
