// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// A metafile is recognised by its content, refused with the error box's message when damaged, and played stretched into any rectangle, painting nothing where it draws nothing.

#include <QTest>

#include "fixtures.h"
#include "picture/design_face.h"
#include "picture/error.h"
#include "picture/metafile.h"
#include "picture/metafile/data.h"
#include "picture/picture.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <optional>

using fixture::blank;
using fixture::blue;
using fixture::Bytes;
using fixture::colourRef;
using fixture::Dib;
using fixture::Emf;
using fixture::green;
using fixture::red;
using fixture::refusal;
using fixture::streamRead;
using fixture::tooLarge;
using fixture::transparent;
using fixture::Wmf;
namespace fn = picture::gdi::wmf::fn;
namespace mode = picture::gdi::mode;
namespace rec = picture::gdi::emf::rec;
namespace plus = picture::gdi::emfplus::rec;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString notValid = QString::fromLatin1(picture::message::metafileNotValid.text);
// A file whose rectangle record claims the given size in words.
QByteArray withRecordSize(uint32_t words)
{
    // The end record takes 6 bytes and the rectangle record 14: a size of 4 bytes, a function of 2
    // and four words of coordinates. Counting 20 bytes back from the end therefore lands on the
    // rectangle's size field.
    QByteArray bytes = Wmf().window(0, 0, 1000, 1000).rectangle(0, 0, 10, 10).bytes();
    fixture::patchU32(bytes, bytes.size() - 6 - 14, words);
    return bytes;
}

// Record builders take integers, so a float has to travel as its bit pattern. A plain conversion
// would turn 0.5 into 0.
int32_t floatBits(float f)
{
    return std::bit_cast<int32_t>(f);
}

// A two-pixel bitmap, red on the left and blue on the right.
Dib redBlue()
{
    // Pixels are stored blue, green, red. Two of them take 6 bytes, and two zero bytes fill the
    // row up to a multiple of 4.
    Dib dib;
    dib.width = 2;
    dib.pixels = fixture::bytes({0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0, 0});
    return dib;
}

// A one-pixel-wide bitmap stored from the bottom: red below, green above.
Dib greenOverRed()
{
    // Each row is one pixel of 3 bytes plus a byte of padding. The first row stored is the bottom
    // one, so red comes first in the data though green is shown on top.
    Dib dib;
    dib.height = 2;
    dib.pixels = fixture::bytes({0x00, 0x00, 0xFF, 0, 0x00, 0xFF, 0x00, 0});
    return dib;
}

// Reads the file and plays it onto a transparent image, filling the whole image unless a target is
// given. An error from read() passes to the caller, which is why tolerates() and the kept files'
// test catch it around this call.
QImage played(const QByteArray &file, QSize size, QRectF target = {})
{
    const picture::Metafile metafile = picture::Metafile::read(file);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is returned; an image must not be
        // handed on or destroyed while a painter is still active on it.
        QPainter painter(&image);
        metafile.play(painter, target.isNull() ? QRectF(QPointF(0, 0), size) : target);
    }
    return image;
}

// The colour at a point given as fractions of the image. The tests look well
// inside figures and well outside them, where edge smoothing does not reach.
QRgb at(const QImage &image, double fx, double fy)
{
    // Fractions must stay below 1: in an image 40 pixels wide, 0.75 gives column 30, but 1.0 would
    // give column 40, outside it.
    return image.pixel(int(fx * image.width()), int(fy * image.height()));
}

// The colours at the centres of the top-left and bottom-right quarters of
// the file played into 40 x 40 pixels.
QList<QRgb> quarterCentres(const QByteArray &file)
{
    // In 40 x 40 pixels the two points are (10, 10) and (30, 30), both ten pixels away from the
    // middle lines where a quarter's edge would be smoothed.
    const QImage image = played(file, {40, 40});
    return {at(image, 0.25, 0.25), at(image, 0.75, 0.75)};
}

// Placeable and enhanced variants of one drawing, for the tests that must
// hold for both: a red rectangle over the top-left quarter of the box.
QByteArray quarterWmf()
{
    // The rectangle covers 500 of 1000 units each way, so a correct playback is red at a quarter
    // of the image and transparent at three quarters, whatever the target size.
    return Wmf().window(0, 0, 1000, 1000).redRectangle(0, 0, 500, 500).bytes();
}

QByteArray quarterEmf()
{
    return Emf().redRectangle(0, 0, 50, 50).bytes();
}

} // namespace

// Most tests build their files in memory with the Wmf and Emf builders, play them through played()
// and look at single pixels with at() or quarterCentres(). Functions ending in _data supply the
// rows for their namesakes. The refusal and size tests stop at reading, and the kept files come
// from disk.
class TestMetafile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refuses_data();
    void refuses();
    void tolerates_data();
    void tolerates();
    void sizeAt96Dpi_data();
    void sizeAt96Dpi();
    void recognisedByContentUnderEitherName_data();
    void recognisedByContentUnderEitherName();
    void stretchesIntoAnyRectangle_data();
    void stretchesIntoAnyRectangle();
    void drawsEachFigure_data();
    void drawsEachFigure();
    void newObjectsTakeTheLowestFreeSlot();
    void restoresSavedStates_data();
    void restoresSavedStates();
    void clips_data();
    void clips();
    void degenerateMappingsDrawNothing_data();
    void degenerateMappingsDrawNothing();
    void worldTransforms_data();
    void worldTransforms();
    void paths_data();
    void paths();
    void movedOrigins_data();
    void movedOrigins();
    void blitsBitmaps_data();
    void blitsBitmaps();
    void textIsDrawnWhereItStands_data();
    void textIsDrawnWhereItStands();
    void missingFacesAreDrawnInTheDesignFace_data();
    void missingFacesAreDrawnInTheDesignFace();
    void enhancedPlusDrawing_data();
    void enhancedPlusDrawing();
    void hostileFilesStayBounded_data();
    void hostileFilesStayBounded();
    void keptFilesLoadOrAreRefused_data();
    void keptFilesLoadOrAreRefused();
};

