// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// Public test pictures load through the game's loader as their folder says: good ones are shown, bad ones refused with a reader's message, none crash.

#include <QTest>

#include "fixtures.h"
#include "picture/error.h"
#include "picture/picture.h"

#include <QDir>
#include <QPainter>

using fixture::refusal;
using namespace Qt::Literals::StringLiterals;

namespace {

// An empty relative path yields the corpus root itself, which initTestCase() uses to see whether
// the folder exists.
QString corpus(const QString &relative)
{
    return QStringLiteral(BRANTEK_CORPORA_DIR "/") + relative;
}

// The messages a reader may refuse a file with; "Cannot open file" or an
// unknown extension would mean the loader never reached the reader.
QStringList readerMessages(const QString &format)
{
    // Everything that is neither bmp nor ico counts as a metafile here and in kindOf(), so wmf and
    // emf share one message. A new format in followsItsFolder_data() needs its own branch in both.
    const picture::Message notValid = format == u"bmp"   ? picture::message::bitmapNotValid
                                      : format == u"ico" ? picture::message::iconNotValid
                                                         : picture::message::metafileNotValid;
    // Besides the format's own message, a file may end too early or announce too large a picture.
    // Those two messages are the same for all formats.
    return {QString::fromLatin1(notValid.text), fixture::streamRead, fixture::tooLarge};
}

picture::Kind kindOf(const QString &format)
{
    if (format == u"bmp")
        return picture::Kind::Bitmap;
    return format == u"ico" ? picture::Kind::Icon : picture::Kind::Metafile;
}

// Plays a metafile into a target slot's rectangle; true when it drew anything.
bool drawsSomething(const picture::Metafile &metafile)
{
    // The image starts fully transparent, so anything blank() finds in it came from the metafile.
    QImage slot(129, 81, QImage::Format_ARGB32_Premultiplied);
    slot.fill(Qt::transparent);
    QPainter painter(&slot);
    metafile.play(painter, QRectF(0, 0, 129, 81));
    painter.end();
    return !fixture::blank(slot);
}

// Expects a bitmap or an icon with at least one image; there is no branch for a metafile.
QImage firstImage(const picture::Picture &picture)
{
    return picture.kind() == picture::Kind::Icon ? picture.iconImages()->first() : *picture.bitmap();
}

} // namespace

// Qt Test runs initTestCase() first and leaves out the other tests when it fails or skips. Each
// function ending in _data fills the rows for its namesake, which then runs once per row.
class TestCorpus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void followsItsFolder_data();
    void followsItsFolder();
    void matchesItsReference_data();
    void matchesItsReference();
    void iconImageSizes_data();
    void iconImageSizes();
};

void TestCorpus::initTestCase()
{
    // CI must never pass without the corpora; elsewhere their absence is a skip.
    if (!QDir(corpus(QString())).exists()) {
        const QByteArray reason = "The picture corpora are not in " BRANTEK_CORPORA_DIR
                                  " (set BRANTEK_CORPORA_DIR to their folder)";
        // QFAIL returns from the function, so the skip below is reached only when CI is not
        // exactly "true"; CI=1 would still skip.
        if (qEnvironmentVariable("CI") == u"true")
            QFAIL(reason.constData());
        QSKIP(reason.constData());
    }
}

void TestCorpus::followsItsFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("verdict");

    for (const QString &format : {u"bmp"_s, u"ico"_s, u"wmf"_s, u"emf"_s}) {
        for (const QString &verdict : {u"good"_s, u"questionable"_s, u"bad"_s}) {
            // A folder that does not exist lists no files and simply adds no rows, so a format
            // need not have all three verdicts.
            const QDir dir(corpus(format + u'/' + verdict));
            for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
                // The relative path, such as bmp/bad/x.bmp, doubles as the row name, so a failure
                // names its file.
                const QString relative = format + u'/' + verdict + u'/' + name;
                QTest::newRow(qPrintable(relative)) << corpus(relative) << format << verdict;
            }
        }
    }
}

// A questionable file may go either way: refused with a reader's message, or accepted and then
// held to the same checks of kind and content. Good and bad files have one permitted outcome each.
void TestCorpus::followsItsFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, format);
    QFETCH(QString, verdict);

    picture::Picture picture;
    // The lambda assigns to the outer picture, so one load gives both the message and the result.
    // An empty message means that nothing was thrown.
    const QString message = refusal([&] { picture = picture::loadPicture(path); });
    if (!message.isEmpty()) {
        QVERIFY2(verdict != u"good", qPrintable(message));
        QVERIFY2(readerMessages(format).contains(message), qPrintable(message));
        return;
    }
    QVERIFY2(verdict != u"bad", "a bad file was accepted");
    QCOMPARE(picture.kind(), kindOf(format));
    if (const picture::Metafile *metafile = picture.metafile()) {
        // Played into a target slot, a good metafile shows its drawing.
        const bool drew = drawsSomething(*metafile);
        // Only a good metafile must draw. Bad ones have already failed above, and a questionable
        // one may load and show nothing.
        QVERIFY(drew || verdict != u"good");
        return;
    }
    QVERIFY(!picture.size().isEmpty());
    if (picture.kind() == picture::Kind::Icon) {
        for (const QImage &image : *picture.iconImages())
            QVERIFY(!image.isNull());
    }
}

