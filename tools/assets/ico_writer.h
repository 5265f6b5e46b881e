// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

namespace assets {

// A Windows icon file holding the images, each as a 32-bit BGRA bitmap with
// its AND mask: the classic form every icon reader understands. Images must be
// square and at most 256 pixels wide.
QByteArray icoFile(const QList<QImage> &images);

} // namespace assets