// The expected message is part of each case. A file that ends before the bytes it announces gives
// the read error, while a count, index or offset that does not fit its own record or table makes
// the metafile not valid.
void TestMetafile::refuses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    const QByteArray good = quarterWmf();
    QTest::newRow("placeable key altered") << QByteArray(good).replace(0, 1, "\xD6") << notValid;
    Wmf wrongSum;
    wrongSum.checksum = 0x1234;
    QTest::newRow("checksum wrong") << wrongSum.redRectangle(0, 0, 10, 10).bytes() << notValid;
    QTest::newRow("empty file") << QByteArray() << notValid;
    // The placeable header fills bytes 0 to 21 and the metafile header bytes 22 to 39. Cuts at 10,
    // 22 and 30 thus fall inside the first, exactly between the two and inside the second.
    QTest::newRow("cut at 10 bytes, inside the placeable header") << good.first(10) << streamRead;
    QTest::newRow("cut at 22 bytes, before the metafile header") << good.first(22) << streamRead;
    QTest::newRow("cut at 30 bytes, inside the metafile header") << good.first(30) << streamRead;
    // Nine bytes are the 6 of the end record and 3 of the rectangle before it. Losing the end
    // record alone is tolerated, as tolerates_data() shows; losing part of a record is not.
    QTest::newRow("cut inside a record") << good.first(good.size() - 9) << streamRead;
    QTest::newRow("plain metafile without the placeable header") << good.sliced(22) << notValid;
    Wmf shortHeader;
    shortHeader.headerWords = 5;
    QTest::newRow("metafile header of 5 words") << shortHeader.bytes() << notValid;

    // A record is at least 3 words long, 2 for the size and 1 for the function. A size of 0 would
    // never move a reader on to the next record, and 2 would put the next one inside this one.
    QTest::newRow("record size 0") << withRecordSize(0) << notValid;
    QTest::newRow("record size 2 words") << withRecordSize(2) << notValid;
    // 0x7FFFFFFF words are 0xFFFFFFFE bytes, so adding this to the record's position goes beyond
    // 32 bits.
    QTest::newRow("record size past the end of the file") << withRecordSize(0x7FFFFFFF) << streamRead;
    // The count asks for 32767 points, or 65534 words, while the record carries four words, enough
    // for two points.
    QTest::newRow("polygon count beyond its record")
        << Wmf().record(fn::polygon, {32767, 0, 0, 10, 10}).bytes() << notValid;
    QTest::newRow("negative polygon count") << Wmf().record(fn::polygon, {-1, 0, 0}).bytes() << notValid;
    // Two polygons are announced, of 3 and 30000 points, but only three points follow. The first
    // count fits on its own; it is the sum that has to be checked against the record.
    QTest::newRow("poly-polygon sizes beyond its record")
        << Wmf().record(fn::polyPolygon, {2, 3, 30000, 0, 0, 10, 0, 10, 10}).bytes() << notValid;
    // The words are y, x, length, options and then the text: 200 characters are claimed and two
    // are present.
    QTest::newRow("text length beyond its record")
        << Wmf().record(fn::extTextOut, {10, 10, 200, 0, 0x4948}).bytes() << notValid;
    QTest::newRow("object selected beyond the table") << Wmf().select(8).bytes() << notValid;
    QTest::newRow("object deleted beyond the table") << Wmf().remove(100).bytes() << notValid;

    // In 32 bits the product of these two sides wraps round to 1, so the size has to be worked out
    // in a wider type for the limit to see it.
    Dib huge;
    huge.width = 0x7FFFFFFF;
    huge.height = 0x7FFFFFFF;
    QTest::newRow("bitmap of 2^62 pixels")
        << Wmf().blit(fn::stretchDib, mode::ropSrcCopy, {0, 1, 1, 0, 0, 10, 10, 0, 0}, huge.packed()).bytes()
        << tooLarge;
    Dib threeBits = redBlue();
    threeBits.bitCount = 3;
    QTest::newRow("bitmap of 3 bits per pixel")
        << Wmf().blit(fn::stretchDib, mode::ropSrcCopy, {0, 1, 2, 0, 0, 10, 10, 0, 0}, threeBits.packed()).bytes()
        << notValid;

    const QByteArray emf = quarterEmf();
    // The enhanced signature stands at byte 40 of the header record.
    QTest::newRow("enhanced: signature altered") << QByteArray(emf).replace(40, 4, " EMX") << notValid;
    Emf secondFirst;
    secondFirst.firstType = 2;
    QTest::newRow("enhanced: first record no header") << secondFirst.bytes() << notValid;
    // 100 bytes are more than the 88 of a plain header, yet the expected answer is the not-valid
    // message and not the read error that the later cut gives.
    QTest::newRow("enhanced: 100 bytes are too few") << emf.first(100) << notValid;
    Emf smallHeader;
    smallHeader.headerSize = 80;
    QTest::newRow("enhanced: header of 80 bytes") << smallHeader.bytes() << notValid;
    QByteArray longHeader = emf;
    // Bytes 4 to 7 hold the header's own size. Four more than the file length keeps it a multiple
    // of 4, so the only thing wrong is that it runs past the end.
    fixture::patchU32(longHeader, 4, uint32_t(emf.size() + 4));
    QTest::newRow("enhanced: header longer than the file") << longHeader << streamRead;
    // The end record is 20 bytes long, so dropping 26 also takes 6 bytes from the rectangle before
    // it.
    QTest::newRow("enhanced: cut inside a record") << emf.first(emf.size() - 26) << streamRead;
    // The first record after the 88-byte header starts at byte 88 with its type, and its size
    // follows at byte 92. This row and the next two overwrite that size.
    QTest::newRow("enhanced: record size 0")
        << Emf().raw(rec::rectangle, QByteArray(16, 0)).bytes().replace(92, 4, QByteArray(4, 0)) << notValid;
    // Only the lowest byte changes, from 0x18 to 0x1A, which makes the size 26 instead of 24.
    QTest::newRow("enhanced: record size not a multiple of 4")
        << Emf().raw(rec::rectangle, QByteArray(16, 0)).bytes().replace(92, 1, "\x1A") << notValid;
    // 0xFFFFFFF0 is a multiple of 4, so the alignment rule lets it through. Added to position 88
    // in 32 bits it would wrap round to 72, back inside the header, so the end has to be checked
    // without overflow.
    QTest::newRow("enhanced: record size past the end of the file")
        << Emf().raw(rec::rectangle, QByteArray(16, 0)).bytes().replace(92, 4, QByteArray("\xF0\xFF\xFF\xFF", 4)) << streamRead;
    QTest::newRow("enhanced: polygon count beyond its record")
        << Emf().record(rec::polygon16, {0, 0, 10, 10, 0x3FFFFFFF, 0, 0x000A000A}).bytes() << notValid;
    // At 8 bytes a point, 2^31 points need 2^34 bytes, which is 0 in 32 bits. A check done in that
    // width would accept the record.
    QTest::newRow("enhanced: 2^31 polygon points")
        << Emf().record(rec::polygon, {0, 0, 10, 10, int32_t(0x80000000), 0, 0}).bytes() << notValid;
    // One polygon and one point in all are announced, but the polygon's own count says 5.
    QTest::newRow("enhanced: poly-polygon sizes beyond their total")
        << Emf().record(rec::polyPolygon, {0, 0, 10, 10, 1, 1, 5, 0, 0}).bytes() << notValid;
    QTest::newRow("enhanced: text beyond its record")
        << Emf().record(rec::extTextOutW, {0, 0, 10, 10, 1, 0, 0, 0, 0, 0x3FFFFFFF, 76, 0, 0, 0, 0, 0, 0}).bytes() << notValid;
    // The offset of the bitmap header, 0x7FFFFFF0, is far outside a record of 80 bytes, although
    // the pixel offset and both sizes look ordinary.
    QTest::newRow("enhanced: bitmap outside its record")
        << Emf()
               .record(rec::stretchDiBits,
                       {0, 0, 10, 10, 0, 0, 0, 0, 1, 1, 0x7FFFFFF0, 40, 80, 4, 0, mode::ropSrcCopy, 10, 10})
               .bytes()
        << notValid;
    QTest::newRow("enhanced: object created beyond the table") << Emf().brush(8, red).bytes() << notValid;
    QTest::newRow("enhanced: object selected beyond the table") << Emf().select(0x00FFFFF0).bytes() << notValid;
    // With a table of no slots even the lowest index that a brush can ask for is out of range.
    Emf noHandles;
    noHandles.handles = 0;
    QTest::newRow("enhanced: objects created into a table of none") << noHandles.brush(1, red).bytes() << notValid;
}

void TestMetafile::refuses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);

    // Only read() is called, so each of these faults must be found while reading; a check made as
    // late as play() would not satisfy this test.
    QCOMPARE(refusal([&] { picture::Metafile::read(bytes); }), message);
}

// Each row is the same red top-left quarter inside a file with some irregularity, so one pair of
// pixels serves them all.
void TestMetafile::tolerates_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // 11 words are the 22 bytes of the placeable header, which the size field normally leaves out.
    Wmf countsPlaceable;
    countsPlaceable.extraSizeWords = 11;
    QTest::newRow("file size counts the placeable header")
        << countsPlaceable.window(0, 0, 1000, 1000).redRectangle(0, 0, 500, 500).bytes();
    // The units per inch give a natural size only. Played into a given rectangle, the drawing must
    // look alike for all of these values, 0 included.
    for (uint16_t inch : {72, 606, 2540, 0}) {
        Wmf w;
        w.unitsPerInch = inch;
        QTest::addRow("%d units per inch", inch) << w.window(0, 0, 1000, 1000).redRectangle(0, 0, 500, 500).bytes();
    }
    QTest::newRow("bytes after the end record") << quarterWmf() + QByteArray("trailing junk");
    // This file stops exactly where a record ends, which is accepted as the end of the drawing,
    // unlike a cut inside a record.
    QTest::newRow("no end record") << Wmf().window(0, 0, 1000, 1000).redRectangle(0, 0, 500, 500).bytes(false);
    QTest::newRow("unknown records and escapes between")
        << Wmf().window(0, 0, 1000, 1000).record(fn::escape, {15, 4, 0x4241, 0x4443})
               .record(0x0999, {1, 2, 3}) // a function no metafile has
               .redRectangle(0, 0, 500, 500).bytes();

    Emf wrongCount;
    wrongCount.recordCount = 99;
    QTest::newRow("enhanced: record count wrong") << wrongCount.redRectangle(0, 0, 50, 50).bytes();
    QTest::newRow("enhanced: no end record") << Emf().redRectangle(0, 0, 50, 50).bytes(false);
    // The first comment has the EMF+ signature but only 4 bytes after it, fewer than the 12 of an
    // EMF+ record header. The plain rectangle that follows must still be drawn.
    QTest::newRow("enhanced: comments, with and without EMF+ inside")
        << Emf().record(rec::comment, {8, int32_t(picture::gdi::emfplus::commentSignature), 0x00000001}).record(rec::comment, {4, 0x12345678}).redRectangle(0, 0, 50, 50).bytes();
    Emf noFrame;
    noFrame.frame = {0, 0, 0, 0};
    QTest::newRow("enhanced: frame of no area, bounds instead") << noFrame.redRectangle(0, 0, 50, 50).bytes();
    Emf inverted;
    // The corners are in the wrong order, yet the expected red stays at the top left: the frame's
    // sides are put in order and the picture is not turned over.
    inverted.frame = {1000, 1000, 0, 0};
    QTest::newRow("enhanced: frame upside down") << inverted.redRectangle(0, 0, 50, 50).bytes();
}

void TestMetafile::tolerates()
{
    QFETCH(QByteArray, bytes);

    QImage image;
    // played() runs inside refusal() so that an unexpected error shows up as its message in the
    // test report.
    const QString message = refusal([&] { image = played(bytes, {40, 40}); });
    QVERIFY2(message.isEmpty(), qPrintable(message));
    QCOMPARE(at(image, 0.25, 0.25), red);
    QCOMPARE(at(image, 0.75, 0.75), transparent);
}

