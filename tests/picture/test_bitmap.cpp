// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// A bitmap file decodes to exactly its pixels, or is refused with the message the error box shows.

#include <QBuffer>
#include <QFile>
#include <QTest>

#include "fixtures.h"
#include "picture/bitmap.h"
#include "picture/error.h"

#include <cstdint>
#include <limits>
#include <unistd.h>
#include <utility>

using fixture::BitmapFile;
using fixture::bytes;
using fixture::black;
using fixture::blue;
using fixture::Dib;
using fixture::green;
using fixture::red;
using fixture::refusal;
using fixture::streamRead;
using fixture::tooLarge;
using fixture::white;
namespace dib = picture::dib;

namespace {

// Wraps the DIB in a file header whose size and pixel offset are computed from the parts, so a row
// built this way is at fault only in its DIB fields. Rows that need a false size, a false offset
// or a gap build BitmapFile themselves.
QByteArray file(const Dib &dib)
{
    return BitmapFile{dib}.bytes();
}

// Taken from the reader's own message table, so rewording the message does not break the rows that
// expect it.
const QString notValid = QString::fromLatin1(picture::message::bitmapNotValid.text);

// The same bytes read as the game reads a file: from a device, a piece at a time.
QImage readFromDevice(const QByteArray &bytes)
{
    // The buffer holds the bytes and stands in for a file on disk. The data must be set before the
    // device is opened, since QBuffer refuses setData while it is open.
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    return picture::readBitmap(device);
}

} // namespace

// Qt Test runs the private slots in the order declared here, and a slot ending in _data fills the
// table for the slot of the same name without the suffix. As the class has Q_OBJECT and lives in a
// source file, the moc output must be included at the end of that file.
class TestBitmap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodes_data();
    void decodes();
    void refuses_data();
    void refuses();
    void readsPackedDib_data();
    void readsPackedDib();
    void readsSplitDib();
    void sizeComesFromHeaderAlone();
    void dibFaultsTakeTheCarriersMessage();
    void largeFilesDecodeWhole_data();
    void largeFilesDecodeWhole();
    void keptFilesLoadOrAreRefused_data();
    void keptFilesLoadOrAreRefused();
    void blankRunsTakeNoMemory();
};

