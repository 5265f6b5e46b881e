// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// The gauge's frame and the panel's bevels are equally thick on every edge and lie on whole device pixels at any scale, the fill meeting the frame and the bevel keeping the panel's last row; at scale 1 every ring is one pixel, as designed.
#include "main_window/form1.h"
#include "platform/dock_area.h"
#include "platform/gauge.h"
#include "platform/panel.h"

#include "game_test.h"

#include <QMenuBar>

#include <array>
#include <memory>

namespace {

// Device pixels of each one-pixel ring of the design, from the outside in,
// at the scale factors this test runs at (see tests/CMakeLists.txt).
struct Rings
{
    qreal ratio;
    std::array<int, 3> widths;
};
constexpr std::array<Rings, 3> ringsByRatio{{{1.0, {1, 1, 1}}, {1.5, {2, 1, 2}}, {2.0, {2, 2, 2}}}};

// Colour and length of each run of equal pixels met from `from` in steps of
// `step`, for `count` pixels.
QList<QPair<QRgb, int>> runs(const QImage &image, QPoint from, QPoint step, int count)
{
    QList<QPair<QRgb, int>> found;
    for (int i = 0; i < count; ++i, from += step) {
        const QRgb pixel = image.pixel(from) & 0xffffff;
        if (found.isEmpty() || found.last().first != pixel)
            found.append({pixel, 0});
        ++found.last().second;
    }
    return found;
}

// The device rows and columns a control covers, rounded as Qt rounds them.
QRect devicePixels(const QRect &logical, qreal ratio)
{
    return QRect(QPoint(qRound(logical.left() * ratio), qRound(logical.top() * ratio)),
                 QPoint(qRound((logical.right() + 1) * ratio) - 1, qRound((logical.bottom() + 1) * ratio) - 1));
}

} // namespace

class TestFrames : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Game> m_game;
    Rings m_rings{};

    // The battlefield's client area at this height, as the screen shows it.
    QImage clientAt(int height)
    {
        Form1->resize(800, height + Form1->MainMenu1->height());
        [&] { QTRY_COMPARE(Form1->Client->height(), height); }();
        return Form1->Client->grab().toImage();
    }

private Q_SLOTS:
    // Every test runs at both heights of the client area, which place the
    // gauge and the panel, docked at its bottom: 500 puts their top rows on
    // odd rows, 501 on even ones, and at scale 1.5 an odd row lies on half a
    // device pixel.
    void initTestCase_data()
    {
        QTest::addColumn<int>("height");
        QTest::newRow("gauge and panel at odd rows") << 500;
        QTest::newRow("gauge and panel at even rows") << 501;
    }
    void initTestCase()
    {
        m_game = std::make_unique<test::Game>();
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        const qreal ratio = Form1->devicePixelRatioF();
        QCOMPARE(ratio, qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
        const auto found = std::find_if(ringsByRatio.begin(), ringsByRatio.end(),
                                        [&](const Rings &rings) { return qFuzzyCompare(rings.ratio, ratio); });
        QVERIFY2(found != ringsByRatio.end(), "no known answer for this scale factor");
        m_rings = *found;
    }
    void cleanupTestCase() { m_game.reset(); }

    void gaugeFrame()
    {
        QFETCH_GLOBAL(int, height);
        Form1->Gauge1->setMaxValue(1440);
        Form1->Gauge1->setProgress(720); // the left half filled
        const QImage shot = clientAt(height);
        const qreal ratio = shot.devicePixelRatio();
        const QRect gauge = devicePixels(Form1->Gauge1->geometry(), ratio);
        const int frame = m_rings.widths[0];
        const QRgb black = 0x000000, navy = 0x000080, white = 0xffffff;
        const int filledColumn = gauge.left() + gauge.width() / 8;
        const int middleRow = gauge.center().y();
        // Each edge is `frame` device pixels of black, and the fill begins right after it.
        const auto down = runs(shot, {filledColumn, gauge.top()}, {0, 1}, gauge.height());
        QCOMPARE(down.first(), qMakePair(black, frame));
        QCOMPARE(down.at(1).first, navy);
        QCOMPARE(down.last(), qMakePair(black, frame));
        QCOMPARE(down.at(down.size() - 2).first, navy);
        const auto across = runs(shot, {gauge.left(), middleRow}, {1, 0}, gauge.width() / 4);
        QCOMPARE(across.first(), qMakePair(black, frame));
        QCOMPARE(across.at(1).first, navy);
        const auto back = runs(shot, {gauge.right(), middleRow}, {-1, 0}, gauge.width() / 4);
        QCOMPARE(back.first(), qMakePair(black, frame));
        QCOMPARE(back.at(1).first, white);
    }

    void panelBevels()
    {
        QFETCH_GLOBAL(int, height);
        const QImage shot = clientAt(height);
        const qreal ratio = shot.devicePixelRatio();
        const QRect panel = devicePixels(Form1->Panel1->geometry(), ratio);
        // The panel is docked to the bottom: its last row is the client area's.
        QCOMPARE(panel.bottom(), shot.height() - 1);
        const QRgb dark = Form1->Panel1->palette().dark().color().rgb() & 0xffffff;
        const QRgb light = Form1->Panel1->palette().light().color().rgb() & 0xffffff;
        const QRgb face = Form1->Panel1->palette().window().color().rgb() & 0xffffff;
        const auto &[outer, middle, inner] = m_rings.widths;
        // Three rings, then the panel's face (its width not counted).
        const QList<QPair<QRgb, int>> topLeft{{dark, outer}, {light, middle}, {dark, inner}, {face, 0}};
        const QList<QPair<QRgb, int>> bottomRight{{light, outer}, {dark, middle}, {light, inner}, {face, 0}};
        // Where no control of the panel lies: between the mission texts and
        // the left flag, and below the texts at both ends.
        const int column = qRound(200 * ratio);
        const int row = panel.top() + qRound(72 * ratio);
        const int depth = qRound(5 * ratio);
        const auto edge = [&](QPoint from, QPoint step) {
            auto found = runs(shot, from, step, depth).mid(0, 4);
            if (found.size() == 4)
                found.last().second = 0;
            return found;
        };
        QCOMPARE(edge({column, panel.top()}, {0, 1}), topLeft);
        QCOMPARE(edge({panel.left(), row}, {1, 0}), topLeft);
        QCOMPARE(edge({column, panel.bottom()}, {0, -1}), bottomRight);
        QCOMPARE(edge({panel.right(), row}, {-1, 0}), bottomRight);
    }
};

QTEST_MAIN(TestFrames)
#include "test_frames.moc"