void TestMetafile::sizeAt96Dpi_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");

    // The box starts at (100, 200) instead of at zero, so a size taken from the right and bottom
    // edges alone would be wrong.
    const auto placeable = [](int16_t w, int16_t h, uint16_t inch) {
        Wmf wmf;
        wmf.box = {100, 200, int16_t(100 + w), int16_t(200 + h)};
        wmf.unitsPerInch = inch;
        return wmf.bytes();
    };
    // The size is units divided by units per inch, times 96: 1440 / 1440 x 96 is 96, and 720 /
    // 1440 x 96 is 48.
    QTest::newRow("twips") << placeable(1440, 720, 1440) << QSize(96, 48);
    QTest::newRow("points") << placeable(72, 36, 72) << QSize(96, 48);
    QTest::newRow("hundredths of a millimetre") << placeable(2540, 1270, 2540) << QSize(96, 48);
    QTest::newRow("0 units per inch taken as twips") << placeable(1440, 720, 0) << QSize(96, 48);
    // The width here is -1440, and the size uses it without its sign.
    QTest::newRow("box drawn right to left") << placeable(-1440, 720, 1440) << QSize(96, 48);
    // An empty box still gives one pixel each way, so the size of a metafile that loads does not
    // come out empty here.
    QTest::newRow("box of no area") << placeable(0, 0, 1440) << QSize(1, 1);

    Emf frame;
    // The frame counts hundredths of a millimetre: 2540 of them are one inch, hence 96 pixels, and
    // 1270 are half an inch, hence 48.
    frame.frame = {0, 0, 2540, 1270};
    QTest::newRow("enhanced frame") << frame.bytes() << QSize(96, 48);
}

void TestMetafile::sizeAt96Dpi()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);

    QCOMPARE(picture::Metafile::read(bytes).size(), size);
}

// Each kind of file is saved under both extensions. The name only has to lead to the metafile
// reader; the bytes alone decide whether the result counts as enhanced.
void TestMetafile::recognisedByContentUnderEitherName_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enhanced");

    QTest::newRow("placeable as .wmf") << quarterWmf() << "Jetplane.wmf" << false;
    QTest::newRow("placeable as .emf") << quarterWmf() << "Jetplane.emf" << false;
    QTest::newRow("enhanced as .wmf") << quarterEmf() << "Jetplane.wmf" << true;
    QTest::newRow("enhanced as .emf") << quarterEmf() << "Jetplane.emf" << true;
}

void TestMetafile::recognisedByContentUnderEitherName()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(bool, enhanced);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing writes out the buffered bytes before loadPicture() opens the same file by name.
    file.close();

    const picture::Picture picture = picture::loadPicture(file.fileName());
    QCOMPARE(picture.kind(), picture::Kind::Metafile);
    QCOMPARE(picture.metafile()->isEnhanced(), enhanced);
}

void TestMetafile::stretchesIntoAnyRectangle_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QRectF>("target");

    // All six drawings are a red top-left quarter, reached by different mappings. In the shifted
    // window x runs from -3000 over 2000 units, and the rectangle ends at -2000, halfway. In the
    // isotropic one 200 window units share 100 viewport units, so a rectangle of 100 takes up 50.
    const QList<std::pair<const char *, QByteArray>> files{
        {"placeable", quarterWmf()},
        // The same drawing in a window that does not start at 0.
        {"placeable, shifted window",
         Wmf().window(-3000, 500, 2000, 4000).redRectangle(-3000, 500, -2000, 2500).bytes()},
        // Without window records the bounding box is the window.
        {"placeable, bounding box as window", [] {
             // With the box from 100 to 300 as the window, a rectangle from 100 to 200 covers half
             // of it each way.
             Wmf wmf;
             wmf.box = {100, 100, 300, 300};
             return wmf.redRectangle(100, 100, 200, 200).bytes();
         }()},
        {"enhanced", quarterEmf()},
        // Isotropic mapping of a window twice the viewport.
        {"enhanced, isotropic window", Emf()
                                           .record(rec::setMapMode, {7})
                                           .record(rec::setWindowExtEx, {200, 200})
                                           .record(rec::setViewportExtEx, {100, 100})
                                           .redRectangle(0, 0, 100, 100)
                                           .bytes()},
        // Lower-metric units: y grows upwards, 0.1 mm is one device pixel.
        {"enhanced, metric mapping", Emf().record(rec::setMapMode, {2}).redRectangle(0, 0, 50, -50).bytes()},
    };
    // Six files times three targets give 18 rows. The targets differ in proportions, and the last
    // one leaves part of the image outside, where nothing may be painted.
    for (const auto &[name, bytes] : files) {
        QTest::addRow("%s into the game's slot", name) << bytes << QSize(129, 81) << QRectF(0, 0, 129, 81);
        QTest::addRow("%s into a tall rectangle", name) << bytes << QSize(40, 120) << QRectF(0, 0, 40, 120);
        QTest::addRow("%s into part of the image", name) << bytes << QSize(200, 100) << QRectF(100, 50, 80, 40);
    }
}

void TestMetafile::stretchesIntoAnyRectangle()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, image);
    QFETCH(QRectF, target);

    const QImage picture = played(bytes, image, target);
    // Takes fractions of the target, not of the image as at() does: with a target at x 100 and 80
    // wide, 0.25 is column 120.
    const auto inTarget = [&](double fx, double fy) {
        return picture.pixel(int(target.x() + fx * target.width()), int(target.y() + fy * target.height()));
    };
    QCOMPARE(inTarget(0.25, 0.25), red);
    // This point lies near the left edge and just above the middle line. With the one before, it
    // shows that the quarter fills its share of the target in both directions and is not shrunk to
    // keep its proportions.
    QCOMPARE(inTarget(0.05, 0.45), red);
    QCOMPARE(inTarget(0.75, 0.25), transparent);
    QCOMPARE(inTarget(0.25, 0.75), transparent);
    QCOMPARE(inTarget(0.75, 0.75), transparent);
    // Where the target is smaller than the image it starts at (100, 50), so pixel (5, 5) lies
    // outside it and must be untouched.
    if (image != target.size().toSize())
        QCOMPARE(picture.pixel(5, 5), transparent);
}

