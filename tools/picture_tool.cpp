// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// picture-tool: loads a picture file exactly as the game does and prints
// "ok KIND WIDTHxHEIGHT", or the text the game's error box would show; it can
// also write what the game would draw as a PNG.

#include "picture/error.h"
#include "picture/picture.h"
#include "platform/failure.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <cstdio>
#include <optional>

namespace {

// Runs one load per call and reports each outcome through its own exit code, so scripts can tell a
// bad picture from a bad command line or a failed write. main settles the whole command line
// before it touches the picture file, then prints the result and, if asked, passes the picture
// through render() to a PNG. The load result goes to stdout even when it is an error text, while
// usage and write errors go to stderr.
constexpr int ok = 0;
constexpr int loadFailed = 1;
constexpr int usageError = 2;
constexpr int writeFailed = 3;

// Accepts two whole numbers around one lower-case x: 129x81 gives 129 by 81, while 129, 129x and
// 1x2x3 give nothing. isEmpty() also turns down zero and negative sides.
std::optional<QSize> parseSize(const QString &text)
{
    const QStringList parts = text.split(u'x');
    if (parts.size() != 2)
        return std::nullopt;
    bool widthOk = false;
    bool heightOk = false;
    const QSize size(parts[0].toInt(&widthOk), parts[1].toInt(&heightOk));
    if (!widthOk || !heightOk || size.isEmpty())
        return std::nullopt;
    return size;
}

QString kindName(picture::Kind kind)
{
    switch (kind) {
    case picture::Kind::Bitmap:
        return QStringLiteral("bitmap");
    case picture::Kind::Icon:
        return QStringLiteral("icon");
    case picture::Kind::Metafile:
        return QStringLiteral("metafile");
    // None leaves the switch for the shared return below. With no default label, compilers can
    // warn when a new kind is not handled.
    case picture::Kind::None:
        break;
    }
    return QStringLiteral("nothing");
}

// What a picture control of that size shows: the picture stretched to fill
// it, transparent where a metafile draws nothing.
QImage render(const picture::Picture &picture, QSize target)
{
    QImage out(target, QImage::Format_ARGB32_Premultiplied);
    // QImage leaves new pixels uninitialised, so without this the untouched areas would hold
    // garbage.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    picture.draw(painter, QRectF(QPointF(0, 0), target));
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    // The tool opens no window; without this it would need a display to start.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The constructor picks the platform plugin, so the variable has to be set before it. A value
    // already in the environment is kept.
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("picture-tool"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Loads a picture file (.bmp, .ico, .wmf, .emf) exactly as Brantek 2000 does."));
    parser.addHelpOption();
    const QCommandLineOption pngOption(QStringLiteral("png"),
        QStringLiteral("Write the picture to <out.png> (an icon: its first image)."), QStringLiteral("out.png"));
    const QCommandLineOption sizeOption(QStringLiteral("size"),
        QStringLiteral("Stretch the written picture to <WxH> pixels, as a picture control does."),
        QStringLiteral("WxH"));
    parser.addOption(pngOption);
    parser.addOption(sizeOption);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The picture file to load."));

    QTextStream out(stdout);
    QTextStream err(stderr);
    // parse() only reports errors, whereas process() would exit by itself with status 1, which
    // here means a failed load.
    if (!parser.parse(QGuiApplication::arguments())) {
        err << parser.errorText() << '\n';
        return usageError;
    }
    // parse() does not act on --help either. This comes before the file count check, so help works
    // without a file; showHelp() ends the program.
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(ok);
    const QStringList files = parser.positionalArguments();
    // A size without --png would have no effect, so it is refused as a usage error.
    if (files.size() != 1 || (parser.isSet(sizeOption) && !parser.isSet(pngOption))) {
        err << parser.helpText();
        return usageError;
    }
    std::optional<QSize> size;
    if (parser.isSet(sizeOption)) {
        size = parseSize(parser.value(sizeOption));
        if (!size) {
            err << "picture-tool: --size wants WIDTHxHEIGHT in pixels, such as 129x81\n";
            return usageError;
        }
    }

    const QString &file = files.first();
    picture::Picture picture;
    try {
        picture = picture::loadPicture(file);
    } catch (const picture::Error &error) {
        out << platform::errorBoxText(QString::fromUtf8(error.what())) << '\n';
        return loadFailed;
    }
    const QSize own = picture.size();
    out << "ok " << kindName(picture.kind()) << ' ' << own.width() << 'x' << own.height() << '\n';

    if (parser.isSet(pngOption)) {
        const QString target = parser.value(pngOption);
        // Without --size the PNG gets the picture's own size. The format is given outright, so the
        // target's extension does not matter. A failure here comes after the ok line has been
        // written, so only the exit code and stderr show it.
        if (!render(picture, size.value_or(picture.size())).save(target, "PNG")) {
            err << "picture-tool: cannot write " << target << '\n';
            return writeFailed;
        }
    }
    return ok;
}
