// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>

namespace platform {

// Reads an icon file afresh with every image it holds, so the windowing
// system can pick its size. Throws picture::Error.
QIcon loadIconFile(const QString &fileName);

} // namespace platform
