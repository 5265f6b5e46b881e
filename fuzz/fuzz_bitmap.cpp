// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes given to the bitmap reader end in a picture or a picture::Error, never in a crash.

#include "picture/bitmap.h"
#include "picture/error.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

// Both ways in: the bytes in memory, and a device read a piece at a time as a
// file is.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    try {
        picture::readBitmap(bytes);
    } catch (const picture::Error &) {
    }
    QBuffer device;
    device.setData(QByteArray::fromRawData(bytes.data(), bytes.size()));
    device.open(QIODevice::ReadOnly);
    try {
        picture::readBitmap(device);
    } catch (const picture::Error &) {
    }
    return 0;
}
