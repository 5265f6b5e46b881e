// A metafile is recognised by its content, refused with the error box's message when damaged, and played stretched into any rectangle, painting nothing where it draws nothing.

#include <QTest>

#include "fixtures.h"
#include "picture/design_face.h"
#include "picture/error.h"
#include "picture/metafile.h"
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

using fixture::Bytes;
using fixture::Dib;
using fixture::refusal;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString notValid = QString::fromLatin1(picture::message::metafileNotValid);
const QString streamRead = QString::fromLatin1(picture::message::streamRead);
const QString tooLarge = QString::fromLatin1(picture::message::tooLarge);

const QRgb red = qRgb(255, 0, 0);
const QRgb green = qRgb(0, 255, 0);
const QRgb blue = qRgb(0, 0, 255);
const QRgb transparent = 0;

// A colour as both formats store it: red, green, blue, flags.
uint32_t colourRef(QRgb c)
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
    uint32_t key{0x9AC6CDD7};
    std::optional<uint16_t> checksum{};
    uint16_t headerWords{9};
    uint32_t extraSizeWords{0}; // some writers count the placeable header in the file size
    QByteArray records{};

    Wmf &record(uint16_t function, std::initializer_list<int> words, const QByteArray &tail = {})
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
    Wmf &window(int x, int y, int w, int h) { return record(0x020B, {y, x}).record(0x020C, {h, w}); }
    Wmf &brush(QRgb c)
    {
        const uint32_t v = colourRef(c);
        return record(0x02FC, {0, int(v & 0xFFFF), int(v >> 16), 0});
    }
    Wmf &nullPen() { return record(0x02FA, {5, 0, 0, 0, 0}); }
    Wmf &pen(QRgb c, int width)
    {
        const uint32_t v = colourRef(c);
        return record(0x02FA, {0, width, 0, int(v & 0xFFFF), int(v >> 16)});
    }
    Wmf &select(int slot) { return record(0x012D, {slot}); }
    Wmf &remove(int slot) { return record(0x01F0, {slot}); }
    Wmf &rectangle(int l, int t, int r, int b) { return record(0x041B, {b, r, t, l}); }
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
        const QByteArray eof = Bytes().u32(3).u16(0).data();
        const auto fileWords = uint32_t((18 + records.size() + (end ? eof.size() : 0)) / 2) + extraSizeWords;
        b.u16(1).u16(headerWords).u16(0x0300).u32(fileWords).u16(objects).u32(0).u16(0);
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
    uint32_t signature{0x464D4520};
    uint32_t firstType{1};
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
    Emf &brush(int slot, QRgb c) { return record(39, {slot, 0, int32_t(colourRef(c)), 0}); }
    Emf &select(uint32_t handle) { return record(37, {int32_t(handle)}); }
    Emf &rectangle(int l, int t, int r, int b) { return record(43, {l, t, r, b}); }
    Emf &nullPen() { return select(0x80000008); }
    Emf &redRectangle(int l, int t, int r, int b) { return nullPen().brush(1, red).select(1).rectangle(l, t, r, b); }

    QByteArray bytes(bool end = true) const
    {
        const QByteArray eof = Bytes().u32(14).u32(20).u32(0).u32(16).u32(20).data();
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

// A file whose rectangle record claims the given size in words.
QByteArray withRecordSize(uint32_t words)
{
    QByteArray bytes = Wmf().window(0, 0, 1000, 1000).rectangle(0, 0, 10, 10).bytes();
    fixture::patchU32(bytes, bytes.size() - 6 - 14, words);
    return bytes;
}

int32_t floatBits(float f)
{
    return std::bit_cast<int32_t>(f);
}

// A two-pixel bitmap, red on the left and blue on the right.
Dib redBlue()
{
    Dib dib;
    dib.width = 2;
    dib.pixels = fixture::bytes({0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0, 0});
    return dib;
}

// A one-pixel-wide bitmap stored from the bottom: red below, green above.
Dib greenOverRed()
{
    Dib dib;
    dib.height = 2;
    dib.pixels = fixture::bytes({0x00, 0x00, 0xFF, 0, 0x00, 0xFF, 0x00, 0});
    return dib;
}

QImage played(const QByteArray &file, QSize size, QRectF target = {})
{
    const picture::Metafile metafile = picture::Metafile::read(file);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        metafile.play(painter, target.isNull() ? QRectF(QPointF(0, 0), size) : target);
    }
    return image;
}

// The colour at a point given as fractions of the image. The tests look well
// inside figures and well outside them, where edge smoothing does not reach.
QRgb at(const QImage &image, double fx, double fy)
{
    return image.pixel(int(fx * image.width()), int(fy * image.height()));
}

