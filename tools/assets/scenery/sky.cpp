// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "painters.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <array>

namespace assets::scenery {

// Paints the backdrop of a picture and what hangs in it, with one overload of draw for each kind
// of layer. Layers give places and sizes as fractions, which the canvas turns into painter units,
// and irregular details come from the canvas's random numbers, so adding, dropping or reordering a
// draw changes everything painted after it. The sky gradient is opaque and covers the whole
// canvas, so it has to be painted before the other layers. Additive light is kept between save and
// restore, so later shapes cover normally again.
void draw(Canvas &c, const Sky &sky)
{
    // The gradient ends at the horizon but the fill goes on to the bottom edge. Below the horizon
    // Qt repeats the last colour, so no gap shows there.
    QLinearGradient gradient(0, 0, 0, c.y(sky.horizonY));
    gradient.setColorAt(0, colour(sky.zenith));
    gradient.setColorAt(0.55, colour(sky.middle));
    gradient.setColorAt(1, colour(sky.horizon));
    c.painter.fillRect(c.bounds(), gradient);
}

void draw(Canvas &c, const Sun &sun)
{
    const QPointF centre = c.at(sun.centre);
    // The glow goes first so that the disc covers its bright middle. Both radii are fractions of
    // the height, which keeps the disc round in a picture of any shape.
    glow(c.painter, centre, c.y(sun.glowRadius), sun.glow, 200);
    c.painter.setPen(Qt::NoPen);
    c.painter.setBrush(colour(sun.colour));
    c.painter.drawEllipse(centre, c.y(sun.radius), c.y(sun.radius));
}

void draw(Canvas &c, const Stars &stars)
{
    c.painter.setPen(Qt::NoPen);
    const double bottom = c.y(stars.bottom);
    for (int i = 0; i < stars.count; ++i) {
        const QPointF at{c.random.uniform(0, c.width), c.random.uniform(0, bottom)};
        // Stars dim towards the lower limit: fade is 1 at the top, 0.5 three quarters of the way
        // down and 0 at the limit. The limit must be above zero, since it divides.
        const double fade = std::sqrt(1 - at.y() / bottom);
        const bool bright = c.random.below(14) == 0;
        const double radius = bright ? 1.6 : c.random.uniform(0.5, 1.1);
        c.painter.setBrush(colour(0xFFFFF4, int(fade * c.random.uniform(110, 255))));
        c.painter.drawEllipse(at, radius, radius);
        if (bright)
            glow(c.painter, at, 5, 0xCFE0FF, int(90 * fade));
    }
}

void draw(Canvas &c, const Aurora &aurora)
{
    const double top = c.y(aurora.top);
    const double bottom = c.y(aurora.bottom);
    const double span = bottom - top;
    // One random starting phase for each of the five sine waves below.
    std::array<double, 5> phase{};
    for (double &p : phase)
        p = c.random.uniform(0, 2 * pi);

    c.painter.save();
    c.painter.setCompositionMode(QPainter::CompositionMode_Plus);
    const double step = 2;
    for (double x = 0; x < c.width; x += step) {
        const double t = x / c.width;
        // The foot wanders between 0.03 of the span below bottom and 0.39 above it. With a reach
        // of 0.2 to 0.8 spans, the tallest rays pass top by up to 0.19.
        const double foot = bottom - span * (0.18 * (1 + std::sin(phase[0] + 2 * pi * 1.3 * t))
                                             + 0.03 * std::sin(phase[1] + 2 * pi * 7 * t));
        const double reach = span * (0.5 + 0.3 * std::sin(phase[2] + 2 * pi * 2.1 * t));
        const double folds = 0.75 + 0.25 * std::sin(phase[3] + 2 * pi * 23 * t);
        // The base stays within 0 to 1, as a fractional power needs. With both sines at 0,
        // strength is 0.354 * 0.75, about 0.27, and the foot's alpha is 55.
        const double strength = std::pow(0.5 + 0.5 * std::sin(phase[4] + 2 * pi * 1.7 * t), 1.5) * folds;
        QLinearGradient ray(0, foot, 0, foot - reach);
        ray.setColorAt(0, colour(aurora.colour, int(210 * strength)));
        ray.setColorAt(0.12, colour(aurora.colour, int(140 * strength)));
        ray.setColorAt(0.55, colour(aurora.fringe, int(60 * strength)));
        ray.setColorAt(1, colour(aurora.fringe, 0));
        // Strips lie edge to edge, as additive overlaps would show as bright lines.
        c.painter.fillRect(QRectF(x, foot - reach, step, reach), ray);
    }
    c.painter.restore();
}

namespace {

void drawFairClouds(Canvas &c, const Clouds &clouds)
{
    const double top = c.y(clouds.top);
    const double bottom = c.y(clouds.bottom);
    c.painter.setPen(Qt::NoPen);
    for (int i = 0; i < clouds.count; ++i) {
        const double baseY = c.random.uniform(top, bottom);
        // Clouds near the horizon are farther away.
        const double scale = 1 - 0.55 * Canvas::depth(baseY, top, bottom);
        const double width = c.width * 0.17 * scale * c.random.uniform(0.7, 1.3);
        const double height = width * c.random.uniform(0.3, 0.42);
        const double centreX = c.random.uniform(-0.05, 1.05) * c.width;

        QPainterPath puffs;
        // Winding fill joins overlapping circles; the default odd-even rule would punch holes in
        // them.
        puffs.setFillRule(Qt::WindingFill);
        const int count = 6 + c.random.below(4);
        for (int k = 0; k < count; ++k) {
            const double u = (k + 0.5) / count;
            const double rise = std::sin(pi * u);
            const double radius = height * (0.3 + 0.35 * rise) * c.random.uniform(0.8, 1.2);
            const QPointF centre(centreX + (u - 0.5) * width, baseY - height * 0.5 * rise - radius * 0.2);
            puffs.addEllipse(centre, radius, radius);
        }
        // Outer puffs hang below baseY, and this rectangle cuts them level. It is roomy enough to
        // leave the tops and sides whole.
        QPainterPath flatBase;
        flatBase.addRect(centreX - width, baseY - 2 * height, 2 * width, 2 * height);
        const QPainterPath cloud = puffs.simplified().intersected(flatBase);

        QLinearGradient shading(0, baseY - 1.1 * height, 0, baseY);
        shading.setColorAt(0, colour(clouds.light, 240));
        shading.setColorAt(0.55, colour(clouds.light, 235));
        shading.setColorAt(1, colour(clouds.shade, 230));
        c.painter.fillPath(cloud, shading);
    }
}

void drawCloudBanks(Canvas &c, const Clouds &clouds)
{
    const double top = c.y(clouds.top);
    const double bottom = c.y(clouds.bottom);
    const bool streaks = clouds.kind == CloudKind::Streaks;
    c.painter.setPen(Qt::NoPen);
    for (int i = 0; i < clouds.count; ++i) {
        const double y = c.random.uniform(top, bottom);
        const double width = c.width * (streaks ? c.random.uniform(0.12, 0.4) : c.random.uniform(0.25, 0.6));
        const double height = streaks ? c.height * c.random.uniform(0.006, 0.018) : width * c.random.uniform(0.1, 0.18);
        const QPointF centre(c.random.uniform(-0.1, 1.1) * c.width, y);
        // Banks darken towards the top, where the cloud cover is thickest.
        const double light = std::clamp(Canvas::depth(y, top, bottom) + 0.25 * bell(c.random), 0.0, 1.0);
        // The shaded copy sits half a height lower and is painted first, so it shows as a dark
        // underside.
        if (streaks) {
            c.painter.setBrush(colour(clouds.shade, 110));
            c.painter.drawEllipse(centre + QPointF(0, height * 0.5), width / 2, height / 2);
        }
        c.painter.setBrush(colour(mix(clouds.shade, clouds.light, light), int(c.random.uniform(90, 170))));
        c.painter.drawEllipse(centre, width / 2, height / 2);
    }
}

} // namespace

// Any kind other than Fair goes to drawCloudBanks, which tells streaks from the rest itself.
void draw(Canvas &c, const Clouds &clouds)
{
    if (clouds.kind == CloudKind::Fair)
        drawFairClouds(c, clouds);
    else
        drawCloudBanks(c, clouds);
}

} // namespace assets::scenery
