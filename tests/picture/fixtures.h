// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Hand-made bitmap, icon and metafile bytes for the reader tests: every field
// has an ordinary default, so a fixture names only the field whose fault it
// shows. Metafile records are named by their codes in picture/metafile/records.h.

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QList>
#include <QRgb>
#include <QString>
#include <QTest>
#include <QtEndian>

#include "bitmap_fixture.h"

#include "picture/error.h"
#include "picture/metafile/records.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace fixture {

namespace fn = picture::gdi::wmf::fn;
namespace rec = picture::gdi::emf::rec;

constexpr QRgb black = qRgb(0, 0, 0);
constexpr QRgb red = qRgb(255, 0, 0);
constexpr QRgb green = qRgb(0, 255, 0);
constexpr QRgb blue = qRgb(0, 0, 255);
constexpr QRgb white = qRgb(255, 255, 255);
constexpr QRgb transparent = 0;

// The messages every reader refuses with; each format has its own "not valid".
inline const QString streamRead = QString::fromLatin1(picture::message::streamRead.text);
inline const QString tooLarge = QString::fromLatin1(picture::message::tooLarge.text);

inline QByteArray bytes(std::initializer_list<int> values)
{
    Bytes b;
    for (int v : values)
        b.u8(v);
    return b.data();
}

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

// A colour as both formats store it: red, green, blue, flags.
inline uint32_t colourRef(QRgb c)
{
    return uint32_t(qRed(c)) | uint32_t(qGreen(c)) << 8 | uint32_t(qBlue(c)) << 16;
}

// A placeable metafile written record by record. Parameters are 16-bit
// words in the order the file stores them (last argument first).
struct Wmf
{
    std::array<int16_t, 4> box{0, 0, 1000, 1000}; // left, top, right, bottom
    uint16_t unitsPerInch{1440};
    uint16_t objects{8};
    uint32_t key{picture::gdi::wmf::placeableKey};
    std::optional<uint16_t> checksum{};
    uint16_t headerWords{picture::gdi::wmf::headerWords};
    uint32_t extraSizeWords{0}; // some writers count the placeable header in the file size
    QByteArray records{};

    Wmf &record(uint16_t function, const QList<int> &words, const QByteArray &tail = {})
    {
        Bytes b;
        b.u32(uint32_t(3 + words.size() + (tail.size() + 1) / 2)).u16(function);
        for (int w : words)
            b.u16(uint16_t(w));
        b.raw(tail);
        if (tail.size() % 2 != 0)
            b.u8(0);
        records += b.data();
        return *this;
    }
    // A blit record: its raster operation, low word first, then the words that follow it.
    Wmf &blit(uint16_t function, uint32_t rop, const QList<int> &words, const QByteArray &tail = {})
    {
        return record(function, QList<int>{int(rop & 0xFFFF), int(rop >> 16)} + words, tail);
    }
    Wmf &window(int x, int y, int w, int h) { return record(fn::setWindowOrg, {y, x}).record(fn::setWindowExt, {h, w}); }
    Wmf &brush(QRgb c)
    {
        const uint32_t v = colourRef(c);
        return record(fn::createBrushIndirect, {0, int(v & 0xFFFF), int(v >> 16), 0});
    }
    Wmf &nullPen() { return record(fn::createPenIndirect, {5, 0, 0, 0, 0}); }
    Wmf &pen(QRgb c, int width)
    {
        const uint32_t v = colourRef(c);
        return record(fn::createPenIndirect, {0, width, 0, int(v & 0xFFFF), int(v >> 16)});
    }
    Wmf &select(int slot) { return record(fn::selectObject, {slot}); }
    Wmf &remove(int slot) { return record(fn::deleteObject, {slot}); }
    Wmf &rectangle(int l, int t, int r, int b) { return record(fn::rectangle, {b, r, t, l}); }
    // A red rectangle without outline, the drawing most tests look for.
    Wmf &redRectangle(int l, int t, int r, int b)
    {
        return nullPen().select(0).brush(red).select(1).rectangle(l, t, r, b);
    }