bool blank(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

// Placeable and enhanced variants of one drawing, for the tests that must
// hold for both: a red rectangle over the top-left quarter of the box.
QByteArray quarterWmf()
{
    return Wmf().window(0, 0, 1000, 1000).redRectangle(0, 0, 500, 500).bytes();
}

QByteArray quarterEmf()
{
    return Emf().redRectangle(0, 0, 50, 50).bytes();
}

} // namespace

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
    QTest::newRow("cut at 10 bytes, inside the placeable header") << good.first(10) << streamRead;
    QTest::newRow("cut at 22 bytes, before the metafile header") << good.first(22) << streamRead;
    QTest::newRow("cut at 30 bytes, inside the metafile header") << good.first(30) << streamRead;
    QTest::newRow("cut inside a record") << good.first(good.size() - 9) << streamRead;
    QTest::newRow("plain metafile without the placeable header") << good.sliced(22) << notValid;
    Wmf shortHeader;
    shortHeader.headerWords = 5;
    QTest::newRow("metafile header of 5 words") << shortHeader.bytes() << notValid;

    QTest::newRow("record size 0") << withRecordSize(0) << notValid;
    QTest::newRow("record size 2 words") << withRecordSize(2) << notValid;
    QTest::newRow("record size past the end of the file") << withRecordSize(0x7FFFFFFF) << streamRead;
    QTest::newRow("polygon count beyond its record")
        << Wmf().record(0x0324, {32767, 0, 0, 10, 10}).bytes() << notValid;
    QTest::newRow("negative polygon count") << Wmf().record(0x0324, {-1, 0, 0}).bytes() << notValid;
    QTest::newRow("poly-polygon sizes beyond its record")
        << Wmf().record(0x0538, {2, 3, 30000, 0, 0, 10, 0, 10, 10}).bytes() << notValid;
    QTest::newRow("text length beyond its record")
        << Wmf().record(0x0A32, {10, 10, 200, 0, 0x4948}).bytes() << notValid;
    QTest::newRow("object selected beyond the table") << Wmf().select(8).bytes() << notValid;
    QTest::newRow("object deleted beyond the table") << Wmf().remove(100).bytes() << notValid;

    Dib huge;
    huge.width = 0x7FFFFFFF;
    huge.height = 0x7FFFFFFF;
    QTest::newRow("bitmap of 2^62 pixels")
        << Wmf().record(0x0F43, {0x0020, 0x00CC, 0, 1, 1, 0, 0, 10, 10, 0, 0}, huge.packed()).bytes() << tooLarge;
    Dib threeBits = redBlue();
    threeBits.bitCount = 3;
    QTest::newRow("bitmap of 3 bits per pixel")
        << Wmf().record(0x0F43, {0x0020, 0x00CC, 0, 1, 2, 0, 0, 10, 10, 0, 0}, threeBits.packed()).bytes()
        << notValid;

    const QByteArray emf = quarterEmf();
    QTest::newRow("enhanced: signature altered") << QByteArray(emf).replace(40, 4, " EMX") << notValid;
    Emf secondFirst;
    secondFirst.firstType = 2;
    QTest::newRow("enhanced: first record no header") << secondFirst.bytes() << notValid;
    QTest::newRow("enhanced: 100 bytes are too few") << emf.first(100) << notValid;
    Emf smallHeader;
    smallHeader.headerSize = 80;
    QTest::newRow("enhanced: header of 80 bytes") << smallHeader.bytes() << notValid;
    QByteArray longHeader = emf;
    fixture::patchU32(longHeader, 4, uint32_t(emf.size() + 4));
    QTest::newRow("enhanced: header longer than the file") << longHeader << streamRead;
    QTest::newRow("enhanced: cut inside a record") << emf.first(emf.size() - 26) << streamRead;
    QTest::newRow("enhanced: record size 0")
        << Emf().raw(43, QByteArray(16, 0)).bytes().replace(92, 4, QByteArray(4, 0)) << notValid;
    QTest::newRow("enhanced: record size not a multiple of 4")
        << Emf().raw(43, QByteArray(16, 0)).bytes().replace(92, 1, "\x1A") << notValid;
    QTest::newRow("enhanced: record size past the end of the file")
        << Emf().raw(43, QByteArray(16, 0)).bytes().replace(92, 4, QByteArray("\xF0\xFF\xFF\xFF", 4)) << streamRead;
    QTest::newRow("enhanced: polygon count beyond its record")
        << Emf().record(86, {0, 0, 10, 10, 0x3FFFFFFF, 0, 0x000A000A}).bytes() << notValid;
    QTest::newRow("enhanced: 2^31 polygon points")
        << Emf().record(3, {0, 0, 10, 10, int32_t(0x80000000), 0, 0}).bytes() << notValid;
    QTest::newRow("enhanced: poly-polygon sizes beyond their total")
        << Emf().record(8, {0, 0, 10, 10, 1, 1, 5, 0, 0}).bytes() << notValid;
    QTest::newRow("enhanced: text beyond its record")
        << Emf().record(84, {0, 0, 10, 10, 1, 0, 0, 0, 0, 0x3FFFFFFF, 76, 0, 0, 0, 0, 0, 0}).bytes() << notValid;
    QTest::newRow("enhanced: bitmap outside its record")
        << Emf().record(81, {0, 0, 10, 10, 0, 0, 0, 0, 1, 1, 0x7FFFFFF0, 40, 80, 4, 0, 0x00CC0020, 10, 10}).bytes()
        << notValid;
    QTest::newRow("enhanced: object created beyond the table") << Emf().brush(8, red).bytes() << notValid;
    QTest::newRow("enhanced: object selected beyond the table") << Emf().select(0x00FFFFF0).bytes() << notValid;
    Emf noHandles;
    noHandles.handles = 0;
    QTest::newRow("enhanced: objects created into a table of none") << noHandles.brush(1, red).bytes() << notValid;
}

