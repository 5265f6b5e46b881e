// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// The toolkit's controls draw as the game was designed: stretched pictures, see-through metafiles, the gauge's percentage.
#include "picture/picture.h"
#include "platform/gauge.h"
#include "platform/image.h"
#include "platform/memo.h"

#include <QTest>

// A slot's size of plain green, for what a see-through picture lets show.
struct GreenField : QWidget
{
    GreenField()
    {
        resize(129, 81);
        setAutoFillBackground(true);
        QPalette green = palette();
        green.setColor(QPalette::Window, QColor(0, 255, 0));
        setPalette(green);
    }
};

class TestControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bitmapFillsTheWholeControl()
    {
        QWidget parent;
        parent.resize(200, 100);
        platform::Image image(&parent, QStringLiteral("Image1"), QRect(0, 0, 200, 100));
        QImage twoPixels(2, 1, QImage::Format_RGB32);
        twoPixels.setPixel(0, 0, qRgb(255, 0, 0));
        twoPixels.setPixel(1, 0, qRgb(0, 0, 255));
        image.setPicture(picture::Picture(twoPixels));
        const QImage shot = image.grab().toImage();
        // Width and height stretch independently; the picture's own size does not matter.
        QCOMPARE(shot.pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(shot.pixel(99, 99), qRgb(255, 0, 0));
        QCOMPARE(shot.pixel(100, 0), qRgb(0, 0, 255));
        QCOMPARE(shot.pixel(199, 99), qRgb(0, 0, 255));
    }

    // A spawner tick repaints the background only where slots changed: each
    // part must show exactly the pixels of the whole, or the places a target
    // left would show seams. Odd sizes make every stretch uneven.
    void bitmapPaintedInPartsAsWhole()
    {
        QImage source(37, 23, QImage::Format_RGB32);
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                source.setPixel(x, y, qRgb(x * 7, y * 11, 255 - x - y));
        platform::Image image(nullptr, QStringLiteral("Image1"), QRect(0, 0, 1277, 701));
        image.setPicture(picture::Picture(source));
        const QImage whole = image.grab().toImage();
        QRegion region(100, 50, 129, 81);
        region += QRect(433, 222, 131, 79);
        region += QRect(1148, 620, 129, 81);
        QImage parts(whole.size(), QImage::Format_RGB32);
        parts.fill(Qt::black);
        // What render paints of the region starts at the offset given.
        image.render(&parts, region.boundingRect().topLeft(), region);
        int differing = 0;
        for (const QRect &rect : region)
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x)
                    differing += parts.pixel(x, y) != whole.pixel(x, y);
        QCOMPARE(differing, 0);
        QCOMPARE(parts.pixel(99, 49), qRgb(0, 0, 0)); // nothing painted outside the parts
    }

    void metafileLetsTheBackgroundShowThrough()
    {
        GreenField parent;
        platform::Image slot(&parent, QStringLiteral("Image2"), QRect(0, 0, 129, 81));
        slot.loadFromFile(QStringLiteral(BRANTEK_DATA_DIR "/Jetplane.wmf"));
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        const QImage shot = parent.grab().toImage();
        QCOMPARE(shot.pixel(0, 0), qRgb(0, 255, 0));
        QCOMPARE(shot.pixel(128, 80), qRgb(0, 255, 0));
        QVERIFY(shot.pixel(64, 40) != qRgb(0, 255, 0)); // the jet's body
        // Hidden, the slot draws nothing at all.
        slot.hide();
        QCOMPARE(parent.grab().toImage().pixel(64, 40), qRgb(0, 255, 0));
    }

    // Each mission replaces the background; whatever the control showed before
    // is gone at its next paint, the see-through parts of a metafile included.
    void replacedPictureShowsAtOnce_data()
    {
        const auto plain = [](QRgb colour) {
            QImage image(2, 2, QImage::Format_RGB32);
            image.fill(colour);
            return picture::Picture(image);
        };
        const picture::Picture jet = picture::loadPicture(QStringLiteral(BRANTEK_DATA_DIR "/Jetplane.wmf"));
        QTest::addColumn<picture::Picture>("before");
        QTest::addColumn<picture::Picture>("after");
        QTest::addColumn<QRgb>("corner");
        QTest::newRow("bitmap after bitmap") << plain(qRgb(255, 0, 0)) << plain(qRgb(0, 0, 255)) << qRgb(0, 0, 255);
        QTest::newRow("metafile after bitmap") << plain(qRgb(255, 0, 0)) << jet << qRgb(0, 255, 0);
        QTest::newRow("bitmap after metafile") << jet << plain(qRgb(0, 0, 255)) << qRgb(0, 0, 255);
    }
    void replacedPictureShowsAtOnce()
    {
        QFETCH(picture::Picture, before);
        QFETCH(picture::Picture, after);
        QFETCH(QRgb, corner);
        GreenField parent;
        platform::Image image(&parent, QStringLiteral("Image1"), QRect(0, 0, 129, 81));
        image.setPicture(before);
        parent.grab();
        image.setPicture(after);
        QCOMPARE(parent.grab().toImage().pixel(0, 0), corner);
    }

    void failedLoadKeepsThePicture()
    {
        platform::Image image(nullptr, QStringLiteral("Image1"), QRect(0, 0, 10, 10));
        image.setPicture(picture::Picture(QImage(3, 3, QImage::Format_RGB32)));
        const qint64 before = image.picture().bitmap()->cacheKey();
        QVERIFY_THROWS_EXCEPTION(std::exception, image.loadFromFile(QStringLiteral("no such file.bmp")));
        QCOMPARE(image.picture().bitmap()->cacheKey(), before);
    }

    void gaugePercentage_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("progress");
        QTest::addColumn<int>("percent");
        QTest::newRow("start") << 0 << 100 << 0 << 0;
        QTest::newRow("one battle") << 0 << 1440 << 60 << 4;
        QTest::newRow("one tick short of 1%") << 0 << 1440 << 14 << 0;
        QTest::newRow("twelve battles") << 0 << 1440 << 720 << 50;
        QTest::newRow("campaign") << 0 << 1440 << 1440 << 100;
        QTest::newRow("beyond is clamped") << 0 << 1440 << 1500 << 100;
        QTest::newRow("empty range") << 5 << 5 << 5 << 0;
    }
    void gaugePercentage()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, progress);
        QFETCH(int, percent);
        platform::Gauge gauge(nullptr, QStringLiteral("Gauge1"), QColor(0, 0, 0x80));
        gauge.setMaxValue(maximum);
        gauge.setMinValue(minimum);
        gauge.setProgress(progress);
        QCOMPARE(gauge.percentDone(), percent);
        QCOMPARE(gauge.percentText(), QStringLiteral("%1%").arg(percent));
    }

    void gaugeRangeRules()
    {
        platform::Gauge gauge(nullptr, QStringLiteral("Gauge1"), QColor(0, 0, 0x80));
        gauge.setMaxValue(1440);
        gauge.setProgress(1000);
        gauge.setMaxValue(500); // a lower maximum lowers the progress to it
        QCOMPARE(gauge.progress(), 500);
        gauge.addProgress(1);
        QCOMPARE(gauge.progress(), 500);
        gauge.setProgress(-3);
        QCOMPARE(gauge.progress(), 0);
    }

    void gaugeDrawsFillAndInvertedText()
    {
        platform::Gauge gauge(nullptr, QStringLiteral("Gauge1"), QColor(0, 0, 0x80));
        gauge.resize(200, 20);
        gauge.setProgress(50);
        const QImage shot = gauge.grab().toImage();
        QCOMPARE(shot.pixel(0, 0), qRgb(0, 0, 0));          // frame
        QCOMPARE(shot.pixel(5, 10), qRgb(0, 0, 0x80));      // fill
        QCOMPARE(shot.pixel(195, 10), qRgb(255, 255, 255)); // background
        // The "50%" text sits across the fill's edge: dark over white, light over navy.
        bool darkOnWhite = false;
        bool lightOnNavy = false;
        for (int y = 2; y < 18; ++y) {
            for (int x = 80; x < 120; ++x) {
                const QRgb pixel = shot.pixel(x, y);
                darkOnWhite |= x > 100 && qRed(pixel) < 100 && qBlue(pixel) < 100;
                lightOnNavy |= x < 99 && qRed(pixel) > 150 && qGreen(pixel) > 150;
            }
        }
        QVERIFY(darkOnWhite);
        QVERIFY(lightOnNavy);
    }

    void memoKeepsItsTextClearOfItsBorder()
    {
        // A one-pixel border, then a pixel above and below the text and two on
        // its left and right. A "j" starting a line reaches left of its origin,
        // and the long line wraps at the right edge.
        constexpr int border = 1;
        constexpr QMargins margins{2, 1, 2, 1};
        platform::Memo memo(nullptr, QStringLiteral("Memo1"), QRect(0, 0, 120, 44),
                            QStringLiteral("Wolf\njedan wide line of text wrapping at its right"));
        memo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&memo));
        const int documentMargin = int(memo.document()->documentMargin());
        const QRect text = memo.viewport()->geometry().marginsRemoved(
            QMargins(documentMargin, documentMargin, documentMargin, documentMargin));
        QCOMPARE(text, memo.rect().marginsRemoved(margins + QMargins(border, border, border, border)));

        // Nothing of the text lies in the margin, and the whole box is one
        // shade: the one it is drawn in, and any other it is given later.
        QPalette palette = memo.palette();
        for (const QColor shade : {palette.color(QPalette::Window), QColor(Qt::yellow)}) {
            palette.setColor(QPalette::Window, shade);
            memo.setPalette(palette);
            const QImage shot = memo.grab().toImage();
            const QRect inside = shot.rect().marginsRemoved(QMargins(border, border, border, border));
            for (int y = inside.top(); y <= inside.bottom(); ++y) {
                for (int x = inside.left(); x <= inside.right(); ++x) {
                    if (!text.contains(x, y))
                        QCOMPARE(QColor(shot.pixel(x, y)), shade);
                }
            }
            // The text area's own background, where no glyph is: past the end of "Wolf".
            QCOMPARE(QColor(shot.pixel(text.right() - 1, text.top())), shade);
        }
    }
};

QTEST_MAIN(TestControls)
#include "test_controls.moc"
