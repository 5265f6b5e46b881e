// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace picture::gdi {

// Text in the 8-bit form of the records: Windows code page 1252, and the
// Symbol font's own encoding of Greek letters and mathematical signs.
QString decodeAnsi(QByteArrayView bytes);
QString decodeSymbol(QByteArrayView bytes);

// The code page of a font's character set, for a text decoder; null for a set
// whose text is read as code page 1252.
const char *codePage(uint8_t charSet);

} // namespace picture::gdi
