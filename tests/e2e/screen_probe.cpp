// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// screen_probe: the end-to-end tests' eyes on the screen the game runs on: an
// X screen, or under Wayland the compositor's output, which grim takes (a
// Wayland client cannot read the screen itself). A compositor that grim
// cannot read names its own way in E2E_SCREEN_COMMAND: a shell command that
// prints the whole screen, in logical pixels, as a PNG or PPM image.
//
//   screen_probe grab FILE X Y W H
//       Saves that region of the screen as a PNG file.
//   screen_probe same FILE X Y W H
//       Succeeds when the region still shows what FILE holds, no pixel off
//       by more than a faint shade.
//   screen_probe number X Y W H [MAX]
//       Reads the number (0 to MAX, 999 by default) that a status panel label
//       shows in the region: black on the panel, in the labels' font, named by
//       LABEL_FONT_FAMILY, LABEL_FONT_PIXELS and LABEL_FONT_KERNING (the
//       build's layout numbers).
//       Prints it; fails when no number fits.
//   screen_probe text X Y W H TEXT
//       Succeeds when TEXT, drawn in the default dialog font, stands in the
//       region as a whole (nothing else written right beside it).
//   screen_probe target FILE X Y W H [--now] [--timeout MS]
//       Compares the region with FILE, grabbed while the battlefield was
//       empty: waits until what it shows changes and then shows one target,
//       and prints that target's box "X Y W H" in screen pixels. A target
//       found so has just appeared. With --now, prints the target shown now.
//
// Exit codes: 0 found or equal, 1 not found or different, 2 bad usage.

#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

constexpr int exitFound = 0;
constexpr int exitNotFound = 1;
constexpr int exitUsage = 2;

// A pixel counts as different when one of its channels differs by more than this.
constexpr int inkThreshold = 48;

struct Box
{
    int x = 0, y = 0, w = 0, h = 0;
};

void print(const QString &text)
{
    std::fputs(qPrintable(text + u'\n'), stdout);
    std::fflush(stdout);
}

void complain(const QString &text)
{
    std::fputs(qPrintable(QStringLiteral("screen_probe: ") + text + u'\n'), stderr);
}

std::optional<int> toInt(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<Box> toBox(const QStringList &args, int first)
{
    if (args.size() < first + 4)
        return std::nullopt;
    const auto x = toInt(args[first]), y = toInt(args[first + 1]);
    const auto w = toInt(args[first + 2]), h = toInt(args[first + 3]);
    if (!x || !y || !w || !h || *w <= 0 || *h <= 0)
        return std::nullopt;
    return Box{*x, *y, *w, *h};
}

// Fails the probe: the screen could not be taken.
[[noreturn]] void cannotTakeScreen(const QString &how, const QByteArray &errors)
{
    complain(QStringLiteral("%1 could not take the screen: %2").arg(how, QString::fromLocal8Bit(errors)));
    std::exit(exitUsage);
}

QImage grab(const Box &box)
{
    const QString screenCommand = qEnvironmentVariable("E2E_SCREEN_COMMAND");
    if (!screenCommand.isEmpty()) {
        QProcess command;
        command.start(QStringLiteral("sh"), {QStringLiteral("-c"), screenCommand});
        command.waitForFinished();
        const QImage screen = QImage::fromData(command.readAllStandardOutput());
        if (!QRect(QPoint(), screen.size()).contains(QRect(box.x, box.y, box.w, box.h)))
            cannotTakeScreen(screenCommand, command.readAllStandardError());
        return screen.copy(box.x, box.y, box.w, box.h).convertToFormat(QImage::Format_RGB32);
    }
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        QProcess grim;
        // In logical pixels (scale 1), as the boxes are given.
        grim.start(QStringLiteral("grim"), {QStringLiteral("-s"), QStringLiteral("1"), QStringLiteral("-t"),
                                            QStringLiteral("ppm"), QStringLiteral("-g"),
                                            QStringLiteral("%1,%2 %3x%4").arg(box.x).arg(box.y).arg(box.w).arg(box.h),
                                            QStringLiteral("-")});
        grim.waitForFinished();
        const QImage image = QImage::fromData(grim.readAllStandardOutput(), "PPM");
        if (image.size() != QSize(box.w, box.h))
            cannotTakeScreen(QStringLiteral("grim"), grim.readAllStandardError());
        return image.convertToFormat(QImage::Format_RGB32);
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen->grabWindow(0, box.x, box.y, box.w, box.h).toImage().convertToFormat(QImage::Format_RGB32);
}

int difference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

QRgb dominantColour(const QImage &image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb best = 0;
    int bestCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > bestCount) {
            best = it.key();
            bestCount = it.value();
        }
    }
    return best;
}

