// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "failure.h"

#include <QMessageBox>

#include <exception>

namespace platform {

namespace {
// Built on first use, so the title can be set or read even while other statics are being
// constructed; the reference lets the setter assign to it.
QString &title()
{
    static QString value;
    return value;
}
} // namespace

QString applicationTitle()
{
    return title();
}

void setApplicationTitle(const QString &newTitle)
{
    title() = newTitle;
}

QString errorBoxText(const QString &message)
{
    // The empty check comes first because back() needs a character. "Done!" stays as it is, since
    // "!" sorts before ".".
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void showErrorBox(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle(), errorBoxText(message), QMessageBox::Ok);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}

void guarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &failure) {
        showErrorBox(QString::fromUtf8(failure.what()));
    }
}

} // namespace platform