void TestMetafile::refuses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);

    QCOMPARE(refusal([&] { picture::Metafile::read(bytes); }), message);
}

void TestMetafile::tolerates_data()
{
    QTest::addColumn<QByteArray>("bytes");

    Wmf countsPlaceable;
    countsPlaceable.extraSizeWords = 11;
    QTest::newRow("file size counts the placeable header")
        << countsPlaceable.window(0, 0, 1000, 1000).redRectangle(0, 0, 500, 500).bytes();
    for (uint16_t inch : {72, 606, 2540, 0}) {
        Wmf w;
        w.unitsPerInch = inch;
        QTest::addRow("%d units per inch", inch) << w.window(0, 0, 1000, 1000).redRectangle(0, 0, 500, 500).bytes();
    }
    QTest::newRow("bytes after the end record") << quarterWmf() + QByteArray("trailing junk");
    QTest::newRow("no end record") << Wmf().window(0, 0, 1000, 1000).redRectangle(0, 0, 500, 500).bytes(false);
    QTest::newRow("unknown records and escapes between")
        << Wmf().window(0, 0, 1000, 1000).record(0x0626, {15, 4, 0x4241, 0x4443}).record(0x0999, {1, 2, 3})
               .redRectangle(0, 0, 500, 500).bytes();

    Emf wrongCount;
    wrongCount.recordCount = 99;
    QTest::newRow("enhanced: record count wrong") << wrongCount.redRectangle(0, 0, 50, 50).bytes();
    QTest::newRow("enhanced: no end record") << Emf().redRectangle(0, 0, 50, 50).bytes(false);
    QTest::newRow("enhanced: comments, with and without EMF+ inside")
        << Emf().record(70, {8, 0x2B464D45, 0x00000001}).record(70, {4, 0x12345678}).redRectangle(0, 0, 50, 50).bytes();
    Emf noFrame;
    noFrame.frame = {0, 0, 0, 0};
    QTest::newRow("enhanced: frame of no area, bounds instead") << noFrame.redRectangle(0, 0, 50, 50).bytes();
    Emf inverted;
    inverted.frame = {1000, 1000, 0, 0};
    QTest::newRow("enhanced: frame upside down") << inverted.redRectangle(0, 0, 50, 50).bytes();
}

void TestMetafile::tolerates()
{
    QFETCH(QByteArray, bytes);

    QImage image;
    const QString message = refusal([&] { image = played(bytes, {40, 40}); });
    QVERIFY2(message.isEmpty(), qPrintable(message));
    QCOMPARE(at(image, 0.25, 0.25), red);
    QCOMPARE(at(image, 0.75, 0.75), transparent);
}

void TestMetafile::sizeAt96Dpi_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");

    const auto placeable = [](int16_t w, int16_t h, uint16_t inch) {
        Wmf wmf;
        wmf.box = {100, 200, int16_t(100 + w), int16_t(200 + h)};
        wmf.unitsPerInch = inch;
        return wmf.bytes();
    };
    QTest::newRow("twips") << placeable(1440, 720, 1440) << QSize(96, 48);
    QTest::newRow("points") << placeable(72, 36, 72) << QSize(96, 48);
    QTest::newRow("hundredths of a millimetre") << placeable(2540, 1270, 2540) << QSize(96, 48);
    QTest::newRow("0 units per inch taken as twips") << placeable(1440, 720, 0) << QSize(96, 48);
    QTest::newRow("box drawn right to left") << placeable(-1440, 720, 1440) << QSize(96, 48);
    QTest::newRow("box of no area") << placeable(0, 0, 1440) << QSize(1, 1);

    Emf frame;
    frame.frame = {0, 0, 2540, 1270};
    QTest::newRow("enhanced frame") << frame.bytes() << QSize(96, 48);
}

