// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// Metafile reader and player on arbitrary bytes: errors are fine, crashes,
// hangs and runaway memory are not.
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "picture/error.h"
#include "picture/metafile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Text needs fonts, and fonts need a GUI application; no window is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication *app = new QGuiApplication(*argc, *argv);
    // The fuzzer ends with exit(), never returning from main. The application
    // must go before Qt's font caches do, which exit() destroys in the reverse
    // order of their making: so a first font is made here, and the exit
    // handler that ends the application is set only then, to run before them.
    // (Ended later, among the static objects, or never, Qt 6.11 crashes or
    // loses the memory of its font faces, which the leak check reports.)
    QFontMetricsF(QFont()).ascent();
    std::atexit([] { delete app; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        const auto metafile = picture::Metafile::read(QByteArrayView(data, qsizetype(size)));
        QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        metafile.play(painter, QRectF(0, 0, 64, 48));
    } catch (const picture::Error &) {
    }
    return 0;
}