// Each row names one point that must be red and a list of points that must stay transparent,
// chosen to tell the figure from its bounding box or from a similar figure.
void TestMetafile::drawsEachFigure_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QPointF>("drawn");
    QTest::addColumn<QList<QPointF>>("empty");

    // Filled figures with the red brush and no outline (slots 0 and 1),
    // lines with a red pen a tenth of the box wide (slot 2).
    const auto filled = [] { return Wmf().window(0, 0, 1000, 1000).nullPen().select(0).brush(red).select(1); };
    // 100 of 1000 units make the pen 4 pixels wide in a 40-pixel image, so a point on the line's
    // axis is fully covered.
    const auto stroked = [] { return Wmf().window(0, 0, 1000, 1000).pen(red, 100).select(0); };

    // Polygon points are stored as x, y, while most other placeable records store their words
    // backwards, y before x and bottom right before top left. The triangle's slanted side is where
    // x + y is 1000: (200, 200) lies inside and (800, 800) outside.
    QTest::newRow("polygon") << filled().record(fn::polygon, {3, 0, 0, 1000, 0, 0, 1000}).bytes() << QPointF(0.2, 0.2)
                             << QList<QPointF>{QPointF(0.8, 0.8)};
    // The circle has its centre at (250, 250) and a radius of 250. The corner point (30, 30) is
    // about 311 from the centre, so it is inside the bounding box but outside the figure.
    QTest::newRow("ellipse") << filled().record(fn::ellipse, {500, 500, 0, 0}).bytes() << QPointF(0.25, 0.25)
                             << QList<QPointF>{QPointF(0.03, 0.03)};
    // The first two words are the height and width of the corner ellipse, 600 each, so the corners
    // have a radius of 300. The point (30, 30) is about 382 from the corner's centre at (300, 300)
    // and stays empty.
    QTest::newRow("rounded rectangle") << filled().record(fn::roundRect, {600, 600, 1000, 1000, 0, 0}).bytes()
                                       << QPointF(0.5, 0.5) << QList<QPointF>{QPointF(0.03, 0.03)};
    // From the ray at 0 degrees counter-clockwise to the one at 90: the top
    // right quarter.
    QTest::newRow("pie") << filled().record(fn::pie, {0, 500, 500, 1000, 1000, 1000, 0, 0}).bytes()
                         << QPointF(0.7, 0.3) << QList<QPointF>{{0.3, 0.3}, {0.3, 0.7}, {0.7, 0.7}};
    // Same box and rays as the pie, but the figure is closed by a straight line from (1000, 500)
    // to (500, 0). The point (600, 400) lies on the centre's side of that line: the pie would
    // cover it, the chord must not.
    QTest::newRow("chord") << filled().record(fn::chord, {0, 500, 500, 1000, 1000, 1000, 0, 0}).bytes()
                           << QPointF(0.8, 0.2) << QList<QPointF>{QPointF(0.6, 0.4)};
    // Two nested squares: the inner one is a hole under the alternate rule.
    const std::initializer_list<int> squares{2, 4, 4, 0, 0, 1000, 0, 1000, 1000, 0, 1000,
                                             250, 250, 750, 250, 750, 750, 250, 750};
    QTest::newRow("poly-polygon, alternate") << filled().record(fn::polyPolygon, squares).bytes() << QPointF(0.1, 0.1)
                                             << QList<QPointF>{QPointF(0.5, 0.5)};
    // Mode 2 is the winding rule. Both squares run the same way round, so the centre is wound
    // twice and filled; the alternate rule above sees two crossings, an even number, and leaves it
    // open.
    QTest::newRow("poly-polygon, winding") << filled().record(fn::setPolyFillMode, {2}).record(fn::polyPolygon, squares).bytes()
                                           << QPointF(0.5, 0.5) << QList<QPointF>{};
    // The words are the colour, low half first with red in its lowest byte, then y and x. The
    // pixel counts as one logical unit: a tenth of the window, or columns 20 to 23 of 40, and the
    // test looks at column 22.
    QTest::newRow("pixel") << Wmf().window(0, 0, 10, 10).record(fn::setPixel, {0x00FF, 0, 5, 5}).bytes()
                           << QPointF(0.55, 0.55) << QList<QPointF>{QPointF(0.25, 0.25)};
    // Both records hold y before x, so this is a level line from (0, 500) to (1000, 500).
    QTest::newRow("line") << stroked().record(fn::moveTo, {500, 0}).record(fn::lineTo, {500, 1000}).bytes()
                          << QPointF(0.5, 0.5) << QList<QPointF>{QPointF(0.5, 0.2)};
    // The start and end points are equal, which means the full ellipse and not an empty arc. The
    // rightmost point lies on the line, and the centre must stay transparent because an arc is not
    // filled.
    QTest::newRow("whole arc, not filled")
        << stroked().record(fn::arc, {500, 900, 500, 900, 900, 900, 100, 100}).bytes() << QPointF(0.9, 0.5)
        << QList<QPointF>{QPointF(0.5, 0.5)};
    QTest::newRow("polyline") << stroked().record(fn::polyline, {2, 0, 500, 1000, 500}).bytes() << QPointF(0.5, 0.5)
                              << QList<QPointF>{QPointF(0.5, 0.8)};
    // Each 16-bit point is packed into one value, x in the low half and y in the high half. All
    // four points have y 50, so the curve is a level line through the middle.
    QTest::newRow("enhanced: Bezier curve")
        << Emf().record(rec::createPen, {1, 0, 10, 0, int32_t(colourRef(red))}).select(1)
               .record(rec::polyBezier16, {0, 0, 100, 100, 4, 50 << 16, 33 | 50 << 16, 66 | 50 << 16, 100 | 50 << 16}).bytes()
        << QPointF(0.5, 0.5) << QList<QPointF>{QPointF(0.5, 0.8)};
}

void TestMetafile::drawsEachFigure()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QPointF, drawn);
    QFETCH(QList<QPointF>, empty);

    const QImage image = played(bytes, {40, 40});
    QCOMPARE(at(image, drawn.x(), drawn.y()), red);
    for (const QPointF &p : empty)
        QCOMPARE(at(image, p.x(), p.y()), transparent);
}

// Slot 0 is freed and refilled: the new green brush must land there, not
// after the red one in slot 1.
void TestMetafile::newObjectsTakeTheLowestFreeSlot()
{
    Wmf wmf;
    // Blue, red and the null pen fill the three slots exactly. Once slot 0 is deleted, it is the
    // only one left for the green brush, and select(0) must find green there.
    wmf.objects = 3;
    wmf.window(0, 0, 1000, 1000).brush(blue).brush(red).nullPen().remove(0).brush(green);
    wmf.select(2).select(0).rectangle(0, 0, 1000, 1000);

    QCOMPARE(at(played(wmf.bytes(), {20, 20}), 0.5, 0.5), green);
}

void TestMetafile::restoresSavedStates_data()
{
    QTest::addColumn<int>("restore");
    QTest::addColumn<QRgb>("colour");

    // Negative values count back from the newest saved state, positive ones from the oldest. Red
    // was current at the first save and green at the second. Blue, selected afterwards, remains
    // whenever the restore is ignored.
    QTest::newRow("one back") << -1 << green;
    QTest::newRow("two back") << -2 << red;
    QTest::newRow("first saved") << 1 << red;
    QTest::newRow("second saved") << 2 << green;
    QTest::newRow("deeper than saved: ignored") << -3 << blue;
    QTest::newRow("beyond the saved: ignored") << 3 << blue;
    QTest::newRow("zero: ignored") << 0 << blue;
}

void TestMetafile::restoresSavedStates()
{
    QFETCH(int, restore);
    QFETCH(QRgb, colour);

    Wmf wmf;
    // The slots fill in order: null pen 0, red 1, green 2, blue 3.
    wmf.window(0, 0, 1000, 1000).nullPen().select(0).brush(red).brush(green).brush(blue);
    wmf.select(1).record(fn::saveDc, {}).select(2).record(fn::saveDc, {}).select(3);
    wmf.record(fn::restoreDc, {restore}).rectangle(0, 0, 1000, 1000);

    QCOMPARE(at(played(wmf.bytes(), {20, 20}), 0.5, 0.5), colour);
}

void TestMetafile::clips_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QRgb>("topLeft");
    QTest::addColumn<QRgb>("bottomRight");

    // The clipping records come first and a red rectangle over the whole window last, so the clip
    // alone decides which quarters turn red.
    const auto wmf = [](std::initializer_list<std::pair<uint16_t, std::initializer_list<int>>> clipping) {
        Wmf w;
        w.window(0, 0, 1000, 1000);
        for (const auto &[function, words] : clipping)
            w.record(function, words);
        return w.redRectangle(0, 0, 1000, 1000).bytes();
    };
    // The words are bottom, right, top, left, so this keeps the top-left quarter.
    QTest::newRow("intersect") << wmf({{fn::intersectClipRect, {500, 500, 0, 0}}}) << red << transparent;
    QTest::newRow("exclude") << wmf({{fn::excludeClipRect, {500, 500, 0, 0}}}) << transparent << red;
    // The clip itself is moved, from 0 to 500 in each direction to 500 to 1000, and the red moves
    // with it to the bottom right.
    QTest::newRow("intersect, then moved by half the box")
        << wmf({{fn::intersectClipRect, {500, 500, 0, 0}}, {fn::offsetClipRgn, {500, 500}}}) << transparent << red;
    // The clip belongs to the saved state: it was narrowed after the save, so restoring gives back
    // the whole window.
    QTest::newRow("restored with the saved state")
        << wmf({{fn::saveDc, {}}, {fn::intersectClipRect, {500, 500, 0, 0}}, {fn::restoreDc, {-1}}}) << red << red;

    const auto emf = [](std::initializer_list<std::pair<uint32_t, std::initializer_list<int32_t>>> clipping) {
        Emf e;
        for (const auto &[type, values] : clipping)
            e.record(type, values);
        return e.redRectangle(0, 0, 100, 100).bytes();
    };
    // Enhanced records store left, top, right, bottom, the reverse of the placeable order above.
    QTest::newRow("enhanced: intersect") << emf({{rec::intersectClipRect, {0, 0, 50, 50}}}) << red << transparent;
    QTest::newRow("enhanced: exclude") << emf({{rec::excludeClipRect, {0, 0, 50, 50}}}) << transparent << red;
    // Region data: header of 32 bytes, one rectangle, in device pixels.
    QTest::newRow("enhanced: region in device units")
        << emf({{rec::extSelectClipRgn, {48, 5, 32, 1, 1, 16, 50, 50, 100, 100, 50, 50, 100, 100}}}) << transparent << red;
    // Mode 5 replaces the clip. With 0 bytes of region data it removes the clip altogether and
    // does not shut everything out.
    QTest::newRow("enhanced: region reset")
        << emf({{rec::intersectClipRect, {0, 0, 50, 50}}, {rec::extSelectClipRgn, {0, 5}}}) << red << red;
}

void TestMetafile::clips()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QRgb, topLeft);
    QFETCH(QRgb, bottomRight);
    QCOMPARE(quarterCentres(bytes), (QList<QRgb>{topLeft, bottomRight}));
}

