// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "error.h"

#include <QByteArrayView>
#include <QtEndian>

#include <bit>
#include <cstdint>

namespace picture {

// Little-endian reads over a file held in memory. Every read is bounds-checked:
// running past the end raises "Stream read error", as a file that ends before
// the data its header announces must, or the message given for a reader
// confined to a part of the file.
class ByteReader
{
public:
    explicit ByteReader(QByteArrayView data, qsizetype pos = 0, Message overrun = message::streamRead)
        : m_data{data}
        , m_pos{pos}
        , m_overrun{overrun}
    {
    }

    qsizetype pos() const { return m_pos; }
    qsizetype size() const { return m_data.size(); }
    qsizetype remaining() const { return m_data.size() - m_pos; }
    bool atEnd() const { return m_pos >= m_data.size(); }

    void seek(qsizetype pos)
    {
        if (pos < 0 || pos > m_data.size())
            throw Error(m_overrun);
        m_pos = pos;
    }
    void skip(qsizetype n) { seek(checkedEnd(n)); }

    uint8_t u8() { return take<uint8_t>(); }
    uint16_t u16() { return take<uint16_t>(); }
    int16_t i16() { return take<int16_t>(); }
    uint32_t u32() { return take<uint32_t>(); }
    int32_t i32() { return take<int32_t>(); }
    float f32() { return std::bit_cast<float>(take<uint32_t>()); }

    // The next n bytes; the view stays valid as long as the underlying data.
    QByteArrayView bytes(qsizetype n)
    {
        const qsizetype end = checkedEnd(n);
        QByteArrayView v = m_data.sliced(m_pos, n);
        m_pos = end;
        return v;
    }

protected:
    qsizetype checkedEnd(qsizetype n) const
    {
        if (n < 0 || n > m_data.size() - m_pos)
            throw Error(m_overrun);
        return m_pos + n;
    }

    template<typename T>
    T take()
    {
        const qsizetype end = checkedEnd(sizeof(T));
        const T v = qFromLittleEndian<T>(m_data.data() + m_pos);
        m_pos = end;
        return v;
    }

    QByteArrayView m_data;
    qsizetype m_pos;
    Message m_overrun;
};

} // namespace picture
