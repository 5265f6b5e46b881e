#pragma once

#include "platform/form.h"
#include "rules/missions.h"

namespace platform {
class BitButton;
class Label;
class Memo;
} // namespace platform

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
