// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icon_file.h"

#include "picture/picture.h"

#include <QPixmap>

namespace platform {

QIcon loadIconFile(const QString &fileName)
{
    // A failed load throws here, before any pixmap is added, so the caller never receives a partly
    // filled icon.
    const picture::Picture icon = picture::loadIcon(fileName);
    QIcon result;
    for (const QImage &image : *icon.iconImages())
        result.addPixmap(QPixmap::fromImage(image));
    return result;
}

} // namespace platform
