#pragma once

#include <QByteArrayView>
#include <QString>

namespace picture::gdi {

// Text in the 8-bit form of the records: Windows code page 1252, and the
// Symbol font's own encoding of Greek letters and mathematical signs.
QString decodeAnsi(QByteArrayView bytes);
QString decodeSymbol(QByteArrayView bytes);

} // namespace picture::gdi
