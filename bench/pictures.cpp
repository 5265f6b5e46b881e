// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// Picture benchmarks: our readers beside Qt's own decoder, the target
// metafile, and the loads the main window does while the game starts.
//
//   bench_pictures --data DIR [--corpus DIR] [--startup-ms MS] [--large DIR]
//
// DIR holds the game's pictures; the start-up loads read them by bare name
// from there, as the game does. --startup-ms is the game's measured start-up
// time, to put the loads in proportion. --large names a folder where the
// largest bitmaps the game accepts are written and read by both readers (about
// 300 MB of disk). Times are CPU time of this thread, so other programs on a
// shared machine do not inflate them; the start-up loads and the large
// bitmaps are wall time, each taken in a new process (the program runs itself
// with --first-loads or --load-large), the large ones with their peak memory.

#include "measure.h"

// The large and tiny bitmaps are written as the reader tests write theirs.
#include "bitmap_fixture.h"

#include "picture/bitmap.h"
#include "picture/error.h"
#include "picture/metafile.h"
#include "picture/picture.h"
#include "platform/icon_file.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

namespace {

struct Options
{
    QString data;
    QString corpus;
    double startupMs{0};
    QString large;
    bool firstLoadsOnly{false};
};

struct File
{
    QString name;
    QByteArray bytes;
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keeps decoded results observable, so no decode can be optimised away.
volatile qint64 sink = 0;

bool decodesWithOurs(const QByteArray &bytes)
{
    try {
        return !picture::readBitmap(bytes).isNull();
    } catch (const picture::Error &) {
        return false;
    }
}

bool decodesWithQt(const QByteArray &bytes)
{
    QImage image;
    return image.loadFromData(bytes, "BMP") && !image.isNull();
}

void decodeAllWithOurs(const QList<File> &files)
{
    for (const File &file : files)
        sink = sink + picture::readBitmap(file.bytes).sizeInBytes();
}

void decodeAllWithQt(const QList<File> &files)
{
    for (const File &file : files) {
        QImage image;
        image.loadFromData(file.bytes, "BMP");
        sink = sink + image.sizeInBytes();
    }
}

// Qt keeps palette bitmaps as 8-bit indexed images, where ours expands them:
// this is Qt doing the same work as ours, for a like-for-like figure.
void decodeAllWithQtToOurFormat(const QList<File> &files)
{
    for (const File &file : files) {
        QImage image;
        image.loadFromData(file.bytes, "BMP");
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        sink = sink + image.sizeInBytes();
    }
}

// How many calls of fn fill about targetNs of CPU time.
int repetitionsFor(const std::function<void()> &fn, int64_t targetNs)
{
    const int64_t start = bench::threadCpuNs();
    fn();
    const int64_t once = std::max<int64_t>(bench::threadCpuNs() - start, 1000);
    return int(std::clamp<int64_t>(targetNs / once, 1, 1'000'000));
}

double cpuNsPerCall(const std::function<void()> &fn, int repetitions)
{
    const int64_t start = bench::threadCpuNs();
    for (int i = 0; i < repetitions; ++i)
        fn();
    return double(bench::threadCpuNs() - start) / repetitions;
}

// Median CPU time of one call of each function, measured in alternating
// rounds so that all see the same conditions.
std::vector<double> compare(const std::vector<std::function<void()>> &functions, int rounds, int64_t roundNs)
{
    std::vector<int> repetitions;
    for (const auto &fn : functions)
        repetitions.push_back(repetitionsFor(fn, roundNs));
    std::vector<std::vector<double>> times(functions.size());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < functions.size(); ++i)
            times[i].push_back(cpuNsPerCall(functions[i], repetitions[i]));
    }
    std::vector<double> medians;
    for (const auto &values : times)
        medians.push_back(bench::median(values));
    return medians;
}

double median(const std::function<void()> &fn, int rounds, int64_t roundNs)
{
    const int reps = repetitionsFor(fn, roundNs);
    std::vector<double> values;
    for (int round = 0; round < rounds; ++round)
        values.push_back(cpuNsPerCall(fn, reps));
    return bench::median(values);
}

void printComparison(const char *what, double oursNs, double qtNs)
{
    const double ratio = oursNs / qtNs;
    std::printf("%s: ours %.2f ms, Qt %.2f ms, ratio %.2fx (target <= 1.00x: %s)\n", what, oursNs / 1e6,
                qtNs / 1e6, ratio, bench::verdict(ratio <= 1.0));
}