void TestMetafile::sizeAt96Dpi()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);

    QCOMPARE(picture::Metafile::read(bytes).size(), size);
}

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

    const QList<std::pair<const char *, QByteArray>> files{
        {"placeable", quarterWmf()},
        // The same drawing in a window that does not start at 0.
        {"placeable, shifted window",
         Wmf().window(-3000, 500, 2000, 4000).redRectangle(-3000, 500, -2000, 2500).bytes()},
        // Without window records the bounding box is the window.
        {"placeable, bounding box as window", [] {
             Wmf wmf;
             wmf.box = {100, 100, 300, 300};
             return wmf.redRectangle(100, 100, 200, 200).bytes();
         }()},
        {"enhanced", quarterEmf()},
        // Isotropic mapping of a window twice the viewport.
        {"enhanced, isotropic window", Emf()
                                           .record(17, {7})
                                           .record(9, {200, 200})
                                           .record(11, {100, 100})
                                           .redRectangle(0, 0, 100, 100)
                                           .bytes()},
        // Lower-metric units: y grows upwards, 0.1 mm is one device pixel.
        {"enhanced, metric mapping", Emf().record(17, {2}).redRectangle(0, 0, 50, -50).bytes()},
    };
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
    const auto inTarget = [&](double fx, double fy) {
        return picture.pixel(int(target.x() + fx * target.width()), int(target.y() + fy * target.height()));
    };
    QCOMPARE(inTarget(0.25, 0.25), red);
    QCOMPARE(inTarget(0.05, 0.45), red);
    QCOMPARE(inTarget(0.75, 0.25), transparent);
    QCOMPARE(inTarget(0.25, 0.75), transparent);
    QCOMPARE(inTarget(0.75, 0.75), transparent);
    if (image != target.size().toSize())
        QCOMPARE(picture.pixel(5, 5), transparent);
}

void TestMetafile::drawsEachFigure_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QPointF>("drawn");
    QTest::addColumn<QList<QPointF>>("empty");

    // Filled figures with the red brush and no outline (slots 0 and 1),
    // lines with a red pen a tenth of the box wide (slot 2).
    const auto filled = [] { return Wmf().window(0, 0, 1000, 1000).nullPen().select(0).brush(red).select(1); };
    const auto stroked = [] { return Wmf().window(0, 0, 1000, 1000).pen(red, 100).select(0); };

    QTest::newRow("polygon") << filled().record(0x0324, {3, 0, 0, 1000, 0, 0, 1000}).bytes() << QPointF(0.2, 0.2)
                             << QList<QPointF>{QPointF(0.8, 0.8)};
    QTest::newRow("ellipse") << filled().record(0x0418, {500, 500, 0, 0}).bytes() << QPointF(0.25, 0.25)
                             << QList<QPointF>{QPointF(0.03, 0.03)};
    QTest::newRow("rounded rectangle") << filled().record(0x061C, {600, 600, 1000, 1000, 0, 0}).bytes()
                                       << QPointF(0.5, 0.5) << QList<QPointF>{QPointF(0.03, 0.03)};
    // From the ray at 0 degrees counter-clockwise to the one at 90: the top
    // right quarter.
    QTest::newRow("pie") << filled().record(0x081A, {0, 500, 500, 1000, 1000, 1000, 0, 0}).bytes()
                         << QPointF(0.7, 0.3) << QList<QPointF>{{0.3, 0.3}, {0.3, 0.7}, {0.7, 0.7}};
    QTest::newRow("chord") << filled().record(0x0830, {0, 500, 500, 1000, 1000, 1000, 0, 0}).bytes()
                           << QPointF(0.8, 0.2) << QList<QPointF>{QPointF(0.6, 0.4)};
    // Two nested squares: the inner one is a hole under the alternate rule.
    const std::initializer_list<int> squares{2, 4, 4, 0, 0, 1000, 0, 1000, 1000, 0, 1000,
                                             250, 250, 750, 250, 750, 750, 250, 750};
    QTest::newRow("poly-polygon, alternate") << filled().record(0x0538, squares).bytes() << QPointF(0.1, 0.1)
                                             << QList<QPointF>{QPointF(0.5, 0.5)};
    QTest::newRow("poly-polygon, winding") << filled().record(0x0106, {2}).record(0x0538, squares).bytes()
                                           << QPointF(0.5, 0.5) << QList<QPointF>{};
    QTest::newRow("pixel") << Wmf().window(0, 0, 10, 10).record(0x041F, {0x00FF, 0, 5, 5}).bytes()
                           << QPointF(0.55, 0.55) << QList<QPointF>{QPointF(0.25, 0.25)};
    QTest::newRow("line") << stroked().record(0x0214, {500, 0}).record(0x0213, {500, 1000}).bytes()
                          << QPointF(0.5, 0.5) << QList<QPointF>{QPointF(0.5, 0.2)};
    QTest::newRow("whole arc, not filled")
        << stroked().record(0x0817, {500, 900, 500, 900, 900, 900, 100, 100}).bytes() << QPointF(0.9, 0.5)
        << QList<QPointF>{QPointF(0.5, 0.5)};
    QTest::newRow("polyline") << stroked().record(0x0325, {2, 0, 500, 1000, 500}).bytes() << QPointF(0.5, 0.5)
                              << QList<QPointF>{QPointF(0.5, 0.8)};
    QTest::newRow("enhanced: Bezier curve")
        << Emf().record(38, {1, 0, 10, 0, int32_t(colourRef(red))}).select(1)
               .record(85, {0, 0, 100, 100, 4, 50 << 16, 33 | 50 << 16, 66 | 50 << 16, 100 | 50 << 16}).bytes()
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
    wmf.objects = 3;
    wmf.window(0, 0, 1000, 1000).brush(blue).brush(red).nullPen().remove(0).brush(green);
    wmf.select(2).select(0).rectangle(0, 0, 1000, 1000);

    QCOMPARE(at(played(wmf.bytes(), {20, 20}), 0.5, 0.5), green);
}

