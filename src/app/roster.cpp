// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "roster.h"

#include "dialogs/about.h"
#include "dialogs/briefing.h"
#include "dialogs/ending.h"
#include "main_window/dialog_references.h"
#include "main_window/form1.h"
#include "platform/failure.h"

#include <QEvent>
#include <QTimer>

namespace app {

// Creates the windows, keeps ownership in m_windows and destroys them last to first, while
// pointers such as Form1 only refer to them. The main window comes first; the dialogs follow in
// the constructor or in a later createDialogs call. prepareDialogs then hands them to a
// DialogPreparation, which waits for the main window's first paint and prepares one dialog per
// timer tick.
class DialogPreparation : public QObject
{
public:
    DialogPreparation(QWidget *mainWindow, std::vector<platform::Form *> dialogs)
        : m_dialogs{std::move(dialogs)}
    {
        // Zero fires once per pass of the event loop, so input is still handled between two
        // dialogs.
        m_next.setInterval(0);
        connect(&m_next, &QTimer::timeout, this, &DialogPreparation::prepareNext);
        mainWindow->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            m_next.start();
        }
        // The paint goes on to the window; ticks start only once control is back in the event
        // loop.
        return false;
    }

private:
    void prepareNext()
    {
        // With three dialogs, ticks one to three prepare indexes 0 to 2 and the fourth stops the
        // timer.
        if (m_prepared == m_dialogs.size()) {
            m_next.stop();
            return;
        }
        m_dialogs[m_prepared++]->prepareFirstShowing();
    }

    std::vector<platform::Form *> m_dialogs;
    std::size_t m_prepared{0};
    QTimer m_next;
};

template<typename T, typename Reference, typename... Args>
void Roster::create(Reference *&reference, Args &&...args)
{
    auto window = std::make_unique<T>(std::forward<Args>(args)...);
    T *created = window.get();
    m_windows.push_back(std::move(window));
    // Set before FormCreate runs, so the handler can already reach its window through this
    // pointer.
    reference = created;
    // The first window created is the main window.
    if (!platform::Form::mainForm())
        platform::Form::setMainForm(created);
    // A failing creation handler is reported, and the window exists all the same.
    platform::guarded([created] { created->FormCreate(); });
}

Roster::Roster(Dialogs dialogs)
{
    resetCounters();

    create<TForm1>(Form1);
    if (dialogs == Dialogs::Now)
        createDialogs();
}

void Roster::createDialogs()
{
    if (m_windows.size() > 1)
        return;
    for (const content::Mission &mission : content::missions)
        create<TBriefingForm>(briefingForm(mission.number), mission);
    create<TEndingForm>(Form26, QStringLiteral("Form26"), TEndingForm::Outcome::Victory);
    create<TEndingForm>(Form27, QStringLiteral("Form27"), TEndingForm::Outcome::Defeat);
    create<TAboutBox>(AboutBox);
}

void Roster::prepareDialogs()
{
    // A size of 1 means createDialogs has not run, so there is nothing to prepare yet.
    if (m_preparation || m_windows.size() == 1)
        return;
    std::vector<platform::Form *> dialogs;
    for (const content::Mission &mission : content::missions)
        dialogs.push_back(briefingForm(mission.number));
    dialogs.push_back(Form27);
    dialogs.push_back(Form26);
    m_preparation = std::make_unique<DialogPreparation>(Form1, std::move(dialogs));
}

Roster::~Roster()
{
    // It holds plain pointers to the dialogs, so it goes before they do.
    m_preparation.reset();
    // Dialogs first, the main window last, as they were created.
    while (!m_windows.empty())
        m_windows.pop_back();
    Form1 = nullptr;
    platform::Form::setMainForm(nullptr);
}

} // namespace app