// Wall time of each group of the start-up loads, in milliseconds.
struct StartupLoadTimes
{
    double icons{0};
    double background{0};
    double targets{0};
    double flags{0};
    double total() const { return icons + background + targets + flags; }
};

// The loads of the main window's creation handler, in its order: the icon
// twice (application, then window), the first background, the target picture
// into each of the 20 slots, and the three flags.
StartupLoadTimes startupLoads()
{
    StartupLoadTimes times;
    int64_t start = bench::wallNs();
    const auto lap = [&start] {
        const int64_t now = bench::wallNs();
        const double ms = double(now - start) / 1e6;
        start = now;
        return ms;
    };
    const QIcon applicationIcon = platform::loadIconFile(QStringLiteral("Ikona.ico"));
    const QIcon windowIcon = platform::loadIconFile(QStringLiteral("Ikona.ico"));
    sink = sink + applicationIcon.availableSizes().size() + windowIcon.availableSizes().size();
    times.icons = lap();
    sink = sink + picture::loadPicture(QStringLiteral("1.bmp")).size().width();
    times.background = lap();
    for (int slot = 0; slot < 20; ++slot)
        sink = sink + picture::loadPicture(QStringLiteral("Jetplane.wmf")).size().width();
    times.targets = lap();
    for (const char *flag : {"Belarusf.bmp", "Yugoslaviaf.bmp", "Russiaf.bmp"})
        sink = sink + picture::loadPicture(QString::fromLatin1(flag)).size().width();
    times.flags = lap();
    return times;
}