void TestMetafile::restoresSavedStates_data()
{
    QTest::addColumn<int>("restore");
    QTest::addColumn<QRgb>("colour");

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
    wmf.window(0, 0, 1000, 1000).nullPen().select(0).brush(red).brush(green).brush(blue);
    wmf.select(1).record(0x001E, {}).select(2).record(0x001E, {}).select(3);
    wmf.record(0x0127, {restore}).rectangle(0, 0, 1000, 1000);

    QCOMPARE(at(played(wmf.bytes(), {20, 20}), 0.5, 0.5), colour);
}

void TestMetafile::clips_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QRgb>("topLeft");
    QTest::addColumn<QRgb>("bottomRight");

    const auto wmf = [](std::initializer_list<std::pair<uint16_t, std::initializer_list<int>>> clipping) {
        Wmf w;
        w.window(0, 0, 1000, 1000);
        for (const auto &[function, words] : clipping)
            w.record(function, words);
        return w.redRectangle(0, 0, 1000, 1000).bytes();
    };
    QTest::newRow("intersect") << wmf({{0x0416, {500, 500, 0, 0}}}) << red << transparent;
    QTest::newRow("exclude") << wmf({{0x0415, {500, 500, 0, 0}}}) << transparent << red;
    QTest::newRow("intersect, then moved by half the box")
        << wmf({{0x0416, {500, 500, 0, 0}}, {0x0220, {500, 500}}}) << transparent << red;
    QTest::newRow("restored with the saved state")
        << wmf({{0x001E, {}}, {0x0416, {500, 500, 0, 0}}, {0x0127, {-1}}}) << red << red;

    const auto emf = [](std::initializer_list<std::pair<uint32_t, std::initializer_list<int32_t>>> clipping) {
        Emf e;
        for (const auto &[type, values] : clipping)
            e.record(type, values);
        return e.redRectangle(0, 0, 100, 100).bytes();
    };
    QTest::newRow("enhanced: intersect") << emf({{30, {0, 0, 50, 50}}}) << red << transparent;
    QTest::newRow("enhanced: exclude") << emf({{29, {0, 0, 50, 50}}}) << transparent << red;
    // Region data: header of 32 bytes, one rectangle, in device pixels.
    QTest::newRow("enhanced: region in device units")
        << emf({{75, {48, 5, 32, 1, 1, 16, 50, 50, 100, 100, 50, 50, 100, 100}}}) << transparent << red;
    QTest::newRow("enhanced: region reset")
        << emf({{30, {0, 0, 50, 50}}, {75, {0, 5}}}) << red << red;
}

void TestMetafile::clips()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QRgb, topLeft);
    QFETCH(QRgb, bottomRight);

    const QImage image = played(bytes, {40, 40});
    QCOMPARE(at(image, 0.25, 0.25), topLeft);
    QCOMPARE(at(image, 0.75, 0.75), bottomRight);
}

void TestMetafile::degenerateMappingsDrawNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("drawn");

    Wmf flat;
    flat.box = {0, 0, 1000, 0};
    QTest::newRow("bounding box without height, no window") << flat.redRectangle(0, 0, 1000, 1000).bytes() << false;
    QTest::newRow("window extent of 0 is refused, the old one stays")
        << Wmf().window(0, 0, 1000, 1000).record(0x020C, {0, 0}).redRectangle(0, 0, 1000, 1000).bytes() << true;
    QTest::newRow("window of one unit, huge figure")
        << Wmf().window(0, 0, 1, 1).redRectangle(-32768, -32768, 32767, 32767).bytes() << true;
    QTest::newRow("window scaled by 0 over 1 is refused")
        << Wmf().window(0, 0, 1000, 1000).record(0x0410, {1, 0, 1, 0}).redRectangle(0, 0, 1000, 1000).bytes()
        << true;
    QTest::newRow("background colour and opaque mode alone")
        << Wmf().record(0x0201, {0x00FF, 0}).record(0x0102, {2}).bytes() << false;

    const auto world = [](std::array<float, 6> m) {
        return Emf()
            .record(35, {floatBits(m[0]), floatBits(m[1]), floatBits(m[2]), floatBits(m[3]), floatBits(m[4]),
                         floatBits(m[5])})
            .redRectangle(0, 0, 100, 100)
            .bytes();
    };
    QTest::newRow("enhanced: world transform of zeros") << world({0, 0, 0, 0, 0, 0}) << false;
    QTest::newRow("enhanced: world transform of NaN is refused")
        << world({std::numeric_limits<float>::quiet_NaN(), 0, 0, 1, 0, 0}) << true;
    QTest::newRow("enhanced: world transform to infinity")
        << world({3e38f, 0, 0, 3e38f, 0, 0}) << false;
    QTest::newRow("enhanced: anisotropic window of 0 is refused")
        << Emf().record(17, {8}).record(9, {0, 0}).redRectangle(0, 0, 100, 100).bytes() << true;
}