// Rows that expect drawing hold a useless value that must be ignored, leaving the earlier mapping
// in force. The others have a mapping under which nothing can appear, or no figure at all.
void TestMetafile::degenerateMappingsDrawNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("drawn");

    Wmf flat;
    // Without a window record the box serves as the window, and one of height 0 gives no vertical
    // scale to draw with.
    flat.box = {0, 0, 1000, 0};
    QTest::newRow("bounding box without height, no window") << flat.redRectangle(0, 0, 1000, 1000).bytes() << false;
    QTest::newRow("window extent of 0 is refused, the old one stays")
        << Wmf().window(0, 0, 1000, 1000).record(fn::setWindowExt, {0, 0}).redRectangle(0, 0, 1000, 1000).bytes() << true;
    // Each unit is 30 pixels here, so the corners lie almost a million pixels away. The part over
    // the image must still be painted.
    QTest::newRow("window of one unit, huge figure")
        << Wmf().window(0, 0, 1, 1).redRectangle(-32768, -32768, 32767, 32767).bytes() << true;
    // The words are denominator and numerator for y, then for x. Scaling by 0 / 1 would make the
    // window empty, so the extent of 1000 has to stay.
    QTest::newRow("window scaled by 0 over 1 is refused")
        << Wmf().window(0, 0, 1000, 1000).record(fn::scaleWindowExt, {1, 0, 1, 0}).redRectangle(0, 0, 1000, 1000).bytes()
        << true;
    // Setting a background colour must not paint a background; otherwise a metafile would hide
    // whatever lies behind it in its slot.
    QTest::newRow("background colour and opaque mode alone")
        << Wmf().record(fn::setBkColor, {0x00FF, 0}).record(fn::setBkMode, {2}).bytes() << false;

    // The six floats are the matrix elements 11, 12, 21 and 22, then the shifts in x and y.
    const auto world = [](std::array<float, 6> m) {
        return Emf()
            .record(rec::setWorldTransform, {floatBits(m[0]), floatBits(m[1]), floatBits(m[2]), floatBits(m[3]), floatBits(m[4]),
                         floatBits(m[5])})
            .redRectangle(0, 0, 100, 100)
            .bytes();
    };
    QTest::newRow("enhanced: world transform of zeros") << world({0, 0, 0, 0, 0, 0}) << false;
    // A single NaN among the elements rejects the whole matrix, and the rectangle is drawn as if
    // the record were absent.
    QTest::newRow("enhanced: world transform of NaN is refused")
        << world({std::numeric_limits<float>::quiet_NaN(), 0, 0, 1, 0, 0}) << true;
    // 3e38 itself still fits a float, but 100 times as much is past the largest one, about 3.4e38.
    // The matrix is therefore accepted, and the rectangle it sends out of range must vanish
    // quietly.
    QTest::newRow("enhanced: world transform to infinity")
        << world({3e38f, 0, 0, 3e38f, 0, 0}) << false;
    QTest::newRow("enhanced: anisotropic window of 0 is refused")
        << Emf().record(rec::setMapMode, {8}).record(rec::setWindowExtEx, {0, 0}).redRectangle(0, 0, 100, 100).bytes() << true;
}

void TestMetafile::degenerateMappingsDrawNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, drawn);

    const QImage image = played(bytes, {30, 30});
    QCOMPARE(!blank(image), drawn);
    // The centre is compared only for drawn rows, so that a wrong mapping that paints somewhere
    // else does not count as drawing.
    if (drawn)
        QCOMPARE(at(image, 0.5, 0.5), red);
}

void TestMetafile::worldTransforms_data()
{
    QTest::addColumn<uint32_t>("mode");
    QTest::addColumn<QRgb>("left");  // at a quarter of the width
    QTest::addColumn<QRgb>("right"); // at three quarters

    // After a world scale of one half, a translation by 100 units is applied
    // before the scale (left) or after it (right).
    QTest::newRow("identity") << 1u << red << red;
    // The rectangle runs from 0 to 100 in x. Left multiply shifts first, (x + 100) / 2, giving 50
    // to 100, the right half. Right multiply halves first, x / 2 + 100, giving 100 to 150, off the
    // picture. Set drops the halving, giving 100 to 200, also outside.
    QTest::newRow("left multiply") << 2u << transparent << red;
    QTest::newRow("right multiply") << 3u << transparent << transparent;
    QTest::newRow("set") << 4u << transparent << transparent;
}

void TestMetafile::worldTransforms()
{
    QFETCH(uint32_t, mode);
    QFETCH(QRgb, left);
    QFETCH(QRgb, right);

    const int32_t one = floatBits(1);
    const int32_t half = floatBits(0.5f);
    const int32_t hundred = floatBits(100);
    const QByteArray bytes = Emf()
                                 .record(rec::setWorldTransform, {half, 0, 0, half, 0, 0})
                                 .record(rec::modifyWorldTransform, {one, 0, 0, one, hundred, 0, int32_t(mode)})
                                 .redRectangle(0, 0, 100, 100)
                                 .bytes();
    const QImage image = played(bytes, {40, 40});
    // Both points are taken at a quarter of the height because the halved drawing reaches only the
    // upper half.
    QCOMPARE(at(image, 0.25, 0.25), left);
    QCOMPARE(at(image, 0.75, 0.25), right);
}

void TestMetafile::paths_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QRgb>("inside");

    // Puts a 50 x 50 rectangle into a path and then adds the given closing records. Their bounds
    // say 100 x 100, so red in the bottom-right quarter would mean that the bounds were painted
    // and not the path.
    const auto path = [](std::initializer_list<uint32_t> closing) {
        Emf e;
        e.nullPen().brush(1, red).select(1).record(rec::beginPath, {}).rectangle(0, 0, 50, 50).record(rec::endPath, {});
        for (uint32_t type : closing)
            e.record(type, {0, 0, 100, 100});
        return e.bytes();
    };
    QTest::newRow("filled") << path({rec::fillPath}) << red;
    // The red brush is still selected, so this row also shows that stroking alone does not fill.
    QTest::newRow("stroked with no pen") << path({rec::strokePath}) << transparent;
    QTest::newRow("stroked and filled") << path({rec::strokeAndFillPath}) << red;
    // Aborting throws away the collected outline, and the fill that follows has nothing to paint.
    QTest::newRow("aborted") << Emf().nullPen().brush(1, red).select(1).record(rec::beginPath, {}).rectangle(0, 0, 50, 50)
                                    .record(rec::abortPath, {}).record(rec::fillPath, {0, 0, 100, 100}).bytes()
                             << transparent;
    QTest::newRow("drawing inside the bracket goes into the path only")
        << Emf().nullPen().brush(1, red).select(1).record(rec::beginPath, {}).rectangle(0, 0, 50, 50).record(rec::endPath, {}).bytes()
        << transparent;
    // Lines closed into a figure by the path, filled with the winding rule.
    QTest::newRow("figure of lines")
        << Emf().nullPen().brush(1, red).select(1).record(rec::beginPath, {}).record(rec::moveToEx, {0, 0}).record(rec::lineTo, {50, 0})
               .record(rec::lineTo, {50, 50}).record(rec::lineTo, {0, 50}).record(rec::closeFigure, {}).record(rec::endPath, {}).record(rec::setPolyFillMode, {2})
               .record(rec::fillPath, {0, 0, 100, 100}).bytes()
        << red;
    // The same figure from point types: move, line, line, line that closes.
    const int32_t types = 6 | 2 << 8 | 2 << 16 | 3 << 24;
    // The four type bytes share one 32-bit value, the first point's type in the lowest byte:
    // 0x03020206. 6 is a move, 2 a line, and 3 is a line with the close flag added.
    QTest::newRow("figure of point types")
        << Emf().nullPen().brush(1, red).select(1).record(rec::beginPath, {})
               .record(rec::polyDraw, {0, 0, 50, 50, 4, 0, 0, 50, 0, 50, 50, 0, 50, types}).record(rec::endPath, {})
               .record(rec::fillPath, {0, 0, 100, 100}).bytes()
        << red;
    // The points are packed as x in the low half and y in the high half: 0 is (0, 0), 50 is (50,
    // 0), 50 << 16 | 50 is (50, 50) and 50 << 16 is (0, 50).
    QTest::newRow("figure of point types, 16-bit points")
        << Emf().nullPen().brush(1, red).select(1).record(rec::beginPath, {})
               .record(rec::polyDraw16, {0, 0, 50, 50, 4, 0, 50, 50 << 16 | 50, 50 << 16, types}).record(rec::endPath, {})
               .record(rec::fillPath, {0, 0, 100, 100}).bytes()
        << red;
}

void TestMetafile::paths()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QRgb, inside);
    QCOMPARE(quarterCentres(bytes), (QList<QRgb>{inside, transparent}));
}

