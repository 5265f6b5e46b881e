// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws every picture the game reads into the data folder, and the desktop
// icons for installation. All of it is our own art, drawn by code, and the
// files come out byte for byte the same on every run.

#include "assets/emblem.h"
#include "assets/flags.h"
#include "assets/ico_writer.h"
#include "assets/jet.h"
#include "assets/landscapes.h"

#include "content/missions.h"
#include "content/pictures.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace {

// Any size fills its control; this one is wide enough to stay sharp on a
// maximised window.
constexpr QSize backgroundSize{960, 540};
// Twice the width a flag is shown at (81 x 72), in a flag's usual 3:2.
constexpr QSize flagSize{162, 108};

void writeFile(const QString &path, const QByteArray &contents)
{
    // Written aside and renamed, so an interrupted build never leaves half a picture.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
}

QByteArray encode(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        throw std::runtime_error(std::string("cannot encode a picture as ") + format);
    return bytes;
}

// The game reads 24-bit Windows bitmaps; Qt writes an opaque RGB32 image as one.
QByteArray bitmapFile(const QImage &image)
{
    QByteArray bytes = encode(image.convertToFormat(QImage::Format_RGB32), "BMP");
    if (!bytes.startsWith("BM"))
        throw std::runtime_error("the bitmap writer did not write a Windows bitmap");
    return bytes;
}

// Every picture the game reads, under the name it reads it by, and nothing else.
void writeDataFolder(const QDir &data)
{
    std::vector<std::string_view> written;
    const auto write = [&](const char *name, const QByteArray &contents) {
        writeFile(data.filePath(QString::fromLatin1(name)), contents);
        written.push_back(name);
    };
    const auto background = [](const assets::scenery::Scene &scene) {
        return bitmapFile(assets::scenery::paint(scene, backgroundSize));
    };

    write(content::iconFile, assets::icoFile({assets::emblem(16), assets::emblem(32), assets::emblem(48)}));
    const auto &scenes = assets::missionScenes();
    static_assert(std::tuple_size_v<std::remove_cvref_t<decltype(scenes)>> == content::missionCount);
    for (std::size_t i = 0; i < scenes.size(); ++i)
        write(content::missions[i].backgroundFile, background(scenes[i]));
    write(content::victory.endPicture, background(assets::victoryScene()));
    write(content::defeat.endPicture, background(assets::defeatScene()));
    write(content::targetFile, assets::jetMetafile());
    write(content::belarusFlagFile, bitmapFile(assets::flagImage(assets::Flag::Belarus, flagSize)));
    write(content::yugoslaviaFlagFile, bitmapFile(assets::flagImage(assets::Flag::Yugoslavia, flagSize)));
    write(content::russiaFlagFile, bitmapFile(assets::flagImage(assets::Flag::Russia, flagSize)));

    const std::vector<const char *> files = content::pictureFiles();
    std::vector<std::string_view> expected(files.begin(), files.end());
    std::ranges::sort(written);
    std::ranges::sort(expected);
    if (written != expected)
        throw std::runtime_error("the pictures drawn are not the game's picture files");
}

// The sizes of the desktop icon tree, in pixels a side.
constexpr std::array iconSizes{16, 32, 48, 64, 128, 256};

QString iconFolder(int size)
{
    return QStringLiteral("hicolor/%1x%1/apps").arg(size);
}

QString iconFile(int size)
{
    return iconFolder(size) + QStringLiteral("/brantek2000.png");
}

void writeIconTree(const QDir &icons)
{
    for (const int size : iconSizes) {
        if (!icons.mkpath(iconFolder(size)))
            throw std::runtime_error("cannot create " + icons.filePath(iconFolder(size)).toStdString());
        writeFile(icons.filePath(iconFile(size)), encode(assets::emblem(size), "PNG"));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the pictures of Brantek 2000."));
    parser.addHelpOption();
    const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("Folder for the game's picture files."),
                                        QStringLiteral("dir"));
    const QCommandLineOption iconsOption(QStringLiteral("icons"), QStringLiteral("Folder for the desktop icon tree."),
                                         QStringLiteral("dir"));
    const QCommandLineOption listOption(QStringLiteral("list"),
                                       QStringLiteral("Only list the game's picture files, one a line."));
    const QCommandLineOption listIconsOption(
        QStringLiteral("list-icons"), QStringLiteral("Only list the files of the desktop icon tree, one a line."));
    parser.addOption(dataOption);
    parser.addOption(iconsOption);
    parser.addOption(listOption);
    parser.addOption(listIconsOption);
    parser.process(app);
    if (parser.isSet(listOption)) {
        for (const char *name : content::pictureFiles())
            std::printf("%s\n", name);
        return 0;
    }
    if (parser.isSet(listIconsOption)) {
        for (const int size : iconSizes)
            std::printf("%s\n", qPrintable(iconFile(size)));
        return 0;
    }
    if (!parser.isSet(dataOption) || !parser.isSet(iconsOption)) {
        std::fputs("make_assets: both --data and --icons are needed\n", stderr);
        return 2;
    }

    try {
        const QDir data(parser.value(dataOption));
        const QDir icons(parser.value(iconsOption));
        if (!data.mkpath(QStringLiteral(".")) || !icons.mkpath(QStringLiteral(".")))
            throw std::runtime_error("cannot create the output folders");
        writeDataFolder(data);
        writeIconTree(icons);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "make_assets: %s\n", error.what());
        return 1;
    }
    return 0;
}
