// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPlainTextEdit>

namespace platform {

// A read-only, word-wrapped text box without scroll bars. It can be focused,
// scrolled with the keys and selected from, and it keeps Enter for itself, so
// Enter in it presses no default button.
class Memo : public QPlainTextEdit
{
    Q_OBJECT

public:
    Memo(QWidget *parent, const QString &name, QRect geometry, const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace platform