// Each row moves or shrinks a larger or shifted rectangle into the top-left quarter. In the first,
// offsetting the origin by 500 makes the window show 500 to 1500, so a rectangle from 500 to 1000
// takes up its first half.
void TestMetafile::movedOrigins_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QRgb>("topLeft");
    QTest::addColumn<QRgb>("bottomRight");

    // The bottom-right quarter in logical units, brought to the top left.
    QTest::newRow("window origin offset")
        << Wmf().window(0, 0, 1000, 1000).record(fn::offsetWindowOrg, {500, 500}).redRectangle(500, 500, 1000, 1000).bytes()
        << red << transparent;
    // A whole frame of 100 x 100, halved: twice the window, or half the viewport.
    const auto scaled = [](uint32_t type, std::initializer_list<int32_t> ratios) {
        // Window and viewport both start at 100. Ratios are numerator then denominator, for x and
        // then y. Window 100 x 2 / 1 is 200, so the rectangle covers 100 of 200. Viewport 100 x 1
        // / 2 is 50, so it covers 50 of 100 pixels.
        return Emf().record(rec::setMapMode, {8}).record(rec::setWindowExtEx, {100, 100}).record(rec::setViewportExtEx, {100, 100})
            .record(type, ratios).redRectangle(0, 0, 100, 100).bytes();
    };
    QTest::newRow("enhanced: window extent scaled") << scaled(rec::scaleWindowExtEx, {2, 1, 2, 1}) << red << transparent;
    QTest::newRow("enhanced: viewport extent scaled") << scaled(rec::scaleViewportExtEx, {1, 2, 1, 2}) << red << transparent;
}

void TestMetafile::movedOrigins()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QRgb, topLeft);
    QFETCH(QRgb, bottomRight);
    QCOMPARE(quarterCentres(bytes), (QList<QRgb>{topLeft, bottomRight}));
}

void TestMetafile::blitsBitmaps_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QRgb>("left");
    QTest::addColumn<QRgb>("right");

    const QByteArray dib = redBlue().packed();
    // The window is the bitmap's own size, so an unstretched blit fills it.
    const auto wmf = [](uint16_t function, uint32_t rop, const QList<int> &words, const QByteArray &tail) {
        // The window of 2 x 1 units makes each source pixel one unit wide. Played into 40 x 20, a
        // pixel becomes a 20 x 20 square, and both test points lie well inside one.
        return Wmf().window(0, 0, 2, 1).blit(function, rop, words, tail).bytes();
    };
    // After the raster operation the words are colour usage, source height and width, source y and
    // x, then target height, width, y and x. DIBSTRETCHBLT below has the same list without the
    // usage word.
    QTest::newRow("STRETCHDIB")
        << wmf(fn::stretchDib, mode::ropSrcCopy, {0, 1, 2, 0, 0, 1, 2, 0, 0}, dib) << red << blue;
    QTest::newRow("DIBSTRETCHBLT")
        << wmf(fn::dibStretchBlt, mode::ropSrcCopy, {1, 2, 0, 0, 1, 2, 0, 0}, dib) << red << blue;
    // This record has no scaling: one height and width serve both source and target, between the
    // source position and the target position.
    QTest::newRow("DIBBITBLT") << wmf(fn::dibBitBlt, mode::ropSrcCopy, {0, 0, 1, 2, 0, 0}, dib) << red << blue;
    // The target starts at x 2 with width -2 and so runs leftwards to 0, which swaps the two
    // colours.
    QTest::newRow("STRETCHDIB mirrored")
        << wmf(fn::stretchDib, mode::ropSrcCopy, {0, 1, 2, 0, 0, 1, -2, 0, 2}, dib) << blue << red;
    // A source one pixel wide starting at x 1 holds just the blue pixel, and it is stretched
    // across both units.
    QTest::newRow("STRETCHDIB of the right pixel only")
        << wmf(fn::stretchDib, mode::ropSrcCopy, {0, 1, 1, 0, 1, 1, 2, 0, 0}, dib) << blue << blue;
    QTest::newRow("blit without source: whiteness") << wmf(fn::patBlt, mode::ropWhiteness, {1, 2, 0, 0}, {})
                                                    << qRgb(255, 255, 255) << qRgb(255, 255, 255);
    // This operation leaves the target as it was. On a transparent image that means no paint at
    // all, not a black or white block.
    QTest::newRow("blit that only reads the screen draws nothing")
        << wmf(fn::patBlt, mode::ropDest, {1, 2, 0, 0}, {}) << transparent << transparent;
    // A mask combined by AND: its white leaves the screen alone.
    QTest::newRow("AND mask") << wmf(fn::stretchDib, mode::ropSrcAnd, {0, 1, 2, 0, 0, 1, 2, 0, 0}, [] {
        // The mask is black on the left and white on the right. Black AND anything is black; white
        // AND anything leaves the target as it is, here transparent.
        Dib mask = redBlue();
        mask.pixels = fixture::bytes({0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0});
        return mask.packed();
    }()) << qRgb(0, 0, 0) << transparent;

    // Source rows of STRETCHDIB count from the bottom of a bottom-up
    // bitmap; those of DIBSTRETCHBLT from the top.
    const QByteArray column = greenOverRed().packed();
    // Only one of the two rows is copied and stretched over the window, so the single colour shows
    // which row counted as row 0. The bitmap stores red at the bottom and green at the top.
    QTest::newRow("STRETCHDIB, source row 0 is the bottom one")
        << Wmf().window(0, 0, 2, 1).blit(fn::stretchDib, mode::ropSrcCopy, {0, 1, 1, 0, 0, 1, 2, 0, 0}, column).bytes()
        << red << red;
    QTest::newRow("DIBSTRETCHBLT, source row 0 is the top one")
        << Wmf().window(0, 0, 2, 1).blit(fn::dibStretchBlt, mode::ropSrcCopy, {1, 1, 0, 0, 1, 2, 0, 0}, column).bytes()
        << green << green;

    // Enhanced blits: bitmap info and pixels addressed from the record start.
    const QByteArray info = dib.first(40);
    // A 24-bit bitmap has no colour table, so its pixels follow the 40-byte header directly.
    const QByteArray bits = dib.sliced(40);
    // Offsets in these records count from the record's start, including 8 bytes of type and size.
    // STRETCHDIBITS has 18 fields: 8 + 18 x 4 is 80 for the header, and 80 + 40 is 120 for the
    // pixels. Adding a field to a list means moving both offsets.
    const auto emf = [&](uint32_t type, std::initializer_list<int32_t> fields, Emf prelude = {}) {
        Bytes body;
        for (int32_t v : fields)
            body.i32(v);
        return prelude.raw(type, body.raw(info).raw(bits).data()).bytes();
    };
    const int32_t one = floatBits(1);
    QTest::newRow("STRETCHDIBITS")
        << emf(rec::stretchDiBits, {0, 0, 99, 99, 0, 0, 0, 0, 2, 1, 80, 40, 120, 8, 0, mode::ropSrcCopy, 100, 100})
        << red << blue;
    // An unstretched blit copies pixel for pixel: the window is made the
    // bitmap's size so that its two pixels fill the frame.
    QTest::newRow("BITBLT") << emf(rec::bitBlt, {0, 0, 99, 99, 0, 0, 2, 1, mode::ropSrcCopy, 0, 0, one, 0, 0, one, 0, 0, 0, 0, 100,
                                        40, 140, 8},
                                   Emf().record(rec::setMapMode, {8}).record(rec::setWindowExtEx, {2, 1}).record(rec::setViewportExtEx, {100, 100}))
                            << red << blue;
    QTest::newRow("STRETCHBLT") << emf(rec::stretchBlt, {0, 0, 99, 99, 0, 0, 100, 100, mode::ropSrcCopy, 0, 0, one, 0, 0, one, 0, 0, 0,
                                            0, 108, 40, 148, 8, 2, 1})
                                << red << blue;
    // The field that holds the raster operation in the other blits carries the see-through colour
    // here. Blue pixels must leave the image transparent.
    QTest::newRow("TRANSPARENTBLT, blue see-through")
        << emf(rec::transparentBlt, {0, 0, 99, 99, 0, 0, 100, 100, int32_t(colourRef(blue)), 0, 0, one, 0, 0, one, 0, 0, 0, 0, 108,
                     40, 148, 8, 2, 1})
        << red << transparent;
}

void TestMetafile::blitsBitmaps()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QRgb, left);
    QFETCH(QRgb, right);

    const QImage image = played(bytes, {40, 20});
    QCOMPARE(at(image, 0.2, 0.5), left);
    QCOMPARE(at(image, 0.8, 0.5), right);
}

