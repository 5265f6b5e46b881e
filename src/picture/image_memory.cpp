// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "image_memory.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

#include <sys/mman.h>

namespace picture {

namespace {

// Memory for large images: mapped for each alone, in 2 MiB pages where the
// system offers them. Its first writes then fault once per 2 MiB rather than
// once per 4 KiB, and on machines we measured those faults were most of the
// time a large bitmap took to read (64 MiB of new memory: 173 ms in 4 KiB
// pages, 6 ms in 2 MiB ones). The memory of the last one released is kept for
// the next of the same size, as the next mission's background is: its pages
// are in place already.
class ImageMemory
{
public:
    static constexpr size_t hugePage = 2 * 1024 * 1024;

    struct Mapping
    {
        void *start;
        size_t length;
    };

    // Memory for pixels yet to be written: the last one released when it has
    // the length, else new memory in huge pages.
    static void *take(size_t length)
    {
        {
            const std::lock_guard lock(spareLock);
            if (spare.start && spare.length == length)
                return std::exchange(spare, Mapping{nullptr, 0}).start;
        }
        return takeBlank(length, true);
    }

    // New memory, which reads as 0. Unless in huge pages, the system makes
    // its pages only where it is first written: a run-length picture may
    // write a few rows of a tall one, and the rest then takes no memory.
    static void *takeBlank(size_t length, bool huge)
    {
        if (!huge) {
            void *mapped = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            return mapped == MAP_FAILED ? nullptr : mapped;
        }
        // Whole huge pages, cut from a mapping one page longer so that they
        // can start on a page boundary.
        void *mapped = mmap(nullptr, length + hugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return nullptr;
        const auto address = uintptr_t(mapped);
        const uintptr_t start = (address + hugePage - 1) & ~uintptr_t(hugePage - 1);
        const size_t head = start - address;
        if (head > 0)
            munmap(mapped, head);
        munmap(reinterpret_cast<void *>(start + length), hugePage - head);
        madvise(reinterpret_cast<void *>(start), length, MADV_HUGEPAGE);
        return reinterpret_cast<void *>(start);
    }

    // A QImage cleanup function; info is the Mapping made for the image.
    static void release(void *info)
    {
        const std::unique_ptr<Mapping> mapping(static_cast<Mapping *>(info));
        Mapping old{nullptr, 0};
        {
            const std::lock_guard lock(spareLock);
            old = std::exchange(spare, *mapping);
        }
        if (old.start)
            munmap(old.start, old.length);
    }

private:
    static inline std::mutex spareLock;
    static inline Mapping spare{nullptr, 0};
};

} // namespace

QImage newImage(int width, int height, QImage::Format format, Writes writes)
{
    const qsizetype bytesPerLine = (qsizetype(width) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
    const auto bytes = size_t(bytesPerLine) * size_t(height);
    if (bytes < ImageMemory::hugePage / 2) {
        QImage image(width, height, format);
        if (!writes.everyPixel)
            image.fill(0);
        return image;
    }
    const size_t length = (bytes + ImageMemory::hugePage - 1) / ImageMemory::hugePage * ImageMemory::hugePage;
    void *pixels = writes.everyPixel ? ImageMemory::take(length)
                                     : ImageMemory::takeBlank(length, size_t(writes.mostBytes) >= bytes / 2);
    if (!pixels)
        return {};
    return QImage(static_cast<uchar *>(pixels), width, height, bytesPerLine, format, &ImageMemory::release,
                  new ImageMemory::Mapping{pixels, length});
}

} // namespace picture