// One round of the start-up loads in this fresh process, printed for the
// parent: the game's own loads also run in a process that has just started.
int firstLoadsOnly(const Options &options)
{
    QDir::setCurrent(options.data);
    try {
        const StartupLoadTimes times = startupLoads();
        std::printf("%.4f %.4f %.4f %.4f\n", times.icons, times.background, times.targets, times.flags);
        return 0;
    } catch (const picture::Error &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}

void benchStartupLoads(const Options &options)
{
    constexpr int processes = 7;
    std::vector<double> icons, background, targets, flags, totals;
    for (int run = 0; run < processes; ++run) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--first-loads"), QStringLiteral("--data"), options.data});
        if (!child.waitForFinished(30'000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            std::printf("start-up loads: not measured, %s\n", qPrintable(QString::fromLocal8Bit(child.readAllStandardError()).trimmed()));
            return;
        }
        const QStringList fields = QString::fromLatin1(child.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
        if (fields.size() != 4)
            return;
        icons.push_back(fields[0].toDouble());
        background.push_back(fields[1].toDouble());
        targets.push_back(fields[2].toDouble());
        flags.push_back(fields[3].toDouble());
        totals.push_back(icons.back() + background.back() + targets.back() + flags.back());
    }
    const QString previous = QDir::currentPath();
    QDir::setCurrent(options.data);
    std::vector<double> warm;
    for (int round = 0; round < 20; ++round)
        warm.push_back(startupLoads().total());
    QDir::setCurrent(previous);

    const double first = bench::median(totals);
    std::printf("start-up loads (7 files, 25 loads incl. 20 metafiles): %.2f ms in a fresh process (median of %d), "
                "%.2f ms warm",
                first, processes, bench::median(warm));
    if (options.startupMs > 0) {
        const double share = 100.0 * first / options.startupMs;
        std::printf(", %.1f%% of the %.0f ms start-up (target < 10%%: %s)\n", share, options.startupMs,
                    bench::verdict(share < 10.0));
    } else {
        std::printf(" (no start-up time given, share not computed)\n");
    }
    std::printf("  fresh process: Ikona.ico x2 %.2f ms, 1.bmp %.2f ms, Jetplane.wmf x20 %.2f ms, three flags %.2f ms\n",
                bench::median(icons), bench::median(background), bench::median(targets), bench::median(flags));
}

void benchCorpus(const Options &options)
{
    const QDir dir(options.corpus);
    if (options.corpus.isEmpty() || !dir.exists()) {
        std::printf("bitmap corpus: skipped, no folder %s\n", qPrintable(options.corpus));
        return;
    }
    QList<File> both;
    QStringList oursOnly, qtOnly, neither;
    for (const QString &name : dir.entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name)) {
        File file{name, readAll(dir.filePath(name))};
        const bool ours = decodesWithOurs(file.bytes);
        const bool qt = decodesWithQt(file.bytes);
        if (ours && qt)
            both.append(file);
        else if (ours)
            oursOnly << name;
        else if (qt)
            qtOnly << name;
        else
            neither << name;
    }
    if (both.isEmpty()) {
        std::printf("bitmap corpus: skipped, no file that both decoders read\n");
        return;
    }
    qint64 bytes = 0;
    for (const File &file : both)
        bytes += file.bytes.size();
    const std::vector<double> times = compare({[&] { decodeAllWithOurs(both); }, [&] { decodeAllWithQt(both); },
                                               [&] { decodeAllWithQtToOurFormat(both); }},
                                              9, 50'000'000);
    const QString what = QStringLiteral("bitmap corpus (%1 files, %2 KiB, each decoded once)")
                             .arg(both.size())
                             .arg(bytes / 1024);
    printComparison(qPrintable(what), times[0], times[1]);
    std::printf("  Qt converting to our pixel formats (RGB32 or ARGB32) as well: %.2f ms, ratio %.2fx\n",
                times[2] / 1e6, times[0] / times[2]);
    if (!oursOnly.isEmpty())
        std::printf("  left out, read only by ours: %s\n", qPrintable(oursOnly.join(u' ')));
    if (!qtOnly.isEmpty())
        std::printf("  left out, read only by Qt: %s\n", qPrintable(qtOnly.join(u' ')));
    if (!neither.isEmpty())
        std::printf("  left out, read by neither: %s\n", qPrintable(neither.join(u' ')));
}

void benchBackgrounds(const Options &options)
{
    QTemporaryDir temp;
    QList<File> files;
    int bitsPerPixel = 0;
    for (int mission = 1; mission <= 24; ++mission) {
        const QString name = QStringLiteral("%1.bmp").arg(mission);
        const QByteArray original = readAll(QDir(options.data).filePath(name));
        QImage image;
        try {
            image = picture::readBitmap(original);
        } catch (const picture::Error &) {
            image.loadFromData(original, "BMP");
        }
        if (image.isNull()) {
            std::printf("mission backgrounds: skipped, %s cannot be read\n", qPrintable(name));
            return;
        }
        const QString path = temp.filePath(name);
        if (!image.scaled(1920, 1080, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(path, "BMP")) {
            std::printf("mission backgrounds: skipped, cannot write %s\n", qPrintable(path));
            return;
        }
        File file{name, readAll(path)};
        if (file.bytes.size() > 30)
            bitsPerPixel = uchar(file.bytes[28]) | uchar(file.bytes[29]) << 8;
        files.append(std::move(file));
    }
    const std::vector<double> times =
        compare({[&] { decodeAllWithOurs(files); }, [&] { decodeAllWithQt(files); }}, 5, 200'000'000);
    const QString what = QStringLiteral("24 mission backgrounds 1920x1080 (%1-bit)").arg(bitsPerPixel);
    printComparison(qPrintable(what), times[0], times[1]);
}

// ---- the largest bitmaps ---------------------------------------------------

// The widest and tallest bitmap the game reads: 8192 x 8192 is the most pixels
// it accepts.
constexpr int largeSide = 8192;

struct LargeBitmap
{
    const char *name;
    int bits;
    bool runs;
};

constexpr std::array largeBitmaps{LargeBitmap{"plain-1.bmp", 1, false}, LargeBitmap{"plain-4.bmp", 4, false},
                                  LargeBitmap{"plain-8.bmp", 8, false}, LargeBitmap{"plain-24.bmp", 24, false},
                                  LargeBitmap{"rle-4.bmp", 4, true}, LargeBitmap{"rle-8.bmp", 8, true}};

// One row of pixels: a pattern that uses every colour of the table, or for
// run-length files runs of 255 pixels, the longest there are, each in the next
// colour, and the row's end.
QByteArray largeRow(const LargeBitmap &bitmap, int y)
{
    QByteArray row;
    if (bitmap.runs) {
        for (int x = 0, run = 0; x < largeSide; x += 255, ++run) {
            const int colour = (run + y) % (1 << bitmap.bits);
            row.append(char(std::min(255, largeSide - x)))
                .append(char(bitmap.bits == 4 ? colour << 4 | (colour + 1) % 16 : colour));
        }
        return row.append('\0').append('\0');
    }
    const qsizetype stride = picture::dib::rowSize(largeSide, bitmap.bits);
    row.resize(stride);
    for (qsizetype i = 0; i < stride; ++i)
        row[i] = char((i * 7 + y * 13) & 0xFF);
    return row;
}

bool writeLargeBitmap(const QString &path, const LargeBitmap &bitmap)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    fixture::Dib dib{.width = largeSide, .height = largeSide, .bitCount = uint16_t(bitmap.bits)};
    if (bitmap.runs)
        dib.compression = bitmap.bits == 8 ? picture::dib::rle8 : picture::dib::rle4;
    if (bitmap.bits <= 8) {
        dib.colourCount = 1u << bitmap.bits;
        for (int i = 0; i < 1 << bitmap.bits; ++i)
            dib.colours.append(qRgb(i * 0x97 % 256, i * 0x5B % 256, i * 0x25 % 256));
    }
    // Every row is as long as the first; runs end with the picture's end.
    const QByteArray endOfRuns("\0\1", 2);
    const qint64 pixelBytes = largeRow(bitmap, 0).size() * qint64(largeSide) + (bitmap.runs ? endOfRuns.size() : 0);
    dib.imageSize = quint32(pixelBytes);
    fixture::BitmapFile head{.dib = dib};
    head.fileSize = quint32(head.bytes().size() + pixelBytes);
    file.write(head.bytes());
    for (int y = 0; y < largeSide; ++y)
        file.write(largeRow(bitmap, y));
    if (bitmap.runs)
        file.write(endOfRuns);
    return file.error() == QFileDevice::NoError;
}

// One load in this fresh process, by the game's reader or by Qt's, printed for
// the parent: wall time in milliseconds, peak resident memory in KiB, and the
// decoded image's bytes (0 when the reader refused the file).
int loadLarge(const char *reader, const char *path)
{
    const int64_t start = bench::wallNs();
    qint64 bytes = 0;
    if (std::strcmp(reader, "ours") == 0) {
        try {
            bytes = picture::loadPicture(QString::fromLocal8Bit(path)).bitmap()->sizeInBytes();
        } catch (const picture::Error &) {
        }
    } else {
        // Qt refuses pictures past its allocation limit (128 MB in Qt 6.4,
        // counted at four bytes a pixel): lifted, so both read the same files.
        QImageReader::setAllocationLimit(0);
        bytes = QImage(QString::fromLocal8Bit(path)).sizeInBytes();
    }
    const double ms = double(bench::wallNs() - start) / 1e6;
    // The peak of this program alone: getrusage would count the parent's
    // memory too, which Linux carries over into a forked and exec'd child.
    long peakKiB = 0;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                peakKiB = line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    std::printf("%.3f %ld %lld\n", ms, peakKiB, static_cast<long long>(bytes));
    return 0;
}

struct LargeLoad
{
    double ms{0};
    double peakKiB{0};
    qint64 bytes{0};
};

std::optional<LargeLoad> loadLargeInChild(const QString &reader, const QString &path)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--load-large"), reader, path});
    if (!child.waitForFinished(120'000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return std::nullopt;
    const QStringList fields = QString::fromLatin1(child.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
    if (fields.size() != 3)
        return std::nullopt;
    return LargeLoad{fields[0].toDouble(), fields[1].toDouble(), fields[2].toLongLong()};
}

struct BestLoads
{
    LargeLoad ours;
    LargeLoad qt;
};

// The best time and the best peak memory of each reader over ROUNDS
// alternating rounds of fresh processes, so both see the same machine; none
// when a reader failed, or refused the file unless REFUSALS count.
std::optional<BestLoads> bestLoads(const QString &path, int rounds, bool refusals)
{
    BestLoads best{{1e18, 1e18, 0}, {1e18, 1e18, 0}};
    for (int round = 0; round < rounds; ++round) {
        for (auto [reader, kept] : {std::pair{QStringLiteral("ours"), &best.ours}, std::pair{QStringLiteral("qt"), &best.qt}}) {
            const std::optional<LargeLoad> load = loadLargeInChild(reader, path);
            if (!load || (!refusals && load->bytes == 0))
                return std::nullopt;
            *kept = {std::min(kept->ms, load->ms), std::min(kept->peakKiB, load->peakKiB), load->bytes};
        }
    }
    return best;
}

void benchLargeBitmaps(const Options &options)
{
    if (options.large.isEmpty())
        return;
    const QDir dir(options.large);
    constexpr int rounds = 3;
    for (const LargeBitmap &bitmap : largeBitmaps) {
        const QString path = dir.filePath(QString::fromLatin1(bitmap.name));
        const QString what = QStringLiteral("largest bitmap %1x%1 %2-bit %3")
                                 .arg(largeSide)
                                 .arg(bitmap.bits)
                                 .arg(bitmap.runs ? QStringLiteral("run-length") : QStringLiteral("plain"));
        if (!writeLargeBitmap(path, bitmap)) {
            std::printf("%s: not measured, cannot write %s\n", qPrintable(what), qPrintable(path));
            continue;
        }
        const std::optional<BestLoads> best = bestLoads(path, rounds, false);
        const qint64 fileSize = QFileInfo(path).size();
        QFile::remove(path);
        if (!best) {
            std::printf("%s: not measured, a reader refused it or failed\n", qPrintable(what));
            continue;
        }
        const auto &[ours, qt] = *best;
        const double time = ours.ms / qt.ms;
        const double memory = ours.peakKiB / qt.peakKiB;
        std::printf("%s (%.1f MiB): ours %.0f ms, peak %.0f MiB (image %.0f MiB); Qt %.0f ms, peak %.0f MiB "
                    "(image %.0f MiB); time %.2fx, memory %.2fx (target <= 1.00x each: %s)\n",
                    qPrintable(what), double(fileSize) / 1048576, ours.ms, ours.peakKiB / 1024,
                    double(ours.bytes) / 1048576, qt.ms, qt.peakKiB / 1024, double(qt.bytes) / 1048576, time,
                    memory, bench::verdict(time <= 1.0 && memory <= 1.0));
        std::fflush(stdout);
    }
}

// ---- tiny run-length bitmaps that announce tall pictures -------------------

struct TinyBitmap
{
    const char *name;
    int bits;
    int width;
    int height;
    QByteArray runs;
};

// A few runs at the bottom, then the end of the picture, or the file's end
// inside a run or a literal block: files as the fuzzers find them.
const std::array tinyBitmaps{
    TinyBitmap{"tiny-rle4-ends.bmp", 4, 3, 16'777'218, QByteArray("\x03\x12\0\0\x03\x34\0\0\0\x02\x01\xff\0\x01", 14)},
    TinyBitmap{"tiny-rle4-cut.bmp", 4, 3, 16'777'218, QByteArray("\x03\x12\0\0\0\x03\x12", 7)},
    TinyBitmap{"tiny-rle8-cut.bmp", 8, 2, 12'189'703, QByteArray("\x02\x05\0\0\x02\x06\0\0\x02", 9)},
};

QByteArray tinyFile(const TinyBitmap &bitmap)
{
    fixture::Dib dib{.width = bitmap.width,
                     .height = bitmap.height,
                     .bitCount = uint16_t(bitmap.bits),
                     .compression = bitmap.bits == 8 ? picture::dib::rle8 : picture::dib::rle4,
                     .imageSize = quint32(bitmap.runs.size()),
                     .colourCount = 1u << bitmap.bits,
                     .pixels = bitmap.runs};
    for (int i = 0; i < 1 << bitmap.bits; ++i) {
        const int colour = i * 0x111111 & 0xFFFFFF;
        dib.colours.append(qRgb(colour >> 16, colour >> 8 & 0xFF, colour & 0xFF));
    }
    return fixture::BitmapFile{.dib = dib}.bytes();
}

// Each file in fresh processes, by our reader and by Qt's: the best time and
// peak memory of either, whether it decodes the file or refuses it.
void benchTinyBitmaps(const Options &options)
{
    if (options.large.isEmpty())
        return;
    constexpr int rounds = 5;
    for (const TinyBitmap &bitmap : tinyBitmaps) {
        const QString path = QDir(options.large).filePath(QString::fromLatin1(bitmap.name));
        const QByteArray bytes = tinyFile(bitmap);
        QFile file(path);
        const QString what = QStringLiteral("tiny run-length bitmap %1 (%2 bytes, %3x%4 %5-bit)")
                                 .arg(QString::fromLatin1(bitmap.name))
                                 .arg(bytes.size())
                                 .arg(bitmap.width)
                                 .arg(bitmap.height)
                                 .arg(bitmap.bits);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
            std::printf("%s: not measured, cannot write %s\n", qPrintable(what), qPrintable(path));
            continue;
        }
        file.close();
        const std::optional<BestLoads> best = bestLoads(path, rounds, true);
        QFile::remove(path);
        if (!best) {
            std::printf("%s: not measured, a reader failed\n", qPrintable(what));
            continue;
        }
        const auto &[ours, qt] = *best;
        const auto outcome = [](const LargeLoad &load) {
            return load.bytes > 0 ? QStringLiteral("decoded") : QStringLiteral("refused");
        };
        // Below a tenth of a millisecond, times are the clock's noise.
        const bool met = ours.ms <= std::max(qt.ms, 0.1) && ours.peakKiB <= qt.peakKiB;
        std::printf("%s: ours %s in %.2f ms, peak %.1f MiB; Qt %s in %.2f ms, peak %.1f MiB; memory %.2fx "
                    "(target: Qt's time or better, or within 0.1 ms, and memory <= 1.00x: %s)\n",
                    qPrintable(what), qPrintable(outcome(ours)), ours.ms, ours.peakKiB / 1024,
                    qPrintable(outcome(qt)), qt.ms, qt.peakKiB / 1024, ours.peakKiB / qt.peakKiB,
                    bench::verdict(met));
        std::fflush(stdout);
    }
}

void benchMetafile(const Options &options)
{
    const QByteArray bytes = readAll(QDir(options.data).filePath(QStringLiteral("Jetplane.wmf")));
    picture::Metafile metafile;
    try {
        metafile = picture::Metafile::read(bytes);
    } catch (const picture::Error &error) {
        std::printf("metafile Jetplane.wmf: not measured, %s\n", error.what());
        return;
    }
    // A target slot's size, in the format a window's backing store paints in.
    QImage target(129, 81, QImage::Format_ARGB32_Premultiplied);
    const QRectF rect(0, 0, 129, 81);
    const auto play = [&](const picture::Metafile &picture) {
        target.fill(Qt::transparent);
        QPainter painter(&target);
        painter.setRenderHint(QPainter::Antialiasing);
        picture.play(painter, rect);
    };
    const double loadNs = median([&] { sink = sink + picture::Metafile::read(bytes).size().width(); }, 7,
                                 50'000'000);
    const double playNs = median([&] { play(metafile); }, 7, 50'000'000);
    const double bothNs = median([&] { play(picture::Metafile::read(bytes)); }, 7, 50'000'000);
    std::printf("metafile Jetplane.wmf (%lld bytes) into 129x81 ARGB: load %.1f us, play %.1f us, "
                "load+play %.1f us (target < 200 us: %s)\n",
                static_cast<long long>(bytes.size()), loadNs / 1e3, playNs / 1e3, bothNs / 1e3,
                bench::verdict(bothNs < 200'000));
}

} // namespace

int main(int argc, char *argv[])
{
    // A large load runs before anything else, so that its peak memory is the
    // reader's and the libraries' alone.
    if (argc == 4 && std::strcmp(argv[1], "--load-large") == 0)
        return loadLarge(argv[2], argv[3]);
    QApplication application(argc, argv);
    Options options;
    const QStringList arguments = QApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const bool valued = i + 1 < arguments.size();
        if (arguments[i] == u"--data" && valued)
            options.data = QDir(arguments[++i]).absolutePath();
        else if (arguments[i] == u"--corpus" && valued)
            options.corpus = arguments[++i];
        else if (arguments[i] == u"--startup-ms" && valued)
            options.startupMs = arguments[++i].toDouble();
        else if (arguments[i] == u"--large" && valued)
            options.large = arguments[++i];
        else if (arguments[i] == u"--first-loads")
            options.firstLoadsOnly = true;
    }
    if (options.data.isEmpty()) {
        std::fprintf(stderr, "usage: bench_pictures --data DIR [--corpus DIR] [--startup-ms MS]\n");
        return 2;
    }
    if (options.firstLoadsOnly)
        return firstLoadsOnly(options);
    benchStartupLoads(options);
    std::fflush(stdout);
    benchCorpus(options);
    std::fflush(stdout);
    benchBackgrounds(options);
    std::fflush(stdout);
    benchLargeBitmaps(options);
    benchTinyBitmaps(options);
    benchMetafile(options);
    return 0;
}