// How many pixels of `seen` differ from `drawn` shifted by (dx, dy); stops counting past `limit`.
int mismatches(const QImage &seen, const QImage &drawn, int dx, int dy, int limit)
{
    int count = 0;
    for (int y = 0; y < seen.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(seen.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(drawn.constScanLine(y + dy)) + dx;
        for (int x = 0; x < seen.width(); ++x) {
            if (difference(a[x], b[x]) > inkThreshold && ++count > limit)
                return count;
        }
    }
    return count;
}

QFont labelFont()
{
    QFont font(qEnvironmentVariable("LABEL_FONT_FAMILY"));
    font.setPixelSize(qEnvironmentVariableIntValue("LABEL_FONT_PIXELS"));
    font.setKerning(qEnvironmentVariableIntValue("LABEL_FONT_KERNING") != 0);
    return font;
}

// Draws `text` black on `background`, its top-left at `origin` of an image of `size`.
QImage drawText(const QString &text, const QFont &font, QRgb background, QSize size, QPoint origin)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(origin + QPoint(0, QFontMetrics(font).ascent()), text);
    return image;
}

int commandGrab(const QStringList &args)
{
    const auto box = toBox(args, 3);
    if (!box)
        return exitUsage;
    if (!grab(*box).save(args[2], "PNG")) {
        complain(QStringLiteral("cannot write %1").arg(args[2]));
        return exitUsage;
    }
    return exitFound;
}

int commandSame(const QStringList &args)
{
    const auto box = toBox(args, 3);
    if (!box)
        return exitUsage;
    const QImage reference = QImage(args[2]).convertToFormat(QImage::Format_RGB32);
    if (reference.size() != QSize(box->w, box->h)) {
        complain(QStringLiteral("%1 is not a %2 x %3 picture").arg(args[2]).arg(box->w).arg(box->h));
        return exitUsage;
    }
    const int count = mismatches(grab(*box), reference, 0, 0, box->w * box->h);
    if (count == 0)
        return exitFound;
    print(QStringLiteral("%1 pixels differ").arg(count));
    return exitNotFound;
}

// The label's text is searched a few pixels around where a label at the
// region's top-left corner plus (2, 2) would draw it; every pixel of the
// region must then agree with the candidate, so "1" never passes for "10".
int commandNumber(const QStringList &args)
{
    const auto box = toBox(args, 2);
    const auto max = args.size() > 6 ? toInt(args[6]) : std::optional<int>(999);
    if (!box || !max || *max < 0)
        return exitUsage;
    constexpr int margin = 3;
    constexpr QPoint nominal{2, 2};
    const QImage seen = grab(*box);
    const QRgb background = dominantColour(seen);
    const QFont font = labelFont();
    const QSize canvas(box->w + 2 * margin, box->h + 2 * margin);

    int best = -1, bestCount = seen.width() * seen.height(), runnerUpCount = bestCount;
    for (int n = 0; n <= *max; ++n) {
        const QImage drawn = drawText(QString::number(n), font, background, canvas, nominal + QPoint(margin, margin));
        int count = seen.width() * seen.height();
        for (int dy = 0; dy <= 2 * margin; ++dy)
            for (int dx = 0; dx <= 2 * margin; ++dx)
                count = std::min(count, mismatches(seen, drawn, dx, dy, std::min(count, runnerUpCount)));
        if (count < bestCount) {
            runnerUpCount = bestCount;
            bestCount = count;
            best = n;
        } else if (count < runnerUpCount) {
            runnerUpCount = count;
        }
    }
    // A true reading matches to the pixel; the next best number is far off.
    if (best < 0 || bestCount > 1 || runnerUpCount <= bestCount + 4) {
        print(QStringLiteral("unreadable (best %1 with %2 pixels off, next %3)").arg(best).arg(bestCount).arg(runnerUpCount));
        return exitNotFound;
    }
    print(QString::number(best));
    return exitFound;
}

int commandText(const QStringList &args)
{
    const auto box = toBox(args, 2);
    if (!box || args.size() < 7)
        return exitUsage;
    const QString text = args[6];
    const QImage seen = grab(*box);
    const QRgb background = dominantColour(seen);
    const QFont font = QGuiApplication::font();
    const QFontMetrics metrics(font);
    // Blank columns on both sides: the text must stand alone, not be part of a longer one.
    constexpr int side = 6;
    const QSize size(metrics.horizontalAdvance(text) + 2 * side, metrics.height());
    const QImage drawn = drawText(text, font, background, size, QPoint(side, 0));
    if (size.width() > seen.width() || size.height() > seen.height()) {
        complain(QStringLiteral("the region is smaller than the text"));
        return exitNotFound;
    }
    int bestCount = size.width() * size.height();
    QPoint bestAt;
    for (int y = 0; y + size.height() <= seen.height(); ++y) {
        for (int x = 0; x + size.width() <= seen.width(); ++x) {
            const QImage window = seen.copy(x, y, size.width(), size.height());
            const int count = mismatches(window, drawn, 0, 0, bestCount);
            if (count < bestCount) {
                bestCount = count;
                bestAt = {x, y};
            }
        }
    }
    // The same font on the same X server draws the same pixels: nothing may be off.
    if (bestCount > 0) {
        print(QStringLiteral("not found (closest at %1,%2 with %3 pixels off)")
                  .arg(box->x + bestAt.x()).arg(box->y + bestAt.y()).arg(bestCount));
        return exitNotFound;
    }
    print(QStringLiteral("%1 %2").arg(box->x + bestAt.x() + side).arg(box->y + bestAt.y()));
    return exitFound;
}

