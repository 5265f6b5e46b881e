// Metafile reader and player on arbitrary bytes: errors are fine, crashes,
// hangs and runaway memory are not.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "picture/error.h"
#include "picture/metafile.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Text needs fonts, and fonts need a GUI application; no window is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static const auto app = std::make_unique<QGuiApplication>(*argc, *argv);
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