    QByteArray bytes(bool end = true) const
    {
        std::array<uint16_t, 10> words{uint16_t(key), uint16_t(key >> 16), 0,
                                       uint16_t(box[0]), uint16_t(box[1]), uint16_t(box[2]), uint16_t(box[3]),
                                       unitsPerInch, 0, 0};
        uint16_t sum = 0;
        for (uint16_t w : words)
            sum ^= w;
        Bytes b;
        for (uint16_t w : words)
            b.u16(w);
        b.u16(checksum.value_or(sum));
        const QByteArray eof = Bytes().u32(3).u16(fn::eof).data();
        const auto fileWords = uint32_t((18 + records.size() + (end ? eof.size() : 0)) / 2) + extraSizeWords;
        b.u16(1).u16(headerWords).u16(picture::gdi::wmf::version3).u32(fileWords).u16(objects).u32(0).u16(0);
        b.raw(records);
        if (end)
            b.raw(eof);
        return b.data();
    }
};

// An enhanced metafile: a 10 x 10 mm frame on a reference device of 10
// pixels per millimetre, so logical units (MM_TEXT) run from 0 to 100.
struct Emf
{
    std::array<int32_t, 4> bounds{0, 0, 99, 99};
    std::array<int32_t, 4> frame{0, 0, 1000, 1000};
    uint16_t handles{8};
    uint32_t signature{picture::gdi::emf::signature};
    uint32_t firstType{picture::gdi::emf::header};
    uint32_t headerSize{88};
    uint32_t recordCount{0}; // as the header claims it; 0: the true count
    QByteArray records{};
    int count{0};

    Emf &raw(uint32_t type, const QByteArray &body)
    {
        records += Bytes().u32(type).u32(uint32_t(8 + body.size())).raw(body).data();
        ++count;
        return *this;
    }
    Emf &record(uint32_t type, std::initializer_list<int32_t> values)
    {
        Bytes b;
        for (int32_t v : values)
            b.i32(v);
        return raw(type, b.data());
    }
    Emf &brush(int slot, QRgb c) { return record(rec::createBrushIndirect, {slot, 0, int32_t(colourRef(c)), 0}); }
    Emf &select(uint32_t handle) { return record(rec::selectObject, {int32_t(handle)}); }
    Emf &rectangle(int l, int t, int r, int b) { return record(rec::rectangle, {l, t, r, b}); }
    Emf &nullPen() { return select(0x80000008); }
    Emf &redRectangle(int l, int t, int r, int b) { return nullPen().brush(1, red).select(1).rectangle(l, t, r, b); }

    QByteArray bytes(bool end = true) const
    {
        const QByteArray eof = Bytes().u32(rec::eof).u32(20).u32(0).u32(16).u32(20).data();
        const QByteArray tail = records + (end ? eof : QByteArray());
        Bytes b;
        b.u32(firstType).u32(headerSize);
        for (int32_t v : bounds)
            b.i32(v);
        for (int32_t v : frame)
            b.i32(v);
        b.u32(signature).u32(0x10000).u32(uint32_t(headerSize + tail.size()));
        b.u32(recordCount ? recordCount : uint32_t(count + 2)).u16(handles).u16(0);
        b.u32(0).u32(0).u32(0);          // description, palette
        b.i32(1000).i32(1000).i32(100).i32(100); // device pixels, millimetres
        if (headerSize > 88)
            b.zeros(headerSize - 88);
        return b.raw(tail).data();
    }
};

// An image's pixels row by row from the top, for comparison with a table.
inline QList<QRgb> pixelsOf(const QImage &image)
{
    QList<QRgb> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            pixels.append(image.pixel(x, y));
    return pixels;
}

// True when no pixel of the image is painted at all.
inline bool blank(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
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
