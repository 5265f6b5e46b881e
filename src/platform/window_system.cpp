// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window_system.h"

#include <QProcessEnvironment>
#include <QVersionNumber>
#include <QtGlobal>

namespace platform {

QByteArray preferredPlatform(const QProcessEnvironment &environment, const QVersionNumber &qtVersion)
{
    if (!environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        return {};
    if (environment.value(QStringLiteral("XDG_SESSION_TYPE")) != QLatin1String("wayland"))
        return {};
    // A colon-separated list, such as "ubuntu:GNOME" or "GNOME-Classic:GNOME".
    const QStringList desktops = environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")).split(u':');
    if (!desktops.contains(QLatin1String("GNOME"), Qt::CaseInsensitive))
        return {};
    // Without Xwayland, the native route is the only one.
    if (environment.value(QStringLiteral("DISPLAY")).isEmpty())
        return {};
    if (qtVersion >= QVersionNumber(6, 8))
        return {};
    return QByteArrayLiteral("xcb");
}

void choosePlatform()
{
    const QByteArray platform =
        preferredPlatform(QProcessEnvironment::systemEnvironment(), QVersionNumber::fromString(QLatin1String(qVersion())));
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

} // namespace platform