void TestMetafile::degenerateMappingsDrawNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, drawn);

    const QImage image = played(bytes, {30, 30});
    QCOMPARE(!blank(image), drawn);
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
                                 .record(35, {half, 0, 0, half, 0, 0})
                                 .record(36, {one, 0, 0, one, hundred, 0, int32_t(mode)})
                                 .redRectangle(0, 0, 100, 100)
                                 .bytes();
    const QImage image = played(bytes, {40, 40});
    QCOMPARE(at(image, 0.25, 0.25), left);
    QCOMPARE(at(image, 0.75, 0.25), right);
}

void TestMetafile::paths_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QRgb>("inside");

    const auto path = [](std::initializer_list<uint32_t> closing) {
        Emf e;
        e.nullPen().brush(1, red).select(1).record(59, {}).rectangle(0, 0, 50, 50).record(60, {});
        for (uint32_t type : closing)
            e.record(type, {0, 0, 100, 100});
        return e.bytes();
    };
    QTest::newRow("filled") << path({62}) << red;
    QTest::newRow("stroked with no pen") << path({64}) << transparent;
    QTest::newRow("stroked and filled") << path({63}) << red;
    QTest::newRow("aborted") << Emf().nullPen().brush(1, red).select(1).record(59, {}).rectangle(0, 0, 50, 50)
                                    .record(68, {}).record(62, {0, 0, 100, 100}).bytes()
                             << transparent;
    QTest::newRow("drawing inside the bracket goes into the path only")
        << Emf().nullPen().brush(1, red).select(1).record(59, {}).rectangle(0, 0, 50, 50).record(60, {}).bytes()
        << transparent;
    // Lines closed into a figure by the path, filled with the winding rule.
    QTest::newRow("figure of lines")
        << Emf().nullPen().brush(1, red).select(1).record(59, {}).record(27, {0, 0}).record(54, {50, 0})
               .record(54, {50, 50}).record(54, {0, 50}).record(61, {}).record(60, {}).record(19, {2})
               .record(62, {0, 0, 100, 100}).bytes()
        << red;
}

void TestMetafile::paths()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QRgb, inside);

    const QImage image = played(bytes, {40, 40});
    QCOMPARE(at(image, 0.25, 0.25), inside);
    QCOMPARE(at(image, 0.75, 0.75), transparent);
}

