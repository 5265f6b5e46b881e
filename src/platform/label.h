// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>

namespace platform {

// A label that sizes itself to its text from a fixed left edge.
class Label : public QLabel
{
    Q_OBJECT

public:
    Label(QWidget *parent, const QString &name, QPoint position, const QString &caption, bool visible = true);

    void setCaption(const QString &caption);

    // A value shown beside its caption ("0" beside "Oboreno:") is named to
    // assistive tools with the caption in front ("Oboreno: 0"), so a screen
    // reader says what the number counts.
    void setLabelledBy(const Label *caption);

private:
    // Tells assistive tools of the name only when it has changed.
    void updateAccessibleName();

    const Label *m_labelledBy{nullptr};
};

} // namespace platform
