// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes given to the icon reader end in its images or a picture::Error, never in a crash.

#include "picture/icon.h"
#include "picture/error.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        picture::readIcon(QByteArrayView(data, qsizetype(size)));
    } catch (const picture::Error &) {
    }
    return 0;
}
