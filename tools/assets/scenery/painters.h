// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the scenery's layer painters share: the canvas they paint on, the
// helpers that several of them use, and the painters themselves, one for each
// kind of layer, in files named for their part of the picture.

#include "assets/random.h"
#include "assets/scenery.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assets::scenery {

inline constexpr double pi = std::numbers::pi;

inline QColor colour(QRgb rgb, int alpha = 255)
{
    return QColor(qRed(rgb), qGreen(rgb), qBlue(rgb), std::clamp(alpha, 0, 255));
}

inline QRgb mix(QRgb a, QRgb b, double t)
{
    const auto channel = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return qRgb(channel(qRed(a), qRed(b)), channel(qGreen(a), qGreen(b)), channel(qBlue(a), qBlue(b)));
}

// Roughly normal, mean 0 and spread about 0.5: good enough for scattering.
inline double bell(Random &random)
{
    double sum = -1.5;
    for (int k = 0; k < 3; ++k)
        sum += random.uniform(0, 1);
    return sum;
}

// What every layer painter gets: the painter, the picture's size and the
// layer's own random numbers. Where one expression draws several numbers, a
// braced list or separate statements fix their order, so that every compiler
// paints the same picture.
struct Canvas
{
    QPainter &painter;
    double width{};
    double height{};
    Random random;

    double x(double fraction) const { return fraction * width; }
    double y(double fraction) const { return fraction * height; }
    QPointF at(QPointF fraction) const { return {x(fraction.x()), y(fraction.y())}; }
    QRectF bounds() const { return {0, 0, width, height}; }
    // How near a point between top and bottom lies: 0 at top, 1 at bottom.
    static double depth(double y, double top, double bottom)
    {
        return bottom > top ? std::clamp((y - top) / (bottom - top), 0.0, 1.0) : 1.0;
    }
};

// A glow that brightens what lies beneath instead of covering it.
inline void glow(QPainter &painter, QPointF centre, double radius, QRgb rgb, int alpha)
{
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0, colour(rgb, alpha));
    gradient.setColorAt(0.3, colour(rgb, alpha / 2));
    gradient.setColorAt(1, colour(rgb, 0));
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    painter.fillRect(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), gradient);
    painter.restore();
}

// The sky, in sky.cpp.
void draw(Canvas &c, const Sky &sky);
void draw(Canvas &c, const Sun &sun);
void draw(Canvas &c, const Stars &stars);
void draw(Canvas &c, const Aurora &aurora);
void draw(Canvas &c, const Clouds &clouds);

// Land and water, in land_water.cpp.
void draw(Canvas &c, const Ridge &ridge);
void draw(Canvas &c, const Water &water);
void draw(Canvas &c, const Ground &ground);
void draw(Canvas &c, const River &river);
void draw(Canvas &c, const Lakes &lakes);
void draw(Canvas &c, const Cliff &cliff);

// Trees and buildings, in trees_buildings.cpp.
void draw(Canvas &c, const Trees &trees);
void draw(Canvas &c, const Buildings &buildings);

// Weather and fire, in weather_fire.cpp.
void draw(Canvas &c, const Volcano &volcano);
void draw(Canvas &c, const Smoke &smoke);
void draw(Canvas &c, const Fires &fires);
void draw(Canvas &c, const Mist &mist);
void draw(Canvas &c, const Rain &rain);
void draw(Canvas &c, const Lightning &lightning);
void draw(Canvas &c, const Fireworks &fireworks);

// Flags and the formation, in flags_formation.cpp.
void draw(Canvas &c, const Formation &formation);
void draw(Canvas &c, const FlagPoles &poles);

} // namespace assets::scenery
