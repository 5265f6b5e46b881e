// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// An icon file yields every image it lists, with its mask or alpha, or is refused with the error box's message.

#include <QTest>

#include "fixtures.h"
#include "picture/error.h"
#include "picture/icon.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <array>
#include <cstdint>

using fixture::blue;
using fixture::bytes;
using fixture::Dib;
using fixture::green;
using fixture::iconFile;
using fixture::patchU32;
using fixture::red;
using fixture::refusal;
using fixture::streamRead;
using fixture::tooLarge;
namespace dib = picture::dib;

namespace {

const QString notValid = QString::fromLatin1(picture::message::iconNotValid.text);

// Where the directory entry of image i keeps its size and its offset.
qsizetype sizeField(int i) { return 6 + 16 * i + 8; }
qsizetype offsetField(int i) { return 6 + 16 * i + 12; }

// An icon DIB: the height field counts the colour rows and the mask rows.
QByteArray iconDib(Dib dib, const QByteArray &mask)
{
    dib.height *= 2;
    dib.pixels += mask;
    return dib.packed();
}

QByteArray png(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// The start of a PNG up to its announced size: enough for the size check, no
// picture for the decoder.
QByteArray pngHeader(uint32_t width, uint32_t height)
{
    QByteArray data("\x89PNG\r\n\x1a\n", 8);
    std::array<char, 4> word{};
    for (uint32_t v : {13u, 0u, width, height}) {
        qToBigEndian(v, word.data());
        data.append(word.data(), word.size());
    }
    data.replace(12, 4, "IHDR");
    return data + bytes({8, 6, 0, 0, 0, 0, 0, 0, 0});
}

// A PNG chunk as it would stand in a file; `length` may announce more data than follows.
QByteArray pngChunk(const char *type, uint32_t length, const QByteArray &data)
{
    std::array<char, 4> word{};
    qToBigEndian(length, word.data());
    return QByteArray(word.data(), word.size()) + type + data + QByteArray(4, '\0');
}

QImage twoPixelImage()
{
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    image.setPixel(1, 0, qRgba(0, 0, 255, 128));
    return image;
}

} // namespace

class TestIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodes_data();
    void decodes();
    void refuses_data();
    void refuses();
    void pngAtThePixelLimitDecodes();
};

void TestIcon::decodes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QSize>>("sizes");
    QTest::addColumn<QList<QRgb>>("firstImage");

    // Bottom row: red, green with a hole at x 1. Top row: green, red with a hole at x 0.
    const QByteArray fourBits = iconDib({.width = 2, .height = 2, .bitCount = 4, .colourCount = 2,
                                         .colours = {red, green}, .pixels = bytes({0x01, 0, 0, 0, 0x10, 0, 0, 0})},
                                        bytes({0x40, 0, 0, 0, 0x80, 0, 0, 0}));
    const QList<QRgb> fourBitsPixels{qRgba(0, 255, 0, 0), red, red, qRgba(0, 255, 0, 0)};

    QTest::newRow("4 bits, set mask bits are holes")
        << iconFile({fourBits}) << QList<QSize>{{2, 2}} << fourBitsPixels;
    QTest::newRow("type word 0 read as an icon")
        << iconFile({fourBits}, 0) << QList<QSize>{{2, 2}} << fourBitsPixels;
    QTest::newRow("24 bits with a mask")
        << iconFile({iconDib({.width = 2, .pixels = bytes({0, 0, 255, 255, 0, 0, 0, 0})}, bytes({0x40, 0, 0, 0}))})
        << QList<QSize>{{2, 1}} << QList<QRgb>{red, qRgba(0, 0, 255, 0)};
    QTest::newRow("32 bits with alpha: the alpha rules, the mask is ignored")
        << iconFile({iconDib({.bitCount = 32, .pixels = bytes({0x33, 0x22, 0x11, 0x80})}, bytes({0x80, 0, 0, 0}))})
        << QList<QSize>{{1, 1}} << QList<QRgb>{qRgba(0x11, 0x22, 0x33, 0x80)};
    QTest::newRow("32 bits with zero alpha throughout: the mask rules")
        << iconFile({iconDib({.width = 2, .bitCount = 32, .pixels = bytes({0, 0, 255, 0, 0, 255, 0, 0})},
                             bytes({0x40, 0, 0, 0}))})
        << QList<QSize>{{2, 1}} << QList<QRgb>{red, qRgba(0, 255, 0, 0)};
    QTest::newRow("PNG image")
        << iconFile({png(twoPixelImage())}) << QList<QSize>{{2, 1}}
        << QList<QRgb>{qRgba(255, 0, 0, 255), qRgba(0, 0, 255, 128)};
    // The directory claims 16 x 16 for each; the images decide.
    QTest::newRow("several images in directory order, sizes from the images")
        << iconFile({fourBits, png(twoPixelImage()),
                     iconDib({.width = 3, .height = 2, .bitCount = 1, .colours = {red, blue},
                              .pixels = QByteArray(8, '\0')},
                             QByteArray(8, '\0'))})
        << QList<QSize>{{2, 2}, {2, 1}, {3, 2}} << fourBitsPixels;
}

