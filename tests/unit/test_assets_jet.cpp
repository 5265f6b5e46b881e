// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// The picture generator's parade jets fly for the alliance: each wears its state's flag as roundels, not enemy rings.
#include "assets/flags.h"
#include "assets/jet.h"

#include <QPainter>
#include <QTest>

using assets::Flag;

namespace {

constexpr int scale = 10;

QImage paradeJet(Flag nation)
{
    QImage image((assets::jetDesignSize * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    assets::paintJet(painter, image.rect(), nation);
    return image;
}

} // namespace

class TestAssetsJet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundelsShowTheStatesFlag()
    {
        const QImage belarus = paradeJet(Flag::Belarus);
        const QImage yugoslavia = paradeJet(Flag::Yugoslavia);
        const QImage russia = paradeJet(Flag::Russia);
        // Jets of different states differ only in their roundels: the one on
        // the upper wing lies where they differ in the upper half.
        QRect roundel;
        for (int y = 0; y < belarus.height() / 2; ++y) {
            for (int x = 0; x < belarus.width(); ++x) {
                if (belarus.pixel(x, y) != russia.pixel(x, y))
                    roundel |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY(!roundel.isEmpty());
        QVERIFY(roundel.width() < belarus.width() / 8);
        // Its middle shows the middle of the flag: Belarus's red, Yugoslavia's
        // white, Russia's blue; the enemy's roundel has a red middle of its own.
        const QPoint middle = roundel.center();
        const auto flagMiddle = [](Flag flag) { return assets::flagImage(flag, QSize(300, 200)).pixel(150, 100); };
        QCOMPARE(belarus.pixel(middle), flagMiddle(Flag::Belarus));
        QCOMPARE(yugoslavia.pixel(middle), flagMiddle(Flag::Yugoslavia));
        QCOMPARE(russia.pixel(middle), flagMiddle(Flag::Russia));
    }
};

QTEST_MAIN(TestAssetsJet)
#include "test_assets_jet.moc"
