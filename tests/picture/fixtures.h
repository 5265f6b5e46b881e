#pragma once

// Hand-made bitmap and icon bytes for the reader tests: every field has an
// ordinary default, so a fixture names only the field whose fault it shows.

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QList>
#include <QRgb>
#include <QString>
#include <QTest>
#include <QtEndian>

#include "picture/error.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace fixture {

class Bytes
{
public:
    Bytes &u8(int v) { m_data.append(char(v)); return *this; }
    Bytes &u16(uint16_t v) { return put(v); }
    Bytes &u32(uint32_t v) { return put(v); }
    Bytes &i32(int32_t v) { return put(v); }
    Bytes &raw(const QByteArray &bytes) { m_data.append(bytes); return *this; }
    Bytes &zeros(qsizetype n) { m_data.append(QByteArray(n, '\0')); return *this; }
    QByteArray data() const { return m_data; }

private:
    template<typename T>
    Bytes &put(T v)
    {
        std::array<char, sizeof(T)> bytes{};
        qToLittleEndian(v, bytes.data());
        m_data.append(bytes.data(), bytes.size());
        return *this;
    }

    QByteArray m_data;
};

inline QByteArray bytes(std::initializer_list<int> values)
{
    Bytes b;
    for (int v : values)
        b.u8(v);
    return b.data();
}

// One device-independent bitmap: info header, colour masks, colour table, pixels.
struct Dib
{
    uint32_t headerSize{40};
    int32_t width{1};
    int32_t height{1};
    uint16_t planes{1};
    uint16_t bitCount{24};
    uint32_t compression{0};
    uint32_t imageSize{0};
    int32_t xDensity{2835};
    int32_t yDensity{2835};
    uint32_t colourCount{0};
    // Written inside headers of 52 bytes and more, after a 40-byte header
    // when the compression code asks for them (three, or four with alpha).
    std::array<uint32_t, 4> masks{};
    QList<QRgb> colours{};
    QByteArray pixels{};

    QByteArray info() const
    {
        Bytes b;
        b.u32(headerSize);
        if (headerSize == 12) {
            b.u16(uint16_t(width)).u16(uint16_t(height)).u16(planes).u16(bitCount);
        } else {
            b.i32(width).i32(height).u16(planes).u16(bitCount);
            if (headerSize >= 40)
                b.u32(compression).u32(imageSize).i32(xDensity).i32(yDensity).u32(colourCount).u32(0);
            if (headerSize >= 52 && headerSize != 64)
                b.u32(masks[0]).u32(masks[1]).u32(masks[2]);
            if (headerSize >= 56 && headerSize != 64)
                b.u32(masks[3]);
            b.zeros(headerSize - (b.data().size()));
        }
        if (headerSize == 40 && (compression == 3 || compression == 6)) {
            b.u32(masks[0]).u32(masks[1]).u32(masks[2]);
            if (compression == 6)
                b.u32(masks[3]);
        }
        for (QRgb c : colours) {
            b.u8(qBlue(c)).u8(qGreen(c)).u8(qRed(c));
            if (headerSize != 12)
                b.u8(0);
        }
        return b.data();
    }

    QByteArray packed() const { return info() + pixels; }
};

// A whole bitmap file around a DIB; the two header fields that may lie are
// computed unless given.
struct BitmapFile
{
    Dib dib{};
    std::optional<uint32_t> fileSize{};
    std::optional<uint32_t> pixelOffset{};
    QByteArray gap{}; // bytes between the colour table and the pixels

    QByteArray bytes() const
    {
        const QByteArray info = dib.info();
        const uint32_t offset = pixelOffset.value_or(uint32_t(14 + info.size() + gap.size()));
        const uint32_t size = fileSize.value_or(uint32_t(14 + info.size() + gap.size() + dib.pixels.size()));
        return Bytes().raw("BM").u32(size).u32(0).u32(offset).raw(info).raw(gap).raw(dib.pixels).data();
    }
};

// An icon file whose directory points at the given images, in order.
inline QByteArray iconFile(const QList<QByteArray> &images, uint16_t type = 1)
{
    Bytes b;
    b.u16(0).u16(type).u16(uint16_t(images.size()));
    uint32_t offset = uint32_t(6 + 16 * images.size());
    for (const QByteArray &image : images) {
        // Width, height and colours as an icon editor would write them for a
        // 16 x 16 picture: readers must not rely on them.
        b.u8(16).u8(16).u8(0).u8(0).u16(1).u16(32).u32(uint32_t(image.size())).u32(offset);
        offset += uint32_t(image.size());
    }
    for (const QByteArray &image : images)
        b.raw(image);
    return b.data();
}

inline void patchU32(QByteArray &data, qsizetype pos, uint32_t value)
{
    qToLittleEndian(value, data.data() + pos);
}

// The message a reader refuses with, or an empty string when it accepts.
template<typename Read>
QString refusal(Read &&read)
{
    try {
        read();
    } catch (const picture::Error &error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

// An image's pixels row by row from the top, for comparison with a table.
inline QList<QRgb> pixelsOf(const QImage &image)
{
    QList<QRgb> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            pixels.append(image.pixel(x, y));
    return pixels;
}

// A "path" column and one row for each file kept in tests/fixtures/FOLDER.
inline void keptFileRows(const QString &folder)
{
    QTest::addColumn<QString>("path");
    const QDir dir(QStringLiteral(BRANTEK_FIXTURES_DIR "/") + folder);
    const QStringList names = dir.entryList(QDir::Files);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
}

} // namespace fixture
