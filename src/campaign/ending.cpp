/*
 * Shows the closing report of a campaign and, on its button, puts the main window into an end
 * state that lasts until "Nova". The outcome picks one of two constant records for the texts and
 * the picture. It is also kept by itself, because defeat alone clears the gauge.
 */
#include "ending.h"

#include "report_dialog.h"

#include "main_window/form1.h"

#include "platform/bit_button.h"
#include "platform/gauge.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/memo.h"

namespace {

// A free function because the base class needs the caption before m_ending is initialised; the
// constructor calls it once for each.
const rules::Ending &endingOf(TEndingForm::Outcome outcome)
{
    return outcome == TEndingForm::Outcome::Victory ? rules::victory : rules::defeat;
}

} // namespace

TEndingForm::TEndingForm(const QString &name, Outcome outcome)
    : platform::Form{name, QString::fromLatin1(endingOf(outcome).caption), report::dialogSize,
                     platform::Position::MainFormCenter}
    , m_outcome{outcome}
    , m_ending{endingOf(outcome)}
{
    const int labelLeft = outcome == Outcome::Victory ? 8 : 16;
    Label1 = new platform::Label(this, QStringLiteral("Label1"), {labelLeft, 8},
                                 QString::fromLatin1(m_ending.headline));
    Label2 = new platform::Label(this, QStringLiteral("Label2"), {labelLeft, 24}, QString::fromLatin1(m_ending.date));
    BitBtn1 = new platform::BitButton(this, QStringLiteral("BitBtn1"), report::buttonGeometry,
                                      QString::fromLatin1(m_ending.button), platform::BitButton::Kind::Yes,
                                      [this] { BitBtn1Click(); });
    BitBtn1->setDefault(true);
    Memo1 = new platform::Memo(this, QStringLiteral("Memo1"), report::memoGeometry,
                               report::proseText(m_ending.text));
    Memo1->setAccessibleName(report::memoName);
    setTabOrder(BitBtn1, Memo1);
}

void TEndingForm::FormCreate()
{
    report::removeTitleBarButtons(*this, platform::BorderIcon::Minimize, platform::BorderIcon::Maximize);
}

// The four labels hidden here are the ones TForm1::Nova1Click shows again, so the two lists must
// stay in step.
void TEndingForm::BitBtn1Click()
{
    Form1->Image1->loadFromFile(QString::fromLatin1(m_ending.endPicture));
    Form1->Label2->hide();
    Form1->Label1->hide();
    Form1->Label11->hide();
    Form1->Label3->hide();
    // After a victory the gauge keeps the progress it has reached.
    if (m_outcome == Outcome::Defeat)
        Form1->Gauge1->setProgress(0);
    // Timer3Timer enables this button on a win before it opens the dialog, so it has to be
    // disabled again here.
    Form1->BitBtn1->setEnabled(false);
    Form1->BitBtn2->setEnabled(false);
    closeForm();
}