void TestMetafile::blitsBitmaps_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QRgb>("left");
    QTest::addColumn<QRgb>("right");

    const QByteArray dib = redBlue().packed();
    // The window is the bitmap's own size, so an unstretched blit fills it.
    const auto wmf = [](uint16_t function, std::initializer_list<int> words, const QByteArray &tail) {
        return Wmf().window(0, 0, 2, 1).record(function, words, tail).bytes();
    };
    QTest::newRow("STRETCHDIB") << wmf(0x0F43, {0x0020, 0x00CC, 0, 1, 2, 0, 0, 1, 2, 0, 0}, dib) << red << blue;
    QTest::newRow("DIBSTRETCHBLT") << wmf(0x0B41, {0x0020, 0x00CC, 1, 2, 0, 0, 1, 2, 0, 0}, dib) << red << blue;
    QTest::newRow("DIBBITBLT") << wmf(0x0940, {0x0020, 0x00CC, 0, 0, 1, 2, 0, 0}, dib) << red << blue;
    QTest::newRow("STRETCHDIB mirrored")
        << wmf(0x0F43, {0x0020, 0x00CC, 0, 1, 2, 0, 0, 1, -2, 0, 2}, dib) << blue << red;
    QTest::newRow("STRETCHDIB of the right pixel only")
        << wmf(0x0F43, {0x0020, 0x00CC, 0, 1, 1, 0, 1, 1, 2, 0, 0}, dib) << blue << blue;
    QTest::newRow("blit without source: whiteness") << wmf(0x061D, {0x0062, 0x00FF, 1, 2, 0, 0}, {})
                                                    << qRgb(255, 255, 255) << qRgb(255, 255, 255);
    QTest::newRow("blit that only reads the screen draws nothing")
        << wmf(0x061D, {0x0029, 0x00AA, 1, 2, 0, 0}, {}) << transparent << transparent;
    // A mask combined by AND: its white leaves the screen alone.
    QTest::newRow("AND mask") << wmf(0x0F43, {0x00C6, 0x0088, 0, 1, 2, 0, 0, 1, 2, 0, 0}, [] {
        Dib mask = redBlue();
        mask.pixels = fixture::bytes({0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0});
        return mask.packed();
    }()) << qRgb(0, 0, 0) << transparent;

    // Source rows of STRETCHDIB count from the bottom of a bottom-up
    // bitmap; those of DIBSTRETCHBLT from the top.
    const QByteArray column = greenOverRed().packed();
    QTest::newRow("STRETCHDIB, source row 0 is the bottom one")
        << Wmf().window(0, 0, 2, 1).record(0x0F43, {0x0020, 0x00CC, 0, 1, 1, 0, 0, 1, 2, 0, 0}, column).bytes()
        << red << red;
    QTest::newRow("DIBSTRETCHBLT, source row 0 is the top one")
        << Wmf().window(0, 0, 2, 1).record(0x0B41, {0x0020, 0x00CC, 1, 1, 0, 0, 1, 2, 0, 0}, column).bytes()
        << green << green;

    // Enhanced blits: bitmap info and pixels addressed from the record start.
    const QByteArray info = dib.first(40);
    const QByteArray bits = dib.sliced(40);
    const auto emf = [&](uint32_t type, std::initializer_list<int32_t> fields, Emf prelude = {}) {
        Bytes body;
        for (int32_t v : fields)
            body.i32(v);
        return prelude.raw(type, body.raw(info).raw(bits).data()).bytes();
    };
    const int32_t one = floatBits(1);
    QTest::newRow("STRETCHDIBITS")
        << emf(81, {0, 0, 99, 99, 0, 0, 0, 0, 2, 1, 80, 40, 120, 8, 0, 0x00CC0020, 100, 100}) << red << blue;
    // An unstretched blit copies pixel for pixel: the window is made the
    // bitmap's size so that its two pixels fill the frame.
    QTest::newRow("BITBLT") << emf(76, {0, 0, 99, 99, 0, 0, 2, 1, 0x00CC0020, 0, 0, one, 0, 0, one, 0, 0, 0, 0, 100,
                                        40, 140, 8},
                                   Emf().record(17, {8}).record(9, {2, 1}).record(11, {100, 100}))
                            << red << blue;
    QTest::newRow("STRETCHBLT") << emf(77, {0, 0, 99, 99, 0, 0, 100, 100, 0x00CC0020, 0, 0, one, 0, 0, one, 0, 0, 0,
                                            0, 108, 40, 148, 8, 2, 1})
                                << red << blue;
    QTest::newRow("TRANSPARENTBLT, blue see-through")
        << emf(116, {0, 0, 99, 99, 0, 0, 100, 100, int32_t(colourRef(blue)), 0, 0, one, 0, 0, one, 0, 0, 0, 0, 108,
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
        return w.record(0x02FB, {-400, 0, 0, 0, 400, 0, 0, 0, 0}, "Sans\0\0\0\0"_qba).select(0);
    };
    Wmf textOut;
    font(textOut.window(0, 0, 1000, 1000)).record(0x0102, {1}).record(0x0521, {2, 0x4848, 100, 100});
    QTest::newRow("TEXTOUT") << textOut.bytes() << QRect(10, 10, 80, 60);
    Wmf centred;
    font(centred.window(0, 0, 1000, 1000)).record(0x0102, {1}).record(0x012E, {6});
    centred.record(0x0A32, {100, 500, 2, 0, 0x4848});
    QTest::newRow("EXTTEXTOUT centred") << centred.bytes() << QRect(10, 10, 80, 60);
    // Opaque mode paints the text's background in the background colour.
    Wmf opaque;
    font(opaque.window(0, 0, 1000, 1000)).record(0x0201, {0x00FF, 0}).record(0x0521, {2, 0x4848, 100, 100});
    QTest::newRow("TEXTOUT on an opaque background") << opaque.bytes() << QRect(10, 10, 80, 60);

    // The same in UTF-16, in an enhanced file (logical units 0 to 100).
    Bytes ext;
    for (int32_t v : {0, 0, 100, 100, 1, 0, 0, 10, 10, 2, 76, 0, 0, 0, 0, 0, 0})
        ext.i32(v);
    ext.u16('H').u16('H');
    Bytes face;
    face.i32(1).i32(-40).i32(0).i32(0).i32(0).i32(400).u32(0).u32(0);
    for (char16_t c : u"Sans")
        face.u16(c);
    face.zeros(64 - 10);
    QTest::newRow("EXTTEXTOUTW")
        << Emf().raw(82, face.data()).select(1).record(18, {1}).raw(84, ext.data()).bytes() << QRect(10, 10, 80, 60);
}

void TestMetafile::textIsDrawnWhereItStands()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QRect, cell);

    const QImage image = played(bytes, {100, 100});
    bool inside = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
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
    QTest::newRow("Euclid Symbol, default character set") << "Euclid Symbol"_qba << 1;
    QTest::newRow("missing face, symbol character set") << "No Such Face"_qba << 2;
    QTest::newRow("no face named") << QByteArray() << 0;
}