void TestMetafile::textIsDrawnWhereItStands_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QRect>("cell"); // where the text lies, in a 100 x 100 image

    // A font 400 units high (character height), "HH" from (100, 100) down.
    const auto font = [](Wmf &w) -> Wmf & {
        // At a tenth of a pixel per unit the letters are 40 pixels high, and a start at (100, 100)
        // is pixel (10, 10). The face name follows the nine words as bytes, padded with zeros.
        return w.record(fn::createFontIndirect, {-400, 0, 0, 0, 400, 0, 0, 0, 0}, "Sans\0\0\0\0"_ba).select(0);
    };
    Wmf textOut;
    font(textOut.window(0, 0, 1000, 1000)).record(fn::setBkMode, {1}).record(fn::textOut, {2, 0x4848, 100, 100});
    QTest::newRow("TEXTOUT") << textOut.bytes() << QRect(10, 10, 80, 60);
    Wmf centred;
    // Alignment 6 centres the text on its reference point. That point is now x 500, and the
    // expected cell, from column 10 to 89, lies evenly around it.
    font(centred.window(0, 0, 1000, 1000)).record(fn::setBkMode, {1}).record(fn::setTextAlign, {6});
    centred.record(fn::extTextOut, {100, 500, 2, 0, 0x4848});
    QTest::newRow("EXTTEXTOUT centred") << centred.bytes() << QRect(10, 10, 80, 60);
    // Opaque mode paints the text's background in the background colour.
    Wmf opaque;
    // No background mode is set here, because opaque is the initial mode. The painted background
    // has to keep inside the same cell as the letters.
    font(opaque.window(0, 0, 1000, 1000)).record(fn::setBkColor, {0x00FF, 0}).record(fn::textOut, {2, 0x4848, 100, 100});
    QTest::newRow("TEXTOUT on an opaque background") << opaque.bytes() << QRect(10, 10, 80, 60);

    // The same in UTF-16, in an enhanced file (logical units 0 to 100).
    Bytes ext;
    // These 17 values take 68 bytes. With 8 bytes of type and size the text starts at byte 76, the
    // offset given after the length of 2.
    for (int32_t v : {0, 0, 100, 100, 1, 0, 0, 10, 10, 2, 76, 0, 0, 0, 0, 0, 0})
        ext.i32(v);
    ext.u16('H').u16('H');
    Bytes face;
    face.i32(1).i32(-40).i32(0).i32(0).i32(0).i32(400).u32(0).u32(0);
    for (char16_t c : u"Sans")
        face.u16(c);
    // The name field has room for 32 UTF-16 characters, 64 bytes. The loop over the literal also
    // writes its closing zero, so five characters, or 10 bytes, are already there.
    face.zeros(64 - 10);
    QTest::newRow("EXTTEXTOUTW")
        << Emf().raw(rec::extCreateFontIndirectW, face.data()).select(1).record(rec::setBkMode, {1}).raw(rec::extTextOutW, ext.data()).bytes() << QRect(10, 10, 80, 60);
}

void TestMetafile::textIsDrawnWhereItStands()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QRect, cell);

    const QImage image = played(bytes, {100, 100});
    // Without this flag a file that draws no text would pass, as no pixel would lie outside the
    // cell.
    bool inside = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Any pixel with some alpha counts as drawn, so faint smoothing at the letters' edges
            // must stay inside the cell too.
            if (qAlpha(image.pixel(x, y)) == 0)
                continue;
            QVERIFY2(cell.contains(x, y), qPrintable(QStringLiteral("drawn at %1, %2").arg(x).arg(y)));
            inside = true;
        }
    }
    QVERIFY(inside);
}

// Text in a face this machine lacks is drawn in the game's own face, whatever
// fonts are installed; a symbol character set's bytes are then the characters
// of the same codes.
void TestMetafile::missingFacesAreDrawnInTheDesignFace_data()
{
    QTest::addColumn<QByteArray>("face");
    QTest::addColumn<int>("charSet");

    // A symbol face no Linux system has, with a character set of its own.
    QTest::newRow("Euclid Symbol, default character set") << "Euclid Symbol"_ba << 1;
    // Character set 2 is the symbol set. Here a missing face and the symbol set come together, and
    // the bytes must still give the same characters as set 0 in the design face.
    QTest::newRow("missing face, symbol character set") << "No Such Face"_ba << 2;
    QTest::newRow("no face named") << QByteArray() << 0;
}

void TestMetafile::missingFacesAreDrawnInTheDesignFace()
{
    QFETCH(QByteArray, face);
    QFETCH(int, charSet);

    // "\xEC\xEF" from (100, 100) in a font 400 units high.
    const auto textIn = [](const QByteArray &face, int charSet) {
        // The character set goes into the high byte of its word, hence the shift by 8. One or two
        // zero bytes end the face name at an even length: 13 letters get one, 12 get two. The text
        // word 0xEFEC is stored low byte first, as EC EF.
        Wmf w;
        w.window(0, 0, 1000, 1000)
            .record(fn::createFontIndirect, {-400, 0, 0, 0, 400, 0, charSet << 8, 0, 0}, face + QByteArray(2 - face.size() % 2, '\0'))
            .select(0)
            .record(fn::textOut, {2, 0xEFEC, 100, 100});
        return played(w.bytes(), {100, 100});
    };
    const QImage expected = textIn(QByteArray(picture::designFace.data()), 0);
    // Two blank images would be equal, so the comparison means something only once the reference
    // is known to show text.
    QVERIFY(!blank(expected));
    QCOMPARE(textIn(face, charSet), expected);
}

// EMF+ records ride in comments: a header, then GDI+ drawing. A dual file
// draws its plain records only; an EMF+ only one draws its EMF+ fills.
void TestMetafile::enhancedPlusDrawing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QRgb>("topLeft");
    QTest::addColumn<QRgb>("bottomRight");

    // Wraps EMF+ records in one comment: the length, the signature, the records, then padding to a
    // multiple of 4. The length leaves out itself and the padding. The outer modulo matters when
    // the data is already aligned, where 4 - 0 would add four needless bytes.
    const auto plusComment = [](std::initializer_list<QByteArray> records) {
        Bytes data;
        data.u32(picture::gdi::emfplus::commentSignature);
        for (const QByteArray &r : records)
            data.raw(r);
        const auto length = uint32_t(data.data().size());
        return Bytes().u32(length).raw(data.data()).zeros((4 - length % 4) % 4).data();
    };
    const auto header = [](bool dual) {
        // The lowest flag marks a dual file. The record is 28 bytes long, 12 of header and 16 of
        // data, and the last two values are the 96 dots per inch that the page units below rely
        // on.
        return Bytes().u16(plus::header).u16(dual ? 1 : 0).u32(28).u32(16).u32(0xDBC01002).u32(0).u32(96).u32(96).data();
    };
    // FillRects with the colour in the brush field: one rectangle in floats.
    const auto fillRect = [](QRgb argb, float x, float y, float w, float h) {
        // Flag 0x8000 says that the brush field holds a colour and not the number of a brush
        // object. The data is 24 bytes: colour, count and four floats; 12 bytes of record header
        // make 36.
        return Bytes().u16(plus::fillRects).u16(0x8000).u32(36).u32(24).u32(argb).u32(1)
            .i32(floatBits(x)).i32(floatBits(y)).i32(floatBits(w)).i32(floatBits(h)).data();
    };
    const QRgb opaqueBlue = qRgba(0, 0, 255, 255);
    QTest::newRow("EMF+ only")
        << Emf().raw(rec::comment, plusComment({header(false), fillRect(opaqueBlue, 0, 0, 50, 50)})).bytes() << blue
        << transparent;
    // The EMF+ fill would cover the whole frame in blue, so the transparent bottom right shows
    // that it was left out, not merely painted over.
    QTest::newRow("dual: the plain records draw")
        << Emf().raw(rec::comment, plusComment({header(true), fillRect(opaqueBlue, 0, 0, 100, 100)}))
               .redRectangle(0, 0, 50, 50)
               .bytes()
        << red << transparent;
    // The file is marked dual but has no plain figures. Its EMF+ fill must then appear instead of
    // an empty picture.
    QTest::newRow("dual without plain drawing")
        << Emf().raw(rec::comment, plusComment({header(true), fillRect(opaqueBlue, 50, 50, 50, 50)})).bytes() << transparent
        << blue;
    // The record says 36 bytes and 30 are present. It is dropped without refusing the file, so the
    // result is an empty image and no error.
    QTest::newRow("EMF+ record longer than its comment")
        << Emf().raw(rec::comment, plusComment({header(false), fillRect(opaqueBlue, 0, 0, 50, 50).first(30)})).bytes()
        << transparent << transparent;
    QTest::newRow("EMF+ before its header is no drawing")
        << Emf().raw(rec::comment, plusComment({fillRect(opaqueBlue, 0, 0, 50, 50), header(false)})).bytes()
        << transparent << transparent;

    // Transforms, saved states and containers move what follows.
    const auto plusRecord = [](uint16_t type, uint16_t flags, const Bytes &data) {
        // EMF+ records carry two sizes: the whole record including its 12-byte header, and the
        // data alone.
        const auto size = uint32_t(data.data().size());
        return Bytes().u16(type).u16(flags).u32(12 + size).u32(size).raw(data.data()).data();
    };
    const auto floats = [](std::initializer_list<float> values) {
        Bytes data;
        for (float v : values)
            data.i32(floatBits(v));
        return data;
    };
    // Puts a header without the dual flag before the given records, so that the EMF+ drawing
    // counts, and frames them as plusComment() does.
    const auto plusOnly = [&](std::initializer_list<QByteArray> records) {
        QList<QByteArray> all{header(false)};
        all += records;
        Bytes data;
        data.u32(picture::gdi::emfplus::commentSignature);
        for (const QByteArray &r : all)
            data.raw(r);
        const auto length = uint32_t(data.data().size());
        return Emf().raw(rec::comment, Bytes().u32(length).raw(data.data()).zeros((4 - length % 4) % 4).data()).bytes();
    };
    const QRgb opaqueRed = qRgba(255, 0, 0, 255);
    QTest::newRow("world scaled by half")
        << plusOnly({plusRecord(plus::scaleWorldTransform, 0, floats({0.5, 0.5})), fillRect(opaqueBlue, 0, 0, 100, 100)})
        << blue << transparent;
    // If the scale outlived the restore, the square from 50 to 100 would land at 25 to 50 instead
    // of in the bottom-right quarter.
    QTest::newRow("world saved, scaled and restored")
        << plusOnly({plusRecord(plus::save, 0, Bytes().u32(1)), plusRecord(plus::scaleWorldTransform, 0, floats({0.5, 0.5})),
                     plusRecord(plus::restore, 0, Bytes().u32(1)), fillRect(opaqueBlue, 50, 50, 50, 50)})
        << transparent << blue;
    // The container maps the source (0, 0, 50, 50) onto the destination (50, 50, 50, 50). The red
    // square drawn inside therefore appears at the bottom right. The blue one has the same
    // coordinates but follows the end of container 7 and lands at the top left.
    QTest::newRow("container maps its source onto its destination until it ends")
        << plusOnly({plusRecord(plus::beginContainer, 0, floats({50, 50, 50, 50, 0, 0, 50, 50}).u32(7)),
                     fillRect(opaqueRed, 0, 0, 50, 50), plusRecord(plus::endContainer, 0, Bytes().u32(7)),
                     fillRect(opaqueBlue, 0, 0, 50, 50)})
        << blue << red;
    // A page unit scales the world to device pixels at the header's 96 dots an inch.
    const struct
    {
        const char *name;
        uint16_t unit;
        float half; // just under 50 pixels: the square from there to twice as far holds the bottom right centre
    } units[] = {{"points", 3, 37}, {"inches", 4, 0.5}, {"documents", 5, 150}, {"millimetres", 6, 13}};
    // At 96 dots an inch: 37 points x 96 / 72 is about 49.3, half an inch is 48, 150 documents x
    // 96 / 300 is 48 and 13 mm x 96 / 25.4 is about 49.1. Each square so runs from just under 50
    // to just under 100. Without the unit, only the one of 37 and none of the others would end up
    // near that place.
    for (const auto &unit : units) {
        QTest::newRow(qPrintable(QStringLiteral("page in %1").arg(QLatin1StringView(unit.name))))
            << plusOnly({plusRecord(plus::setPageTransform, unit.unit, floats({1})),
                         fillRect(opaqueBlue, unit.half, unit.half, unit.half, unit.half)})
            << transparent << blue;
    }
    // A path object of relative steps (7 bits, or 15 with the top bit set)
    // with its point types in runs: the top left square, closed.
    const QByteArray square = Bytes()
                                  .u32(0xDBC01002).u32(4).u32(0x0800 | 0x1000)
                                  .u8(0).u8(0).u8(0x80).u8(50).u8(0).u8(0).u8(50).u8(0x80 - 50).u8(0)
                                  .u8(1).u8(0x00).u8(2).u8(0x01).u8(1).u8(0x81)
                                  .data();
    // The path above goes to (0, 0), then by +50 in x, +50 in y and -50 in x. The bytes 0x80 and
    // 50 are +50 in the 15-bit form; 0x80 - 50 is -50 in 7 bits. The type runs are one start, two
    // lines and one line with the close flag, four points in all. Flag 0x8000 again puts a colour
    // in the brush field.
    const auto fillPath = plusRecord(plus::fillPath, 0x8000, Bytes().u32(opaqueBlue));
    QTest::newRow("path of relative points")
        << plusOnly({plusRecord(plus::object, 0x0300, Bytes().raw(square)), fillPath}) << blue << transparent;
    // The top flag marks a part of a longer object, and each part starts with the size of the
    // whole. The cut after 10 bytes falls inside the third 32-bit field, so neither part can be
    // read alone: they must be joined before decoding.
    QTest::newRow("path object in two parts")
        << plusOnly({plusRecord(plus::object, 0x8300, Bytes().u32(uint32_t(square.size())).raw(square.first(10))),
                     plusRecord(plus::object, 0x8300, Bytes().u32(uint32_t(square.size())).raw(square.sliced(10))),
                     fillPath})
        << blue << transparent;
}

