// picture-tool: loads a picture file exactly as the game does, says what it
// found or the message the game's error box would show (before the box adds its
// full stop), and can write the picture as a PNG for a look at it.

#include "picture/picture.h"
#include "picture/error.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <cstdio>
#include <optional>

namespace {

constexpr int ok = 0;
constexpr int loadFailed = 1;
constexpr int usageError = 2;
constexpr int writeFailed = 3;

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

QString describe(const picture::Picture &picture)
{
    const auto sizeText = [](QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); };
    switch (picture.kind()) {
    case picture::Kind::None:
        break;
    case picture::Kind::Bitmap:
        return QStringLiteral("bitmap %1%2").arg(sizeText(picture.size()),
            picture.bitmap()->hasAlphaChannel() ? QStringLiteral(" with alpha") : QString());
    case picture::Kind::Icon: {
        QStringList sizes;
        for (const QImage &image : *picture.iconImages())
            sizes.append(sizeText(image.size()));
        return QStringLiteral("icon, %1 image(s): %2").arg(sizes.size()).arg(sizes.join(u", "));
    }
    case picture::Kind::Metafile:
        return QStringLiteral("%1 metafile %2")
            .arg(picture.metafile()->isEnhanced() ? QStringLiteral("enhanced") : QStringLiteral("placeable"),
                 sizeText(picture.size()));
    }
    return QStringLiteral("nothing");
}

// The picture as a picture control shows it: stretched to fill target, width
// and height independently; a metafile draws over transparency.
QImage render(const picture::Picture &picture, QSize target)
{
    QImage out(target, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect rect(QPoint(0, 0), target);
    switch (picture.kind()) {
    case picture::Kind::None:
        break;
    case picture::Kind::Bitmap:
        painter.drawImage(rect, *picture.bitmap());
        break;
    case picture::Kind::Icon:
        painter.drawImage(rect, picture.iconImages()->first());
        break;
    case picture::Kind::Metafile:
        picture.metafile()->play(painter, rect);
        break;
    }
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    // The tool opens no window; without this it would need a display to start.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
    if (!parser.parse(QGuiApplication::arguments())) {
        err << parser.errorText() << '\n';
        return usageError;
    }
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(ok);
    const QStringList files = parser.positionalArguments();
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
        err << file << ": " << QString::fromUtf8(error.what()) << '\n';
        return loadFailed;
    }
    out << file << ": " << describe(picture) << '\n';

    if (parser.isSet(pngOption)) {
        const QString target = parser.value(pngOption);
        if (!render(picture, size.value_or(picture.size())).save(target, "PNG")) {
            err << "picture-tool: cannot write " << target << '\n';
            return writeFailed;
        }
    }
    return ok;
}
