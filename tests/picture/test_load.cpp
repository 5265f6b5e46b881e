// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// Loading a picture file: the extension picks the reader, the name is opened as given, and every failure carries its message.
#include "fixtures.h"
#include "picture/picture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

// Writes small picture files into a temporary folder, loads them by bare name and checks the
// picture, or the message and kind of the error. initTestCase() must come first: it makes the
// temporary folder the current one and writes 1.bmp, which the later tests copy or alter. Failures
// are looked at twice, once through failure() for the text and once through failureKind() for the
// kind, so each such row loads its file two times. Tests share the folder, so a file left by one
// row or test is still there for the next.
class TestLoad : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Replaces a file of the same name and returns its full path. The file is closed on return, so
    // its bytes are on disk before the caller loads it. A failed write aborts the whole run, as
    // later results would mean nothing.
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(name));
        return file.fileName();
    }

    static QString failure(const QString &name)
    {
        return fixture::refusal([&] { picture::loadPicture(name); });
    }

    // Gives no value when the load succeeds, so the comparison in messages() then fails instead of
    // passing by chance.
    static std::optional<picture::ErrorKind> failureKind(const QString &name)
    {
        try {
            picture::loadPicture(name);
        } catch (const picture::Error &error) {
            return error.kind();
        }
        return std::nullopt;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // With the temporary folder current, bare names can be loaded and the messages can be
        // compared in full, without a path that changes from run to run.
        QDir::setCurrent(m_dir.path());
        // A 1 x 1 bitmap, the smallest picture there is.
        write(QStringLiteral("1.bmp"), QByteArray::fromHex("424d3a00000000000000360000002800000001000000010000000100"
                                                           "18000000000004000000000000000000000000000000000000000000"
                                                           "ff00"));
    }

    void messages_data()
    {
        using enum picture::ErrorKind;
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<picture::ErrorKind>("kind");
        QTest::newRow("missing") << "2.bmp" << "Cannot open file 2.bmp" << Unreadable;
        QTest::newRow("a directory") << "folder.bmp" << "Cannot open file folder.bmp" << Unreadable;
        QTest::newRow("a pipe, which would never end") << "pipe.bmp" << "Cannot open file pipe.bmp" << Unreadable;
        QTest::newRow("another extension") << "1.gif" << "Unknown picture file extension (.gif)" << Unreadable;
        QTest::newRow("no extension") << "Ikona" << "Unknown picture file extension (.)" << Unreadable;
        QTest::newRow("empty bitmap") << "empty.bmp" << "Bitmap image is not valid" << NotValid;
        QTest::newRow("empty icon") << "empty.ico" << "Icon image is not valid" << NotValid;
        QTest::newRow("empty metafile") << "empty.wmf" << "Metafile is not valid" << NotValid;
        QTest::newRow("a bitmap cut short") << "short.bmp" << "Stream read error" << StreamRead;
        QTest::newRow("a bitmap named as a metafile") << "1.wmf" << "Metafile is not valid" << NotValid;
        QTest::newRow("a bitmap of 2^28 pixels") << "huge.bmp" << "Picture is too large" << TooLarge;
    }
    // The kind of a failure, which the readers act on, goes with its message.
    void messages()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(picture::ErrorKind, kind);
        // This setup runs again for each row. From the second row on, mkdir, mkfifo and
        // QFile::copy find their targets in place and fail without effect, while write() replaces
        // its files.
        QDir().mkdir(QStringLiteral("folder.bmp"));
        // Nobody writes to this pipe, so an ordinary blocking open for reading would wait forever.
        mkfifo("pipe.bmp", 0600);
        for (const char *empty : {"empty.bmp", "empty.ico", "empty.wmf"})
            write(QString::fromLatin1(empty), QByteArray());
        QFile::copy(QStringLiteral("1.bmp"), QStringLiteral("1.wmf"));
        QFile original(QStringLiteral("1.bmp"));
        QVERIFY(original.open(QIODevice::ReadOnly));
        // 40 bytes hold the 14-byte file header and 26 of the 40 bytes of the info header.
        write(QStringLiteral("short.bmp"), original.readAll().left(40));
        const fixture::Dib huge{.width = 16384, .height = 16384, .bitCount = 1};
        write(QStringLiteral("huge.bmp"), fixture::BitmapFile{.dib = huge}.bytes());
        QCOMPARE(failure(name), message);
        QCOMPARE(failureKind(name), kind);
    }

    void extensionIgnoresLetterCase()
    {
        QFile::copy(QStringLiteral("1.bmp"), QStringLiteral("upper.BMP"));
        const picture::Picture picture = picture::loadPicture(QStringLiteral("upper.BMP"));
        QCOMPARE(picture.kind(), picture::Kind::Bitmap);
        QCOMPARE(picture.size(), QSize(1, 1));
        QCOMPARE(picture.bitmap()->pixel(0, 0), qRgb(255, 0, 0));
    }

    void unreadableFile()
    {
        // Permission bits do not stop root, so the load would get past the open and the expected
        // message would not come.
        if (geteuid() == 0)
            QSKIP("root reads any file");
        const QString name = write(QStringLiteral("locked.bmp"), QByteArray("BM"));
        QFile::setPermissions(name, QFileDevice::Permissions());
        QCOMPARE(failure(QStringLiteral("locked.bmp")), QStringLiteral("Cannot open file locked.bmp"));
    }

    void readAfreshEveryTime()
    {
        QFile::copy(QStringLiteral("1.bmp"), QStringLiteral("fresh.bmp"));
        QCOMPARE(picture::loadPicture(QStringLiteral("fresh.bmp")).bitmap()->pixel(0, 0), qRgb(255, 0, 0));
        // Replaced on disk: the next load shows the new picture.
        QFile file(QStringLiteral("fresh.bmp"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // The pixels start at byte 54, after headers of 14 and 40 bytes, and are stored blue,
        // green, red.
        bytes[54] = char(0xff); // blue
        bytes[56] = char(0x00); // red gone
        // readAll() left the position at the end; without the seek the new bytes would be appended
        // and the old picture would still come first.
        file.seek(0);
        file.write(bytes);
        file.close();
        QCOMPARE(picture::loadPicture(QStringLiteral("fresh.bmp")).bitmap()->pixel(0, 0), qRgb(0, 0, 255));
    }
};

QTEST_GUILESS_MAIN(TestLoad)
#include "test_load.moc"