void TestMetafile::enhancedPlusDrawing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QRgb, topLeft);
    QFETCH(QRgb, bottomRight);
    QCOMPARE(quarterCentres(bytes), (QList<QRgb>{topLeft, bottomRight}));
}

void TestMetafile::hostileFilesStayBounded_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QRgb>("centre");

    Emf nested;
    nested.nullPen().brush(1, red).brush(2, green).select(1);
    for (int i = 0; i < 100000; ++i)
        nested.record(rec::saveDc, {});
    // Green is current when the restore comes. Going back 100000 states reaches the very first
    // one, saved while red was selected, so red shows that none of the states was lost.
    nested.select(2).record(rec::restoreDc, {-100000});
    QTest::newRow("100000 saved states, all restored at once") << nested.rectangle(0, 0, 100, 100).bytes() << red;

    // A full table drops new objects, as GDI's does.
    Wmf full;
    // 65535 is the largest count a 16-bit field can hold. The null pen and the red brush take two
    // slots and 65533 green brushes fill the rest. The remaining 4467 have nowhere to go, and slot
    // 1 must still be red.
    full.objects = 65535;
    full.window(0, 0, 1000, 1000).nullPen().select(0).brush(red);
    for (int i = 0; i < 70000; ++i)
        full.brush(green);
    QTest::newRow("70000 objects for 65535 slots") << full.select(1).rectangle(0, 0, 1000, 1000).bytes() << red;

    Wmf points;
    points.window(0, 0, 1000, 1000).redRectangle(0, 0, 1000, 1000);
    // 16383 points are 32766 words, or 32767 with the count in front.
    QList<int> words{16383};
    for (int i = 0; i < 16383; ++i)
        words << (i % 2 ? 1000 : 0) << (i % 3 ? 0 : 1000);
    Bytes polygon;
    // A record's size is in words and includes its own 3 words of header, 2 for the size and 1 for
    // the function. The record is put together by hand because its words are filled in by a loop.
    polygon.u32(uint32_t(3 + words.size())).u16(fn::polyline);
    for (int w : words)
        polygon.u16(uint16_t(w));
    points.records += polygon.data();
    QTest::newRow("polyline of 16383 points") << points.bytes() << red;

    Emf regions;
    regions.redRectangle(0, 0, 100, 100);
    Bytes rects;
    rects.u32(0).u32(5).u32(32).u32(1).u32(20000).u32(20000 * 16).i32(0).i32(0).i32(100).i32(100);
    // Each row of y gets 200 squares of one unit, and x runs through 0 to 99 twice, so 20000
    // squares cover the 100 x 100 frame completely, each place two times. The clip therefore hides
    // nothing and the centre stays red.
    for (int i = 0; i < 20000; ++i)
        rects.i32(i % 100).i32(i / 200).i32(i % 100 + 1).i32(i / 200 + 1);
    QByteArray body = rects.data();
    // The size written as 0 at the start is filled in once the data is complete. It leaves out the
    // size and mode fields, 8 bytes: 32 + 20000 x 16 is 320032.
    fixture::patchU32(body, 0, uint32_t(body.size() - 8));
    QTest::newRow("enhanced: clipping region of 20000 rectangles")
        << regions.raw(rec::extSelectClipRgn, body).redRectangle(0, 0, 100, 100).bytes() << red;
}

void TestMetafile::hostileFilesStayBounded()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QRgb, centre);

    QCOMPARE(at(played(bytes, {20, 20}), 0.5, 0.5), centre);
}

// Files kept by name: ones that once crashed, hung or overran the reader or
// the player, and the worst cases we made. Each must load or be refused with
// a message, and play without harm: never outside the target, whatever the
// file says.
void TestMetafile::keptFilesLoadOrAreRefused_data()
{
    fixture::keptFileRows(QStringLiteral("metafile"));
}

void TestMetafile::keptFilesLoadOrAreRefused()
{
    QFETCH(QString, path);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QImage image;
    try {
        // The target leaves a margin on all sides: from 16 to 80 across a width of 96 and from 12
        // to 60 down a height of 72.
        image = played(bytes, {96, 72}, QRectF(16, 12, 64, 48));
    } catch (const picture::Error &error) {
        // Only the loader's own error type counts as a refusal, and it must say something; any
        // other exception leaves the test function and does not pass as one.
        QVERIFY(std::strlen(error.what()) > 0);
        return;
    }
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The margin must be exactly transparent, so even a faint smoothed edge outside the
            // target fails.
            if (x < 16 || x >= 80 || y < 12 || y >= 60)
                QCOMPARE(image.pixel(x, y), transparent);
        }
    }
}

// The text tests need fonts, and those need the GUI application object that QTEST_MAIN sets up
// when Qt GUI is linked.
QTEST_MAIN(TestMetafile)
#include "test_metafile.moc"
