// Any bytes given to the bitmap reader end in a picture or a picture::Error, never in a crash.

#include "picture/bitmap.h"
#include "picture/error.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        picture::readBitmap(QByteArrayView(data, qsizetype(size)));
    } catch (const picture::Error &) {
    }
    return 0;
}