// The changed pixels of `now` against `reference`: their bounding box and count.
std::pair<QRect, int> changes(const QImage &reference, const QImage &now)
{
    int left = now.width(), top = now.height(), right = -1, bottom = -1, count = 0;
    for (int y = 0; y < now.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(reference.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(now.constScanLine(y));
        for (int x = 0; x < now.width(); ++x) {
            if (difference(a[x], b[x]) > inkThreshold) {
                ++count;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (count == 0)
        return {QRect(), 0};
    return {QRect(QPoint(left, top), QPoint(right, bottom)), count};
}

// One target drawn in its 129 x 81 slot; anything larger is a repaint caught half-way
// or two targets at once, anything smaller not a target.
bool looksLikeOneTarget(const QRect &changed, int count)
{
    return changed.width() >= 60 && changed.width() <= 129 && changed.height() >= 30 && changed.height() <= 81
        && count >= 800;
}

int commandTarget(const QStringList &args)
{
    const auto box = toBox(args, 3);
    if (!box)
        return exitUsage;
    bool now = false;
    int timeout = 5000;
    for (int i = 7; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--now")) {
            now = true;
        } else if (args[i] == QLatin1String("--timeout") && i + 1 < args.size()) {
            const auto value = toInt(args[++i]);
            if (!value)
                return exitUsage;
            timeout = *value;
        } else {
            return exitUsage;
        }
    }
    const QImage reference = QImage(args[2]).convertToFormat(QImage::Format_RGB32);
    if (reference.size() != QSize(box->w, box->h)) {
        complain(QStringLiteral("%1 is not a %2 x %3 picture").arg(args[2]).arg(box->w).arg(box->h));
        return exitUsage;
    }

    QElapsedTimer clock;
    clock.start();
    std::optional<QRect> first;
    bool changed = now;
    QRect seenBefore;
    QString last;
    do {
        const auto [area, count] = changes(reference, grab(*box));
        const QRect onScreen = area.translated(box->x, box->y);
        last = count == 0 ? QStringLiteral("an empty battlefield")
                          : QStringLiteral("%1 changed pixels in %2 %3 %4 %5")
                                .arg(count).arg(onScreen.x()).arg(onScreen.y()).arg(onScreen.width()).arg(onScreen.height());
        if (!first)
            first = onScreen;
        else if (onScreen != *first)
            changed = true;
        if (changed && looksLikeOneTarget(area, count)) {
            // Seen the same in two grabs in a row: the repaint is complete.
            if (onScreen == seenBefore) {
                print(QStringLiteral("%1 %2 %3 %4").arg(onScreen.x()).arg(onScreen.y()).arg(onScreen.width()).arg(onScreen.height()));
                return exitFound;
            }
            seenBefore = onScreen;
            QThread::msleep(5);
            continue;
        }
        seenBefore = QRect();
        QThread::msleep(20);
    } while (clock.elapsed() < timeout);
    print(QStringLiteral("%1 within %2 ms; last seen: %3")
              .arg(now ? QStringLiteral("no target") : QStringLiteral("no new target"))
              .arg(timeout)
              .arg(last));
    return exitNotFound;
}

} // namespace

int main(int argc, char *argv[])
{
    // With the screen taken by a command, the probe needs no display of its own.
    if (qEnvironmentVariableIsSet("E2E_SCREEN_COMMAND"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    const QString command = args.value(1);
    int result = exitUsage;
    if (command == QLatin1String("grab"))
        result = commandGrab(args);
    else if (command == QLatin1String("same"))
        result = commandSame(args);
    else if (command == QLatin1String("number"))
        result = commandNumber(args);
    else if (command == QLatin1String("text"))
        result = commandText(args);
    else if (command == QLatin1String("target"))
        result = commandTarget(args);
    if (result == exitUsage)
        complain(QStringLiteral("usage: see the comment at the top of screen_probe.cpp"));
    return result;
}