void TestIcon::decodes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QSize>, sizes);
    QFETCH(QList<QRgb>, firstImage);

    const QList<QImage> images = picture::readIcon(bytes);
    QList<QSize> decodedSizes;
    for (const QImage &image : images) {
        QCOMPARE(image.format(), QImage::Format_ARGB32);
        decodedSizes.append(image.size());
    }
    QCOMPARE(decodedSizes, sizes);
    QCOMPARE(fixture::pixelsOf(images.first()), firstImage);
}

void TestIcon::refuses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    const QByteArray image = iconDib({.pixels = bytes({0, 0, 255, 0})}, bytes({0, 0, 0, 0}));
    const QByteArray good = iconFile({image});
    const auto patched = [&](qsizetype pos, uint32_t value) {
        QByteArray data = good;
        patchU32(data, pos, value);
        return data;
    };
    const auto withCount = [&](uint16_t count) {
        QByteArray data = good;
        qToLittleEndian(count, data.data() + 4);
        return data;
    };
    const auto sharingTwice = [](const QByteArray &picture) {
        QByteArray data = iconFile({picture, picture});
        patchU32(data, offsetField(1), uint32_t(6 + 2 * 16));
        return data;
    };

    QTest::newRow("empty file") << QByteArray() << notValid;
    QTest::newRow("header cut short") << bytes({0, 0, 1, 0}) << streamRead;
    QTest::newRow("cursor") << iconFile({image}, 2) << notValid;
    QTest::newRow("type word 3") << iconFile({image}, 3) << notValid;
    QTest::newRow("no images") << withCount(0) << notValid;
    QTest::newRow("directory runs past the end") << withCount(200) << streamRead;
    QTest::newRow("image past the end") << patched(offsetField(0), uint32_t(good.size() + 100)) << streamRead;
    QTest::newRow("offset plus size past 4 GiB") << patched(sizeField(0), 0xFFFFFFF0) << streamRead;
    QTest::newRow("image of no bytes") << patched(sizeField(0), 0) << streamRead;
    QTest::newRow("7 bits per pixel") << iconFile({iconDib({.bitCount = 7}, {})}) << notValid;
    QTest::newRow("odd height field") << iconFile({Dib{.height = 3, .pixels = QByteArray(16, '\0')}.packed()})
                                      << notValid;
    QTest::newRow("rows from the top") << iconFile({iconDib({.height = -1}, {})}) << notValid;
    QTest::newRow("run-length image")
        << iconFile({iconDib({.bitCount = 8, .compression = dib::rle8, .colours = {red}, .pixels = bytes({0, 1})}, {})})
        << notValid;
    QTest::newRow("mask cut short") << iconFile({iconDib({.pixels = bytes({0, 0, 255, 0})}, bytes({0, 0}))})
                                    << streamRead;
    QTest::newRow("PNG that does not decode") << iconFile({pngHeader(1, 1) + QByteArray(40, 'x')}) << notValid;
    QTest::newRow("PNG of width 0") << iconFile({pngHeader(0, 1)}) << notValid;
    QTest::newRow("PNG cut inside its header") << iconFile({pngHeader(1, 1).left(12)}) << streamRead;
    QTest::newRow("PNG announcing 2^30 x 2^30") << iconFile({pngHeader(1u << 30, 1u << 30)}) << tooLarge;
    // The chunks are walked before the decoder sees them.
    QTest::newRow("PNG text chunk announcing 1.5 GB")
        << iconFile({pngHeader(1, 1) + pngChunk("tEXt", 1'500'000'000, QByteArray("Title\0x", 7))}) << notValid;
    QTest::newRow("PNG without its end chunk") << iconFile({png(twoPixelImage()).chopped(12)}) << notValid;
    QByteArray longHeader = pngHeader(1, 1);
    longHeader[11] = 14;
    QTest::newRow("PNG image header of 14 bytes") << iconFile({longHeader + png(twoPixelImage()).sliced(33)})
                                                  << notValid;
    // 8192 x 8192 is exactly the limit: one such image is checked and then
    // fails to decode; two sharing one place in the file are too many pixels.
    QTest::newRow("one image at the pixel limit") << iconFile({pngHeader(8192, 8192)}) << notValid;
    QTest::newRow("two images past the limit together") << sharingTwice(pngHeader(8192, 8192)) << tooLarge;
}

void TestIcon::refuses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);

    QCOMPARE(refusal([&] { picture::readIcon(bytes); }), message);
}

void TestIcon::pngAtThePixelLimitDecodes()
{
    // 8192 x 8192 pixels, the most a picture may have, in a PNG of a few
    // kilobytes: large, but within the limits, so it is shown.
    QFile file(QStringLiteral(BRANTEK_FIXTURES_DIR "/icon/png-largest-picture-in-a-few-kilobytes.ico"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QImage> images = picture::readIcon(file.readAll());
    QCOMPARE(images.size(), 1);
    QCOMPARE(images.first().size(), QSize(8192, 8192));
    QCOMPARE(images.first().pixel(4096, 4096), qRgb(0, 0, 0));
}

QTEST_APPLESS_MAIN(TestIcon)

#include "test_icon.moc"
