#pragma once

// What the briefings and the two closing dialogs share: their size, the places
// of their text box and button, and how the text box is filled and named.

#include "platform/form.h"
#include "rules/missions.h"

#include <QRect>
#include <QSize>
#include <QStringList>

namespace report {

inline constexpr QSize dialogSize{395, 230};
inline constexpr QRect memoGeometry{16, 48, 353, 97};
inline constexpr QRect buttonGeometry{152, 160, 75, 25};

// What a screen reader calls the text box; the text itself is the box's content.
inline const QString memoName = QStringLiteral("Izvestaj");

// The text box's text: the lines as the box shows them.
inline QString proseText(const rules::Prose &lines)
{
    QStringList text;
    for (const char *line : lines)
        text << QString::fromLatin1(line);
    return text.join(u'\n');
}

inline void removeTitleBarButtons(platform::Form &form, platform::BorderIcon first, platform::BorderIcon second)
{
    form.setBorderIcons(form.borderIcons() & ~platform::BorderIcons(first));
    form.setBorderIcons(form.borderIcons() & ~platform::BorderIcons(second));
}

} // namespace report