// Files that store the same picture in different ways must show the same
// pixels as the plainest file of their kind.
void TestCorpus::matchesItsReference_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reference");

    // Each pair holds the reference file first, then the files that must equal it. The loop below
    // turns every listed file into a row of its own.
    const QList<std::pair<QString, QStringList>> groups{
        {u"bmp/good/pal8.bmp"_s,
         {u"bmp/good/pal8-0.bmp"_s, u"bmp/good/pal8os2.bmp"_s, u"bmp/good/pal8rle.bmp"_s,
          u"bmp/good/pal8topdown.bmp"_s, u"bmp/good/pal8v4.bmp"_s, u"bmp/good/pal8v5.bmp"_s,
          u"bmp/questionable/pal8offs.bmp"_s, u"bmp/questionable/pal8os2sp.bmp"_s,
          u"bmp/questionable/pal8os2-sz.bmp"_s, u"bmp/questionable/pal8os2-hs.bmp"_s,
          u"bmp/questionable/pal8os2v2.bmp"_s, u"bmp/questionable/pal8os2v2-16.bmp"_s,
          u"bmp/questionable/pal8os2v2-sz.bmp"_s, u"bmp/questionable/pal8os2v2-40sz.bmp"_s}},
        {u"bmp/good/pal4.bmp"_s, {u"bmp/good/pal4rle.bmp"_s}},
        {u"bmp/good/pal1.bmp"_s, {u"bmp/good/pal1wb.bmp"_s}},
        {u"bmp/good/rgb16.bmp"_s, {u"bmp/good/rgb16bfdef.bmp"_s, u"bmp/questionable/rgb16faketrns.bmp"_s}},
        {u"bmp/good/rgb16-565.bmp"_s, {u"bmp/good/rgb16-565pal.bmp"_s}},
        {u"bmp/good/rgb24.bmp"_s,
         {u"bmp/good/rgb24pal.bmp"_s, u"bmp/good/rgb32.bmp"_s, u"bmp/good/rgb32bf.bmp"_s,
          u"bmp/good/rgb32bfdef.bmp"_s, u"bmp/questionable/rgb24largepal.bmp"_s,
          u"bmp/questionable/rgb24prof.bmp"_s, u"bmp/questionable/rgb24lprof.bmp"_s,
          u"bmp/questionable/rgb32h52.bmp"_s, u"bmp/questionable/rgb32-xbgr.bmp"_s,
          u"bmp/questionable/rgb32fakealpha.bmp"_s}},
        {u"ico/good/pillow_python.ico"_s, {u"ico/good/derived_python_type0.ico"_s}},
    };
    for (const auto &[reference, files] : groups) {
        for (const QString &file : files)
            QTest::newRow(qPrintable(file)) << file << reference;
    }
}

void TestCorpus::matchesItsReference()
{
    QFETCH(QString, file);
    QFETCH(QString, reference);

    // Files of one group can decode to different image formats, for instance with a palette or
    // without. Converting both sides to ARGB32 leaves only the visible colours and alpha to
    // compare.
    const QImage expected = firstImage(picture::loadPicture(corpus(reference))).convertToFormat(QImage::Format_ARGB32);
    const QImage actual = firstImage(picture::loadPicture(corpus(file))).convertToFormat(QImage::Format_ARGB32);
    // Sizes go first because a list of pixels does not show its width: plain images of 2 x 8 and 4
    // x 4 could give equal lists.
    QCOMPARE(actual.size(), expected.size());
    QCOMPARE(fixture::pixelsOf(actual), fixture::pixelsOf(expected));
}

void TestCorpus::iconImageSizes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<QSize>>("sizes");

    // The order of the sizes counts, since the lists are compared element by element; each must
    // stand as the file's directory has it.
    QTest::newRow("three DIBs") << u"ico/good/pillow_python.ico"_s << QList<QSize>{{16, 16}, {32, 32}, {48, 48}};
    QTest::newRow("a PNG first, then DIBs")
        << u"ico/good/pillow_pillow.ico"_s << QList<QSize>{{256, 256}, {48, 48}, {32, 32}, {24, 24}, {16, 16}};
    QTest::newRow("directory says 16 x 32, the image is 16 x 16")
        << u"ico/questionable/pillow_hopper_unexpected.ico"_s << QList<QSize>{{16, 16}};
}

void TestCorpus::iconImageSizes()
{
    QFETCH(QString, file);
    QFETCH(QList<QSize>, sizes);

    const picture::Picture picture = picture::loadPicture(corpus(file));
    QList<QSize> decoded;
    for (const QImage &image : *picture.iconImages())
        decoded.append(image.size());
    QCOMPARE(decoded, sizes);
}

// Playing a metafile can involve text, and Qt's fonts need the GUI application object that
// QTEST_MAIN creates when Qt GUI is linked.
QTEST_MAIN(TestCorpus)

#include "test_corpus.moc"