// Each row pairs a file with the size, format and pixels it must give, the pixels listed from the
// top row down even where the file stores the bottom row first. Designated initialisers must
// follow the order in which Dib declares its fields, or the row does not compile.
void TestBitmap::decodes_data()
{
    // Column names and types must match the QFETCH lines in decodes(), which looks them up by name
    // at run time.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("format");
    QTest::addColumn<QList<QRgb>>("pixels");

    // Each picture keeps the form its file has, as Qt's own reader keeps it.
    const int mono = QImage::Format_Mono;
    // The formats are kept as int to fit the int column; decodes() casts them back before
    // comparing.
    const int indexed = QImage::Format_Indexed8;
    const int rgb = QImage::Format_RGB32;
    const int argb = QImage::Format_ARGB32;

    // The first stored byte, 1010 0000, gives indices 1, 0, 1, which is blue, red, blue on the
    // bottom row. The second group gives red, blue, red on the top row, so that comes first in the
    // expected list.
    QTest::newRow("1 bit, bottom row first, rows padded to 4 bytes")
        << file({.width = 3, .height = 2, .bitCount = 1, .colours = {red, blue},
                 .pixels = bytes({0b1010'0000, 0, 0, 0, 0b0100'0000, 0, 0, 0})})
        << QSize(3, 2) << mono << QList<QRgb>{red, blue, red, blue, red, blue};
    QTest::newRow("2 bits")
        << file({.width = 4, .bitCount = 2, .colours = {red, green, blue, white},
                 .pixels = bytes({0b00'01'10'11, 0, 0, 0})})
        << QSize(4, 1) << indexed << QList<QRgb>{red, green, blue, white};
    // Six pixels take twelve bits: the second byte gives 01 and 11, green and white, and its low
    // four bits are not pixels.
    QTest::newRow("2 bits, last byte partly filled")
        << file({.width = 6, .bitCount = 2, .colours = {red, green, blue, white},
                 .pixels = bytes({0b11'10'01'00, 0b01'11'00'00, 0, 0})})
        << QSize(6, 1) << indexed << QList<QRgb>{white, blue, green, red, green, white};
    QTest::newRow("4 bits, odd width")
        << file({.width = 3, .bitCount = 4, .colours = {black, red, green, blue},
                 .pixels = bytes({0x12, 0x30, 0, 0})})
        << QSize(3, 1) << indexed << QList<QRgb>{red, green, blue};
    // With a count of 3 the table takes 12 bytes, so the pixels start at 14 + 40 + 12 = 66. A
    // reader that assumed 256 entries would take pixel bytes for colours.
    QTest::newRow("8 bits, colour table shorter than 256")
        << file({.width = 2, .bitCount = 8, .colourCount = 3, .colours = {red, green, blue},
                 .pixels = bytes({2, 0, 0, 0})})
        << QSize(2, 1) << indexed << QList<QRgb>{blue, red};
    // Two pixels take six bytes and the row is padded to eight. The first eight bytes are red and
    // green on the bottom row, the next eight blue and white on the top row.
    QTest::newRow("24 bits, blue green red, rows padded")
        << file({.width = 2, .height = 2, .bitCount = 24,
                 .pixels = bytes({0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0})})
        << QSize(2, 2) << rgb << QList<QRgb>{blue, white, red, green};
    // The 0x99 must not turn into alpha: the picture is RGB32 and its pixel opaque.
    QTest::newRow("32 bits, fourth byte unused")
        << file({.bitCount = 32, .pixels = bytes({0x11, 0x22, 0x33, 0x99})})
        << QSize(1, 1) << rgb << QList<QRgb>{qRgb(0x33, 0x22, 0x11)};
    // The words are 0x7FFF, 0x7C00 and 0x0001. A blue of 1 out of 31 scales to 255 / 31, about
    // 8.2, hence the 8; a full 31 must reach 255.
    QTest::newRow("16 bits, five per channel, scaled to full range")
        << file({.width = 3, .bitCount = 16, .pixels = bytes({0xFF, 0x7F, 0x00, 0x7C, 0x01, 0x00, 0, 0})})
        << QSize(3, 1) << rgb << QList<QRgb>{white, red, qRgb(0, 0, 8)};
    // The masks follow the 40-byte header here, so the pixels start 12 bytes later. The words
    // 0xF800 and 0x07E0 fill the red and green masks exactly.
    QTest::newRow("16 bits, 5-6-5 bitfields")
        << file({.width = 2, .bitCount = 16, .compression = dib::bitfields, .masks = {0xF800, 0x07E0, 0x001F, 0},
                 .pixels = bytes({0x00, 0xF8, 0xE0, 0x07})})
        << QSize(2, 1) << rgb << QList<QRgb>{red, green};
    // The bytes form the little-endian value 0x11223380, so the masks pick red 0x11, green 0x22,
    // blue 0x33 and alpha 0x80. The masks lie inside the header, and info() adds none after it.
    QTest::newRow("32-bit bitfields with alpha inside a 56-byte header")
        << file({.headerSize = dib::alphaMaskHeaderSize, .bitCount = 32, .compression = dib::bitfields,
                 .masks = {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF},
                 .pixels = bytes({0x80, 0x33, 0x22, 0x11})})
        << QSize(1, 1) << argb << QList<QRgb>{qRgba(0x11, 0x22, 0x33, 0x80)};
    // This code puts four masks after the header instead of three. The value is 0x80112233, with
    // alpha in the top byte.
    QTest::newRow("alpha bitfields code after a 40-byte header")
        << file({.bitCount = 32, .compression = dib::alphaBitfields, .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
                 .pixels = bytes({0x33, 0x22, 0x11, 0x80})})
        << QSize(1, 1) << argb << QList<QRgb>{qRgba(0x11, 0x22, 0x33, 0x80)};
    QTest::newRow("negative height, top row first")
        << file({.height = -2, .pixels = bytes({0, 0, 255, 0, 0, 255, 0, 0})})
        << QSize(1, 2) << rgb << QList<QRgb>{red, green};
    // The core header has no colour count, and 8 bits would imply 256 entries. The file holds two,
    // so the reader has to stop the table where the pixel offset says the pixels begin.
    QTest::newRow("OS/2 core header, three-byte colours, table cut by the pixel offset")
        << file({.headerSize = dib::coreHeaderSize, .width = 2, .bitCount = 8, .colours = {red, green},
                 .pixels = bytes({1, 0, 0, 0})})
        << QSize(2, 1) << indexed << QList<QRgb>{green, red};
    // A header this short ends after the bit count, so compression and colour count are absent and
    // must be taken as plain RGB and zero. Its colours still take four bytes each, unlike those of
    // the core header.
    QTest::newRow("OS/2 2.x 16-byte header")
        << file({.headerSize = dib::os2ShortHeaderSize, .width = 2, .bitCount = 8, .colours = {red, green},
                 .pixels = bytes({0, 1, 0, 0})})
        << QSize(2, 1) << indexed << QList<QRgb>{red, green};
    // The masks name red and blue the other way round from the plain layout, so a reader that
    // applied them would return the two swapped.
    QTest::newRow("v5 header, plain RGB ignores the mask fields")
        << file({.headerSize = dib::v5HeaderSize, .bitCount = 32, .masks = {0xFF, 0xFF00, 0xFF0000, 0xFF000000},
                 .pixels = bytes({0x11, 0x22, 0x33, 0x44})})
        << QSize(1, 1) << rgb << QList<QRgb>{qRgb(0x33, 0x22, 0x11)};
    // Bottom row: a run of two. Middle row: a literal of three, padded to a
    // word. Top row: a jump of three, then a run of one. Skipped pixels keep
    // the first colour of the table.
    QTest::newRow("RLE8 runs, literal, jump and line ends")
        << file({.width = 4, .height = 3, .bitCount = 8, .compression = dib::rle8, .colours = {black, red, green, blue},
                 .pixels = bytes({2, 1, 0, 0, 0, 3, 2, 3, 1, 0, 0, 0, 0, 2, 3, 0, 1, 2, 0, 1})})
        << QSize(4, 3) << indexed
        << QList<QRgb>{black, black, black, green, green, blue, red, black, red, red, black, black};
    // The run 3, 0x12 alternates its nibbles as 1, 2, 1: red, green, red on the bottom row. The
    // literal of three reads 3, 1, 2 from 0x31 0x20; its two bytes already fill a word, so no pad
    // byte follows.
    QTest::newRow("RLE4 nibbles alternate in runs and literals")
        << file({.width = 3, .height = 2, .bitCount = 4, .compression = dib::rle4, .colours = {black, red, green, blue},
                 .pixels = bytes({3, 0x12, 0, 0, 0, 3, 0x31, 0x20, 0, 1})})
        << QSize(3, 2) << indexed << QList<QRgb>{blue, red, green, red, green, red};
    // The unused nibble is 15, far past the one-colour table. It must not be checked as an index,
    // or a good file would be refused.
    QTest::newRow("RLE4 run of one pixel, second nibble unused")
        << file({.bitCount = 4, .compression = dib::rle4, .colourCount = 1, .colours = {red},
                 .pixels = bytes({1, 0x0F, 0, 1})})
        << QSize(1, 1) << indexed << QList<QRgb>{red};
    // A widely used converter pads every run to four pixels. Bottom row: a run
    // of eight on a row of five. Top row: a run of four, then one of four that
    // starts at the last pixel.
    QTest::newRow("RLE8 runs past the row end are clipped")
        << file({.width = 5, .height = 2, .bitCount = 8, .compression = dib::rle8, .colours = {black, red, green, blue},
                 .pixels = bytes({8, 1, 0, 0, 4, 2, 4, 3, 0, 1})})
        << QSize(5, 2) << indexed << QList<QRgb>{green, green, green, green, blue, red, red, red, red, red};
    // Literals of four and five pixels on a row of three; the dropped nibbles
    // index no colour, and the second literal's bytes end with a pad byte.
    QTest::newRow("RLE4 literals past the row end are clipped and their bytes read")
        << file({.width = 3, .height = 2, .bitCount = 4, .compression = dib::rle4, .colours = {black, red, green, blue},
                 .pixels = bytes({0, 4, 0x12, 0x3F, 0, 0, 0, 5, 0x31, 0x23, 0xFF, 0, 0, 1})})
        << QSize(3, 2) << indexed << QList<QRgb>{blue, red, green, red, green, blue};
    // Runs may end long before the picture does: one run, then the end, leave
    // the rest of the picture in the first colour.
    QList<QRgb> sparse(256 * 4, black);
    // The list runs from the top row, so the bottom row of a 256 x 4 picture starts at 768. The
    // run of two paints pixels 768 and 769.
    sparse[256 * 3] = sparse[256 * 3 + 1] = red;
    QTest::newRow("RLE8 picture that its runs leave nearly blank")
        << file({.width = 256, .height = 4, .bitCount = 8, .compression = dib::rle8, .colours = {black, red},
                 .pixels = bytes({2, 1, 0, 1})})
        << QSize(256, 4) << indexed << sparse;
    QTest::newRow("24 bits with a colour table, which is skipped")
        << file({.colourCount = 2, .colours = {red, green}, .pixels = bytes({255, 0, 0, 0})})
        << QSize(1, 1) << rgb << QList<QRgb>{blue};
    // The real size is 14 + 40 + 4 = 58 bytes. A field that claims less is tolerated, while one
    // that claims more than the file holds is refused in refuses_data().
    QTest::newRow("file size field below the real size")
        << BitmapFile{.dib = {.pixels = bytes({0, 255, 0, 0})}, .fileSize = 26}.bytes()
        << QSize(1, 1) << rgb << QList<QRgb>{green};
    // The offset is 14 + 40 + 8 + 16 = 78, and the pixels must be read from there. Read straight
    // after the table, 0x55 would be an index past the two colours.
    QTest::newRow("unused bytes between colour table and pixels")
        << BitmapFile{.dib = {.bitCount = 8, .colourCount = 2, .colours = {red, green}, .pixels = bytes({1, 0, 0, 0})},
                      .gap = QByteArray(16, '\x55')}.bytes()
        << QSize(1, 1) << indexed << QList<QRgb>{green};
}

// Size and format are compared apart from the pixels, because pixelsOf() turns indices into
// colours and would not show a changed format. The last comparison holds the device route to the
// same picture as the byte array route.
void TestBitmap::decodes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(int, format);
    QFETCH(QList<QRgb>, pixels);

    const QImage image = picture::readBitmap(bytes);
    QCOMPARE(image.size(), size);
    QCOMPARE(image.format(), QImage::Format(format));
    QCOMPARE(fixture::pixelsOf(image), pixels);
    QCOMPARE(readFromDevice(bytes), image);
}

// Each row expects one exact message, so it also fixes which check comes first when a file has
// more than one fault.
void TestBitmap::refuses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    // A good 1 x 1 file of 58 bytes, from which the next rows are cut or altered.
    const QByteArray good = file({.pixels = bytes({0, 0, 0, 0})});
    QByteArray osTwoArray = good;
    // QByteArray shares its data until written, so this assignment makes a separate copy and
    // leaves the good file as it was.
    osTwoArray[1] = 'A';

    QTest::newRow("empty file") << QByteArray() << notValid;
    QTest::newRow("OS/2 bitmap array") << osTwoArray << notValid;
    // Six bytes keep the signature but end inside the 14-byte file header, so the fault is missing
    // data and not a foreign file.
    QTest::newRow("file header cut short") << good.left(6) << streamRead;
    QTest::newRow("info header cut short") << good.left(30) << streamRead;
    // info() fills the header with zeros up to 66 bytes, so nothing is missing and the size itself
    // is the fault.
    QTest::newRow("header size 66") << file({.headerSize = 66}) << notValid;
    // Like many rows below, this fixture has no pixels. The header must therefore be judged before
    // the rows are read, or the message would be the one for a short read.
    QTest::newRow("no colour plane") << file({.planes = 0}) << notValid;
    QTest::newRow("two colour planes") << file({.planes = 2}) << notValid;
    QTest::newRow("0 bits per pixel") << file({.bitCount = 0}) << notValid;
    QTest::newRow("3 bits per pixel") << file({.bitCount = 3}) << notValid;
    QTest::newRow("64 bits per pixel") << file({.bitCount = 64}) << notValid;
    QTest::newRow("width 0") << file({.width = 0}) << notValid;
    QTest::newRow("negative width") << file({.width = -1}) << notValid;
    QTest::newRow("height 0") << file({.height = 0}) << notValid;
    // This height has no positive counterpart in 32 bits: negating it as an int32_t overflows, so
    // it has to be caught before the sign is dropped.
    QTest::newRow("height -2^31") << file({.height = std::numeric_limits<int32_t>::min()}) << notValid;
    QTest::newRow("more colours than 1 bit can index")
        << file({.bitCount = 1, .colourCount = 3, .colours = {red, green, blue}}) << notValid;
    // The header is sound, and the fault shows only when the pixel with index 5 meets a table of
    // two.
    QTest::newRow("index past the colour table")
        << file({.bitCount = 8, .colourCount = 2, .colours = {red, green}, .pixels = bytes({5, 0, 0, 0})})
        << notValid;
    QTest::newRow("densities ten million to one") << file({.xDensity = 30'000'000, .yDensity = 3}) << notValid;
    QTest::newRow("JPEG inside") << file({.bitCount = 0, .compression = dib::jpeg}) << notValid;
    QTest::newRow("PNG inside") << file({.bitCount = 0, .compression = dib::png}) << notValid;
    QTest::newRow("unknown compression") << file({.compression = 7}) << notValid;
    QTest::newRow("RLE8 at 4 bits") << file({.bitCount = 4, .compression = dib::rle8}) << notValid;
    QTest::newRow("RLE4 at 8 bits") << file({.bitCount = 8, .compression = dib::rle4}) << notValid;
    // The run and end marker would fill this one-row picture properly; the negative height is the
    // only fault.
    QTest::newRow("run-length rows from the top")
        << file({.height = -1, .bitCount = 8, .compression = dib::rle8, .colours = {red},
                 .pixels = bytes({1, 0, 0, 1})})
        << notValid;
    QTest::newRow("bitfields at 24 bits")
        << file({.bitCount = 24, .compression = dib::bitfields, .masks = {0xFF0000, 0xFF00, 0xFF, 0}}) << notValid;
    // info() writes no masks into a header of this size, and leaves zeros there instead.
    QTest::newRow("bitfields code in an OS/2 2.x header")
        << file({.headerSize = dib::os2HeaderSize, .bitCount = 16, .compression = dib::bitfields}) << notValid;
    QTest::newRow("no bits for blue")
        << file({.bitCount = 16, .compression = dib::bitfields, .masks = {0xFF00, 0x00FF, 0, 0}}) << notValid;
    // The two masks overlap in 0x0F00. The blue mask is clear of both, so the shared bits are the
    // only fault.
    QTest::newRow("red and green share bits")
        << file({.bitCount = 16, .compression = dib::bitfields, .masks = {0xFF00, 0x0FF0, 0x000F, 0}}) << notValid;
    // Red takes bits 12 to 15 and 0 to 3 with a hole between. No bit is shared with green or blue,
    // which keeps this row apart from the one above.
    QTest::newRow("mask with a gap")
        << file({.bitCount = 16, .compression = dib::bitfields, .masks = {0xF00F, 0x0F00, 0x00F0, 0}}) << notValid;
    QTest::newRow("mask past 16 bits")
        << file({.bitCount = 16, .compression = dib::bitfields, .masks = {0x1F0000, 0x07E0, 0x001F, 0}}) << notValid;

    // One row of two pixels and a single colour: runs must use index 0, or the index would be a
    // second fault.
    const auto rle8 = [](const QByteArray &runs) {
        return file({.width = 2, .bitCount = 8, .compression = dib::rle8, .colours = {red}, .pixels = runs});
    };
    // The overlong run is clipped, as decodes_data() expects, so the message must be about the
    // missing end and not about the run.
    QTest::newRow("RLE run past the row end, then no end marker") << rle8(bytes({3, 0})) << streamRead;
    // Two of the three literal bytes are there, enough to fill the row. The third must still be
    // read, although it would be clipped, and that read fails.
    QTest::newRow("RLE literal past the row end, cut inside its pixels") << rle8(bytes({0, 3, 0, 0})) << streamRead;
    // Unlike a run, a jump past the row end is not clipped but refused: three pixels to the right
    // on a row of two.
    QTest::newRow("RLE jump past the row end") << rle8(bytes({0, 2, 3, 0, 0, 1})) << notValid;
    QTest::newRow("RLE jump past the top row") << rle8(bytes({0, 2, 0, 2, 0, 1})) << notValid;
    // The line end moves past the only row, and the run after it has no row to land on.
    QTest::newRow("RLE run above the top row") << rle8(bytes({0, 0, 1, 0, 0, 1})) << notValid;
    // The run fills the whole picture, yet the end marker is still required.
    QTest::newRow("RLE without end marker") << rle8(bytes({2, 0})) << streamRead;

    // The headers end at byte 54, so an offset of 20 points into the info header. An offset beyond
    // the file, as in the next row, counts as missing data instead.
    QTest::newRow("pixel offset inside the headers")
        << BitmapFile{.dib = {.pixels = bytes({0, 0, 0, 0})}, .pixelOffset = 20}.bytes() << notValid;
    QTest::newRow("pixel offset past the end")
        << BitmapFile{.dib = {.pixels = bytes({0, 0, 0, 0})}, .pixelOffset = 1000}.bytes() << streamRead;
    // Two rows of eight bytes are needed and one is given.
    QTest::newRow("pixel rows cut short")
        << file({.width = 2, .height = 2, .pixels = QByteArray(8, '\0')}) << streamRead;
    QTest::newRow("file size field past the end")
        << BitmapFile{.dib = {.pixels = bytes({0, 0, 0, 0})}, .fileSize = 100'000}.bytes() << streamRead;
    // The four bytes present are enough for the one pixel, but the field claims far more than the
    // file has, and that alone refuses it.
    QTest::newRow("image size field past the end")
        << file({.imageSize = 2'129'587'950, .pixels = bytes({0, 0, 0, 0})}) << streamRead;
    // No table or pixels follow the header, so the size limit must be applied before either is
    // read.
    QTest::newRow("ten billion pixels") << file({.width = 100'000, .height = 100'000, .bitCount = 1}) << tooLarge;
    // At three bytes a pixel this picture takes about 1.4e19 bytes, more than a signed 64-bit
    // integer holds. A size check that multiplies everything first could wrap round and let it
    // through.
    QTest::newRow("largest header size")
        << file({.width = std::numeric_limits<int32_t>::max(), .height = std::numeric_limits<int32_t>::max()})
        << tooLarge;
}

// refusal() returns an empty string when the reader accepts, so a file wrongly let in fails here
// as a message that does not match. Both routes must give the same message.
void TestBitmap::refuses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);

    QCOMPARE(refusal([&] { picture::readBitmap(bytes); }), message);
    QCOMPARE(refusal([&] { readFromDevice(bytes); }), message);
}

// A packed DIB has no file header and so no pixel offset: the reader has to work out from the info
// header, masks and colour count where the pixels begin. A wrong sum makes it take other bytes for
// pixels.
void TestBitmap::readsPackedDib_data()
{
    QTest::addColumn<QByteArray>("dib");
    QTest::addColumn<QList<QRgb>>("pixels");

    // Only the last of the 256 entries is blue, and the pixel uses index 255, so the whole table
    // of 1024 bytes must have been read.
    QList<QRgb> fullTable(256, black);
    fullTable[255] = blue;
    QTest::newRow("colour count 0 means the full table before the pixels")
        << Dib{.bitCount = 8, .colours = fullTable, .pixels = bytes({255, 0, 0, 0})}.packed()
        << QList<QRgb>{blue};
    QTest::newRow("colour table of a 24-bit DIB skipped")
        << Dib{.colourCount = 2, .colours = {red, green}, .pixels = bytes({0, 255, 0, 0})}.packed()
        << QList<QRgb>{green};
    // The pixels start at 40 + 12 + 4 = 56. Leaving out either the masks or the one-colour table
    // would read the wrong word instead of 0xF800.
    QTest::newRow("bitfield masks between header and colour table")
        << Dib{.bitCount = 16, .compression = dib::bitfields, .colourCount = 1, .masks = {0xF800, 0x07E0, 0x001F, 0},
               .colours = {green}, .pixels = bytes({0x00, 0xF8, 0, 0})}.packed()
        << QList<QRgb>{red};
}

void TestBitmap::readsPackedDib()
{
    QFETCH(QByteArray, dib);
    QFETCH(QList<QRgb>, pixels);

    QCOMPARE(fixture::pixelsOf(picture::readDib(dib, false, picture::message::metafileNotValid)), pixels);
}

void TestBitmap::readsSplitDib()
{
    // Metafile writers store fewer colours than the header implies and put
    // the pixels elsewhere in the record: the table ends with its block.
    const Dib dib{.bitCount = 8, .colours = {red, green, blue}, .pixels = bytes({2, 0, 0, 0})};
    // The header claims no colour count, which stands for 256, but the block ends after three.
    // Index 2 must find blue.
    const QImage image = picture::readSplitDib(dib.info(), dib.pixels, picture::message::metafileNotValid);
    QCOMPARE(fixture::pixelsOf(image), QList<QRgb>{blue});
    // Joined into one block, the same bytes are too few: the full table needs 1024 bytes and only
    // 16 follow the header.
    QCOMPARE(refusal([&] { picture::readDib(dib.packed(), false, picture::message::metafileNotValid); }), streamRead);
}

void TestBitmap::sizeComesFromHeaderAlone()
{
    // The block has neither colour table nor pixels, so readDibSize() must not ask for them; the
    // last check shows that readDib() does.
    const QByteArray header = Dib{.width = 1000, .height = 500, .bitCount = 1}.packed();
    QCOMPARE(picture::readDibSize(header, false, picture::message::bitmapNotValid), QSize(1000, 500));
    // With the flag set the height is halved, 500 to 250, because an icon's DIB counts its colour
    // rows and its mask rows together.
    QCOMPARE(picture::readDibSize(header, true, picture::message::iconNotValid), QSize(1000, 250));
    QCOMPARE(refusal([&] { picture::readDib(header, false, picture::message::metafileNotValid); }), streamRead);
}

// The same DIB reader serves several formats, so the caller passes the message for a malformed
// DIB. A short read keeps its common message whichever one is passed.
void TestBitmap::dibFaultsTakeTheCarriersMessage()
{
    const QByteArray broken = Dib{.bitCount = 7}.packed();
    // One 24-bit pixel needs a padded row of four bytes, and two are given.
    const QByteArray cut = Dib{.pixels = bytes({0, 0})}.packed();
    const QString iconNotValid = QString::fromLatin1(picture::message::iconNotValid.text);
    const QString metafileNotValid = QString::fromLatin1(picture::message::metafileNotValid.text);
    QCOMPARE(refusal([&] { picture::readDib(broken, false, picture::message::metafileNotValid); }), metafileNotValid);
    QCOMPARE(refusal([&] { picture::readDib(broken, false, picture::message::iconNotValid); }), iconNotValid);
    QCOMPARE(refusal([&] { picture::readDibSize(broken, false, picture::message::iconNotValid); }), iconNotValid);
    QCOMPARE(refusal([&] { picture::readSplitDib(broken, {}, picture::message::metafileNotValid); }), metafileNotValid);
    QCOMPARE(refusal([&] { picture::readDib(cut, false, picture::message::iconNotValid); }), streamRead);
}

// Files far larger than the pieces the reader takes at a time: rows that
// straddle its pieces, rows longer than a piece, and runs and literals that
// straddle them, with every pixel where its formula puts it; the same file one
// byte short is refused.
void TestBitmap::largeFilesDecodeWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QRgb>>("pixels");

    // Every index gets a colour of its own, so a pixel taken from a neighbouring place shows up as
    // a difference.
    const auto colour = [](int index) { return qRgb(index, 0, 255 - index); };
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table.append(colour(i));

    // Stored bytes blue x, green y, red x + y.
    const auto trueColour = [](int width, int height) {
        QByteArray rows;
        QList<QRgb> pixels(qsizetype(width) * height);
        // Rounds the row up to a multiple of four: a width of 3 gives 9 bytes, stored as 12. The
        // widths used below, 3000 and 12000, need no padding.
        const qsizetype stride = (qsizetype(width) * 3 + 3) / 4 * 4;
        for (int r = 0; r < height; ++r) {
            QByteArray row(stride, '\0');
            for (int x = 0; x < width; ++x) {
                // The cast to char keeps the low eight bits, so x = 300 is stored as 44. The
                // expected colour masks with 0xFF to match.
                row[3 * x] = char(x);
                row[3 * x + 1] = char(r);
                row[3 * x + 2] = char(x + r);
                // Rows are stored from the bottom, so stored row 0 belongs to the last picture
                // row.
                pixels[qsizetype(height - 1 - r) * width + x] = qRgb((x + r) & 0xFF, r & 0xFF, x & 0xFF);
            }
            rows.append(row);
        }
        return std::pair{file({.width = width, .height = height, .pixels = rows}), pixels};
    };
    // 3000 x 100 pixels at four bytes each make 1,200,000 bytes decoded, just over 1 MiB.
    const auto [straddling, straddlingPixels] = trueColour(3000, 100);
    QTest::newRow("24 bits, rows straddling the pieces, over 1 MiB decoded") << straddling << straddlingPixels;
    const auto [long_, longPixels] = trueColour(12000, 3);
    QTest::newRow("24 bits, rows longer than a piece") << long_ << longPixels;

    // Each row: three runs of 200, then a literal of 100 indices.
    constexpr int width = 700;
    constexpr int height = 400;
    QByteArray runs;
    QList<QRgb> runPixels(width * height);
    for (int r = 0; r < height; ++r) {
        for (int run = 0; run < 3; ++run)
            runs.append(char(200)).append(char((run + r) % 256));
        // A zero followed by a count of three or more starts a literal. The count of 100 is even,
        // so no pad byte is due; an odd count would need one here.
        runs.append('\0').append(char(100));
        for (int x = 600; x < width; ++x)
            runs.append(char((x + r) % 256));
        // The line end closes a row of 6 + 102 + 2 = 110 bytes, so the row boundaries drift
        // against any piece size that is not a multiple of 110.
        runs.append('\0').append('\0');
        // Below 600 the run number is x / 200, so x = 450 in stored row 0 belongs to run 2 and has
        // index 2. From 600 on the literal's own formula applies.
        for (int x = 0; x < width; ++x)
            runPixels[(height - 1 - r) * width + x] = colour(x < 600 ? (x / 200 + r) % 256 : (x + r) % 256);
    }
    // The end marker comes last, so the file cut by one byte in largeFilesDecodeWhole() loses half
    // of it.
    runs.append('\0').append('\1');
    QTest::newRow("RLE8, runs and literals straddling the pieces")
        << file({.width = width, .height = height, .bitCount = 8, .compression = dib::rle8, .colours = table,
                 .pixels = runs})
        << runPixels;
}

void TestBitmap::largeFilesDecodeWhole()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QRgb>, pixels);

    QCOMPARE(fixture::pixelsOf(picture::readBitmap(bytes)), pixels);
    QCOMPARE(fixture::pixelsOf(readFromDevice(bytes)), pixels);
    // The missing byte is the last pixel byte or half of the end marker, and the size field now
    // claims one byte more than there is. No partial picture may be returned.
    QCOMPARE(refusal([&] { picture::readBitmap(bytes.chopped(1)); }), streamRead);
    QCOMPARE(refusal([&] { readFromDevice(bytes.chopped(1)); }), streamRead);
}

