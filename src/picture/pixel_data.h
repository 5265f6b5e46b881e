// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace picture {

// The pixel data of a bitmap, from where it starts to the end of what holds
// it: bytes in memory (a bitmap inside an icon or a metafile record) or the
// rest of a file. A file is read as the pixels are decoded, plain rows
// straight into the image, so that a large picture is never held twice.
class PixelData
{
public:
    explicit PixelData(QByteArrayView bytes) : m_window{bytes} {}
    PixelData(QIODevice &device, qint64 size) : m_device{&device}, m_unread{size} {}

    qint64 remaining() const { return m_window.size() - m_pos + m_unread; }

    // The next row of n bytes: where it lies in memory or in the piece of the
    // file read last, or else read into dst. Rows shorter than a piece are
    // read a piece at a time, longer ones straight from the file.
    const uchar *row(uchar *dst, qsizetype n)
    {
        if (m_window.size() - m_pos < n && n <= chunkSize && m_unread > 0)
            refill(std::min<qint64>(n, remaining()));
        if (m_window.size() - m_pos >= n)
            return reinterpret_cast<const uchar *>(bytes(n).data());
        read(dst, n);
        return dst;
    }

    // The next n bytes, valid until the next call.
    QByteArrayView bytes(qsizetype n)
    {
        if (m_window.size() - m_pos < n)
            refill(n);
        const QByteArrayView v = m_window.sliced(m_pos, n);
        m_pos += n;
        return v;
    }
    uint8_t u8() { return uint8_t(bytes(1).front()); }

private:
    static constexpr qint64 chunkSize = 32 * 1024;

    // The next n bytes, into dst.
    void read(uchar *dst, qsizetype n)
    {
        const qsizetype buffered = std::min(n, m_window.size() - m_pos);
        if (buffered > 0)
            std::memcpy(dst, m_window.data() + m_pos, size_t(buffered));
        m_pos += buffered;
        const qsizetype rest = n - buffered;
        if (rest == 0)
            return;
        if (rest > m_unread || m_device->read(reinterpret_cast<char *>(dst + buffered), rest) != rest)
            throw Error(message::streamRead);
        m_unread -= rest;
    }

    // Keeps what is left of the window and reads at least enough for n bytes.
    void refill(qsizetype n)
    {
        const qsizetype kept = m_window.size() - m_pos;
        if (n - kept > m_unread)
            throw Error(message::streamRead);
        const auto wanted = qsizetype(std::min(m_unread, std::max<qint64>(chunkSize, n) - kept));
        QByteArray next(kept + wanted, Qt::Uninitialized);
        if (kept > 0)
            std::memcpy(next.data(), m_window.data() + m_pos, size_t(kept));
        if (m_device->read(next.data() + kept, wanted) != wanted)
            throw Error(message::streamRead);
        m_unread -= wanted;
        m_chunk = std::move(next);
        m_window = m_chunk;
        m_pos = 0;
    }

    QIODevice *m_device{nullptr};
    QByteArray m_chunk;
    QByteArrayView m_window;
    qsizetype m_pos{0};
    qint64 m_unread{0};
};


} // namespace picture
