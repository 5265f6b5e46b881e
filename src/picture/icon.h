// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QList>

namespace picture {

// Decodes every image of a Windows icon file. Throws picture::Error.
QList<QImage> readIcon(QByteArrayView file);

} // namespace picture