void TestBitmap::keptFilesLoadOrAreRefused_data()
{
    // Adds a row for each file in the folder, and fails if the folder is empty, so a missing set
    // of files does not pass unnoticed.
    fixture::keptFileRows(QStringLiteral("bitmap"));
}

// Files kept by name, ones a fuzzer once flagged and the worst cases we made,
// end in one of the reader's messages or in the picture their header announces.
void TestBitmap::keptFilesLoadOrAreRefused()
{
    QFETCH(QString, path);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QImage image;
    // The image is assigned only when the reader returns; after a refusal it stays null and is not
    // looked at.
    const QString message = refusal([&] { image = picture::readBitmap(bytes); });
    if (!message.isEmpty()) {
        // Any of the three messages will do, since the kept files carry no expected result of
        // their own. An error with another text fails and is printed.
        QVERIFY2(QStringList({notValid, streamRead, tooLarge}).contains(message), qPrintable(message));
        return;
    }
    // Skips the 14-byte file header to reach the info header. sliced() requires at least that many
    // bytes, so this must stay after the return for refused files.
    const QByteArrayView dib = QByteArrayView(bytes).sliced(14);
    QCOMPARE(image.size(), picture::readDibSize(dib, false, picture::message::bitmapNotValid));
}

// The pages of this process in memory, in bytes.
static qint64 residentBytes()
{
    // This file exists on Linux; where it cannot be opened the result is -1, which
    // blankRunsTakeNoMemory() turns into a failure instead of a false pass.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field counts resident pages, so it is multiplied by the page size to give bytes.
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

void TestBitmap::blankRunsTakeNoMemory()
{
    // 8192 x 8192 palette indices, 64 MiB, announced by a kilobyte whose runs
    // end the picture at once: the pixels they leave show the first colour,
    // and take memory only once written. A bound far above that (16 MiB)
    // catches a picture made in full up front.
    QFile file(QStringLiteral(BRANTEK_FIXTURES_DIR "/bitmap/rle8-largest-picture-left-blank.bmp"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Measured after the file has been read, so its own bytes do not count towards the growth.
    const qint64 before = residentBytes();
    QVERIFY(before > 0);
    const QImage image = picture::readBitmap(bytes);
    // Taken while the image is still alive and before any pixel is looked at, so it shows what
    // decoding alone has cost.
    const qint64 grown = residentBytes() - before;
    QCOMPARE(image.size(), QSize(8192, 8192));
    // A pixel in the middle, far from anything drawn, must still read as the first table colour
    // although nothing was written there.
    QCOMPARE(image.pixel(4096, 4096), image.color(0));
    // A picture written in full would add about 64 MiB, four times the bound. The shift by 20
    // turns bytes into MiB for the message.
    QVERIFY2(grown < 16 * 1024 * 1024, qPrintable(QStringLiteral("%1 MiB more in memory").arg(grown >> 20)));
}

// Runs the tests without an application object, which QImage and QBuffer do not need.
QTEST_APPLESS_MAIN(TestBitmap)

#include "test_bitmap.moc"