void TestMetafile::missingFacesAreDrawnInTheDesignFace()
{
    QFETCH(QByteArray, face);
    QFETCH(int, charSet);

    // "\xEC\xEF" from (100, 100) in a font 400 units high.
    const auto textIn = [](const QByteArray &face, int charSet) {
        Wmf w;
        w.window(0, 0, 1000, 1000)
            .record(0x02FB, {-400, 0, 0, 0, 400, 0, charSet << 8, 0, 0}, face + QByteArray(2 - face.size() % 2, '\0'))
            .select(0)
            .record(0x0521, {2, 0xEFEC, 100, 100});
        return played(w.bytes(), {100, 100});
    };
    const QImage expected = textIn(QByteArray(picture::designFace.data()), 0);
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

    const auto plusComment = [](std::initializer_list<QByteArray> records) {
        Bytes data;
        data.raw("EMF+");
        for (const QByteArray &r : records)
            data.raw(r);
        const auto length = uint32_t(data.data().size());
        return Bytes().u32(length).raw(data.data()).zeros((4 - length % 4) % 4).data();
    };
    const auto header = [](bool dual) {
        return Bytes().u16(0x4001).u16(dual ? 1 : 0).u32(28).u32(16).u32(0xDBC01002).u32(0).u32(96).u32(96).data();
    };
    // FillRects with the colour in the brush field: one rectangle in floats.
    const auto fillRect = [](QRgb argb, float x, float y, float w, float h) {
        return Bytes().u16(0x400A).u16(0x8000).u32(36).u32(24).u32(argb).u32(1)
            .i32(floatBits(x)).i32(floatBits(y)).i32(floatBits(w)).i32(floatBits(h)).data();
    };
    const QRgb opaqueBlue = qRgba(0, 0, 255, 255);
    QTest::newRow("EMF+ only")
        << Emf().raw(70, plusComment({header(false), fillRect(opaqueBlue, 0, 0, 50, 50)})).bytes() << blue
        << transparent;
    QTest::newRow("dual: the plain records draw")
        << Emf().raw(70, plusComment({header(true), fillRect(opaqueBlue, 0, 0, 100, 100)}))
               .redRectangle(0, 0, 50, 50)
               .bytes()
        << red << transparent;
    QTest::newRow("dual without plain drawing")
        << Emf().raw(70, plusComment({header(true), fillRect(opaqueBlue, 50, 50, 50, 50)})).bytes() << transparent
        << blue;
    QTest::newRow("EMF+ record longer than its comment")
        << Emf().raw(70, plusComment({header(false), fillRect(opaqueBlue, 0, 0, 50, 50).first(30)})).bytes()
        << transparent << transparent;
    QTest::newRow("EMF+ before its header is no drawing")
        << Emf().raw(70, plusComment({fillRect(opaqueBlue, 0, 0, 50, 50), header(false)})).bytes()
        << transparent << transparent;
}

void TestMetafile::enhancedPlusDrawing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QRgb, topLeft);
    QFETCH(QRgb, bottomRight);

    const QImage image = played(bytes, {40, 40});
    QCOMPARE(at(image, 0.25, 0.25), topLeft);
    QCOMPARE(at(image, 0.75, 0.75), bottomRight);
}

void TestMetafile::hostileFilesStayBounded_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QRgb>("centre");

    Emf nested;
    nested.nullPen().brush(1, red).brush(2, green).select(1);
    for (int i = 0; i < 100000; ++i)
        nested.record(33, {});
    nested.select(2).record(34, {-100000});
    QTest::newRow("100000 saved states, all restored at once") << nested.rectangle(0, 0, 100, 100).bytes() << red;

    // A full table drops new objects, as GDI's does.
    Wmf full;
    full.objects = 65535;
    full.window(0, 0, 1000, 1000).nullPen().select(0).brush(red);
    for (int i = 0; i < 70000; ++i)
        full.brush(green);
    QTest::newRow("70000 objects for 65535 slots") << full.select(1).rectangle(0, 0, 1000, 1000).bytes() << red;

    Wmf points;
    points.window(0, 0, 1000, 1000).redRectangle(0, 0, 1000, 1000);
    QList<int> words{16383};
    for (int i = 0; i < 16383; ++i)
        words << (i % 2 ? 1000 : 0) << (i % 3 ? 0 : 1000);
    Bytes polygon;
    polygon.u32(uint32_t(3 + words.size())).u16(0x0325);
    for (int w : words)
        polygon.u16(uint16_t(w));
    points.records += polygon.data();
    QTest::newRow("polyline of 16383 points") << points.bytes() << red;

    Emf regions;
    regions.redRectangle(0, 0, 100, 100);
    Bytes rects;
    rects.u32(0).u32(5).u32(32).u32(1).u32(20000).u32(20000 * 16).i32(0).i32(0).i32(100).i32(100);
    for (int i = 0; i < 20000; ++i)
        rects.i32(i % 100).i32(i / 200).i32(i % 100 + 1).i32(i / 200 + 1);
    QByteArray body = rects.data();
    fixture::patchU32(body, 0, uint32_t(body.size() - 8));
    QTest::newRow("enhanced: clipping region of 20000 rectangles")
        << regions.raw(75, body).redRectangle(0, 0, 100, 100).bytes() << red;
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
        image = played(bytes, {96, 72}, QRectF(16, 12, 64, 48));
    } catch (const picture::Error &error) {
        QVERIFY(std::strlen(error.what()) > 0);
        return;
    }
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (x < 16 || x >= 80 || y < 12 || y >= 60)
                QCOMPARE(image.pixel(x, y), transparent);
        }
    }
}

QTEST_MAIN(TestMetafile)
#include "test_metafile.moc"
