// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "roster.h"

#include "dialogs/about.h"
#include "dialogs/briefing.h"
#include "dialogs/ending.h"
#include "main_window/dialog_references.h"
#include "main_window/form1.h"
#include "platform/failure.h"

namespace app {

template<typename T, typename Reference, typename... Args>
void Roster::create(Reference *&reference, Args &&...args)
{
    auto window = std::make_unique<T>(std::forward<Args>(args)...);
    T *created = window.get();
    m_windows.push_back(std::move(window));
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

Roster::~Roster()
{
    // Dialogs first, the main window last, as they were created.
    while (!m_windows.empty())
        m_windows.pop_back();
    Form1 = nullptr;
    platform::Form::setMainForm(nullptr);
}

} // namespace app
