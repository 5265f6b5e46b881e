// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// The built-in icon is a 32 x 32 skull in the classic 16 colours, with green eyes, on a transparent background.
#include "platform/skull_icon.h"

#include <QTest>

#include <algorithm>
#include <array>

// The icon is fetched afresh in each check and read pixel by pixel, first for its size and clear
// corners, then for its palette, and last for the colours that make it a skull. No picture is
// compared as a whole, so the drawing may change as long as these properties hold.
class TestSkullIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void size()
    {
        QCOMPARE(platform::skullIcon().size(), QSize(32, 32));
    }

    void cornersAreTransparent()
    {
        const QImage icon = platform::skullIcon();
        for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
            QCOMPARE(qAlpha(icon.pixel(corner)), 0);
    }

    void onlyClassicColours()
    {
        // These values carry no alpha, while an opaque pixel reads as 0xFFRRGGBB, so pixels are
        // masked to their low 24 bits before the lookup.
        constexpr std::array<QRgb, 16> classic{
            0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
            0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
        };
        const QImage icon = platform::skullIcon();
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                const QRgb pixel = icon.pixel(x, y);
                // A fully transparent pixel shows no colour, so the palette does not bind it. The
                // others must be fully opaque: a half-transparent edge fails even in a classic
                // colour.
                if (qAlpha(pixel) == 0)
                    continue;
                QCOMPARE(qAlpha(pixel), 255);
                const QString where
                        = QStringLiteral("pixel (%1, %2) is #%3").arg(x).arg(y).arg(pixel & 0xFFFFFF, 6, 16, QChar(u'0'));
                QVERIFY2(std::ranges::find(classic, pixel & 0xFFFFFF) != classic.end(), qPrintable(where));
            }
        }
    }

    void hasGreenEyesAndAGreyAndWhiteSkull()
    {
        const QImage icon = platform::skullIcon();
        int green = 0;
        int white = 0;
        int grey = 0;
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                // Without the mask an opaque green pixel would be 0xFF00FF00 and match none of the
                // plain values below.
                const QRgb pixel = icon.pixel(x, y) & 0xFFFFFF;
                green += pixel == 0x00FF00 ? 1 : 0;
                white += pixel == 0xFFFFFF ? 1 : 0;
                grey += pixel == 0xC0C0C0 || pixel == 0x808080 ? 1 : 0;
            }
        }
        QVERIFY(green >= 2);
        QVERIFY(white > 0);
        QVERIFY(grey > white);
        // One eye in each half of the face.
        const auto greenIn = [&](int from, int to) {
            for (int y = 0; y < icon.height(); ++y)
                for (int x = from; x < to; ++x)
                    if ((icon.pixel(x, y) & 0xFFFFFF) == 0x00FF00)
                        return true;
            return false;
        };
        // The upper bound is left out, so the halves are columns 0 to 15 and 16 to 31, and no
        // pixel counts for both.
        QVERIFY(greenIn(0, 16));
        QVERIFY(greenIn(16, 32));
    }
};

// QImage needs no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestSkullIcon)
#include "test_skull_icon.moc"
