// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtEndian>

#include <array>
#include <cstdint>

namespace picture {

// Little-endian writes onto the end of a growing file held in memory: the
// counterpart of ByteReader, for the tools that write the game's pictures and
// the tests and benchmarks that make pictures of their own. Each write
// returns the writer, so that a header reads as one chain of fields.
class ByteWriter
{
public:
    ByteWriter &u8(uint8_t v)
    {
        m_data.append(char(v));
        return *this;
    }
    ByteWriter &u16(uint16_t v) { return put(v); }
    ByteWriter &i16(int16_t v) { return put(v); }
    ByteWriter &u32(uint32_t v) { return put(v); }
    ByteWriter &i32(int32_t v) { return put(v); }
    ByteWriter &raw(QByteArrayView bytes)
    {
        m_data.append(bytes);
        return *this;
    }
    ByteWriter &zeros(qsizetype n)
    {
        m_data.append(n, '\0');
        return *this;
    }

    qsizetype size() const { return m_data.size(); }
    const QByteArray &data() const { return m_data; }

private:
    template<typename T>
    ByteWriter &put(T v)
    {
        std::array<char, sizeof(T)> bytes{};
        qToLittleEndian(v, bytes.data());
        m_data.append(bytes.data(), bytes.size());
        return *this;
    }

    QByteArray m_data;
};

} // namespace picture
