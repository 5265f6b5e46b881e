#include "scenery.h"

#include "flags.h"
#include "jet.h"
#include "random.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace assets::scenery {

namespace {

constexpr double pi = std::numbers::pi;

// The alliance's flags in the order the status panel shows them.
constexpr std::array<Flag, 3> alliance{Flag::Belarus, Flag::Yugoslavia, Flag::Russia};

QColor colour(QRgb rgb, int alpha = 255)
{
    return QColor(qRed(rgb), qGreen(rgb), qBlue(rgb), std::clamp(alpha, 0, 255));
}

QRgb mix(QRgb a, QRgb b, double t)
{
    const auto channel = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return qRgb(channel(qRed(a), qRed(b)), channel(qGreen(a), qGreen(b)), channel(qBlue(a), qBlue(b)));
}

QPointF lerp(QPointF a, QPointF b, double t)
{
    return a + (b - a) * t;
}

// Roughly normal, mean 0 and spread about 0.5: good enough for scattering.
double bell(Random &random)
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
void glow(QPainter &painter, QPointF centre, double radius, QRgb rgb, int alpha)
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

void draw(Canvas &c, const Sky &sky)
{
    QLinearGradient gradient(0, 0, 0, c.y(sky.horizonY));
    gradient.setColorAt(0, colour(sky.zenith));
    gradient.setColorAt(0.55, colour(sky.middle));
    gradient.setColorAt(1, colour(sky.horizon));
    c.painter.fillRect(c.bounds(), gradient);
}

void draw(Canvas &c, const Sun &sun)
{
    const QPointF centre = c.at(sun.centre);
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
    std::array<double, 5> phase{};
    for (double &p : phase)
        p = c.random.uniform(0, 2 * pi);

    c.painter.save();
    c.painter.setCompositionMode(QPainter::CompositionMode_Plus);
    const double step = 2;
    for (double x = 0; x < c.width; x += step) {
        const double t = x / c.width;
        const double foot = bottom - span * (0.18 * (1 + std::sin(phase[0] + 2 * pi * 1.3 * t))
                                             + 0.03 * std::sin(phase[1] + 2 * pi * 7 * t));
        const double reach = span * (0.5 + 0.3 * std::sin(phase[2] + 2 * pi * 2.1 * t));
        const double folds = 0.75 + 0.25 * std::sin(phase[3] + 2 * pi * 23 * t);
        const double strength = std::pow(0.5 + 0.5 * std::sin(phase[4] + 2 * pi * 1.7 * t), 1.5) * folds;
        QLinearGradient ray(0, foot, 0, foot - reach);
        ray.setColorAt(0, colour(aurora.colour, int(210 * strength)));
        ray.setColorAt(0.12, colour(aurora.colour, int(140 * strength)));
        ray.setColorAt(0.55, colour(aurora.fringe, int(60 * strength)));
        ray.setColorAt(1, colour(aurora.fringe, 0));
        c.painter.fillRect(QRectF(x, foot - reach, step, reach), ray);
    }
    c.painter.restore();
}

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
        puffs.setFillRule(Qt::WindingFill);
        const int count = 6 + c.random.below(4);
        for (int k = 0; k < count; ++k) {
            const double u = (k + 0.5) / count;
            const double rise = std::sin(pi * u);
            const double radius = height * (0.3 + 0.35 * rise) * c.random.uniform(0.8, 1.2);
            const QPointF centre(centreX + (u - 0.5) * width, baseY - height * 0.5 * rise - radius * 0.2);
            puffs.addEllipse(centre, radius, radius);
        }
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
        if (streaks) {
            c.painter.setBrush(colour(clouds.shade, 110));
            c.painter.drawEllipse(centre + QPointF(0, height * 0.5), width / 2, height / 2);
        }
        c.painter.setBrush(colour(mix(clouds.shade, clouds.light, light), int(c.random.uniform(90, 170))));
        c.painter.drawEllipse(centre, width / 2, height / 2);
    }
}

void draw(Canvas &c, const Clouds &clouds)
{
    if (clouds.kind == CloudKind::Fair)
        drawFairClouds(c, clouds);
    else
        drawCloudBanks(c, clouds);
}

// Scales values so the lowest is 0 and the highest 1.
void normalise(std::vector<double> &values)
{
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const double lowest = *low;
    const double range = std::max(*high - lowest, 1e-9);
    for (double &value : values)
        value = (value - lowest) / range;
}

// A rough line by midpoint displacement, 2^levels + 1 values from 0 to 1:
// each level's bumps are roughness times the size of the level above.
std::vector<double> fractalLine(Random &random, int levels, double roughness)
{
    const std::size_t points = (std::size_t(1) << levels) + 1;
    std::vector<double> line(points);
    line.front() = random.uniform(0, 1);
    line.back() = random.uniform(0, 1);
    double amplitude = 1;
    for (std::size_t step = points - 1; step > 1; step /= 2) {
        for (std::size_t i = step / 2; i < points; i += step)
            line[i] = (line[i - step / 2] + line[i + step / 2]) / 2 + random.uniform(-0.5, 0.5) * amplitude;
        amplitude *= roughness;
    }
    normalise(line);
    return line;
}

std::vector<double> ridgeProfile(Random &random, const Ridge &ridge)
{
    std::vector<double> profile = fractalLine(random, 8, ridge.roughness);
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const double fromMiddle = std::abs(2 * double(i) / double(profile.size() - 1) - 1);
        const double dip = (1 - fromMiddle) * (1 - fromMiddle);
        profile[i] = std::min(profile[i] * (1 - ridge.valley * dip), ridge.plateau);
    }
    normalise(profile);
    return profile;
}

// Each peak's face towards the next valley on its right, down to a foot on
// the base between them: the side turned from the light.
QPainterPath shadedFaces(const QPolygonF &skyline, double base)
{
    constexpr qsizetype reach = 6;
    const auto isPeak = [&](qsizetype i) {
        for (qsizetype k = std::max<qsizetype>(0, i - reach); k <= std::min(skyline.size() - 1, i + reach); ++k)
            if (skyline[k].y() < skyline[i].y())
                return false;
        return true;
    };
    QPainterPath faces;
    for (qsizetype peak = 1; peak + 1 < skyline.size(); ++peak) {
        if (!isPeak(peak))
            continue;
        qsizetype valley = peak;
        for (qsizetype k = peak + 1; k < skyline.size() && !isPeak(k); ++k)
            if (skyline[k].y() > skyline[valley].y())
                valley = k;
        if (valley == peak)
            continue;
        QPolygonF face(skyline.begin() + peak, skyline.begin() + valley + 1);
        face << QPointF(skyline[peak].x() + 0.6 * (skyline[valley].x() - skyline[peak].x()), base);
        faces.addPolygon(face);
        faces.closeSubpath();
    }
    return faces;
}

void draw(Canvas &c, const Ridge &ridge)
{
    const double base = c.y(ridge.base);
    const double height = c.y(ridge.height);
    const std::vector<double> profile = ridgeProfile(c.random, ridge);
    const bool wholeWidth = ridge.left <= 0 && ridge.right >= 1;
    const double left = wholeWidth ? -0.02 : ridge.left;
    const double right = wholeWidth ? 1.02 : ridge.right;

    QPolygonF skyline;
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const double u = double(i) / double(profile.size() - 1);
        // A lone hill keeps its outline whatever the random line does.
        const double rise = wholeWidth ? profile[i] : std::sqrt(std::sin(pi * u)) * (0.75 + 0.25 * profile[i]);
        skyline << QPointF(c.x(left + (right - left) * u), base - height * rise);
    }
    QPainterPath land;
    land.addPolygon(skyline);
    land.lineTo(skyline.back().x(), c.height + 1);
    land.lineTo(skyline.front().x(), c.height + 1);
    land.closeSubpath();

    QLinearGradient fill(0, base - height, 0, base);
    fill.setColorAt(0, colour(ridge.peakColour));
    fill.setColorAt(1, colour(ridge.colour));
    c.painter.fillPath(land, fill);

    c.painter.save();
    c.painter.setClipPath(land);
    if (ridge.snowLine < 1) {
        const double snowY = base - height * ridge.snowLine;
        QPainterPath snowfield;
        snowfield.moveTo(-1, base - height - 1);
        snowfield.lineTo(c.width + 1, base - height - 1);
        for (double x = c.width + 1; x > -12; x -= 12)
            snowfield.lineTo(x, snowY + height * c.random.uniform(-0.08, 0.12));
        snowfield.closeSubpath();
        QLinearGradient snow(0, base - height, 0, snowY);
        snow.setColorAt(0, colour(ridge.snow));
        snow.setColorAt(1, colour(mix(ridge.snow, ridge.peakColour, 0.25)));
        c.painter.fillPath(snowfield, snow);
    }
    if (ridge.shading > 0) {
        QLinearGradient fade(0, base - height, 0, base);
        fade.setColorAt(0, colour(0x000000, int(255 * ridge.shading)));
        fade.setColorAt(1, colour(0x000000, int(90 * ridge.shading)));
        c.painter.fillPath(shadedFaces(skyline, base), fade);
    }
    c.painter.setPen(Qt::NoPen);
    for (int i = 0; i < ridge.speckles; ++i) {
        const QPointF at{c.random.uniform(c.x(left), c.x(right)), c.random.uniform(base - height, base + height * 0.3)};
        const double radius = c.random.uniform(1.5, 3.2) * (1 + 0.5 * Canvas::depth(at.y(), base - height, base));
        c.painter.setBrush(colour(ridge.speckle, int(c.random.uniform(120, 220))));
        c.painter.drawEllipse(at, radius, radius * 0.8);
    }
    c.painter.restore();
}

void draw(Canvas &c, const Water &water)
{
    const double top = c.y(water.top);
    const double depthRange = c.height - top;
    QLinearGradient fill(0, top, 0, c.height);
    fill.setColorAt(0, colour(water.far));
    fill.setColorAt(1, colour(water.near));
    c.painter.fillRect(QRectF(0, top, c.width, depthRange), fill);

    const QRgb trough = mix(water.near, 0x000000, 0.3);
    for (int i = 0; i < 320; ++i) {
        const double t = std::pow(c.random.uniform(0, 1), 1.4);
        const double length = c.width * (0.004 + 0.03 * t) * c.random.uniform(0.5, 1.5);
        const QPointF at(c.random.uniform(-0.05, 1.05) * c.width, top + depthRange * t);
        c.painter.setPen(QPen(colour(trough, 70), 1 + 2 * t));
        c.painter.drawLine(at, at + QPointF(length, 0));
    }
    for (int i = 0; i < 420; ++i) {
        const double t = std::pow(c.random.uniform(0, 1), 1.2);
        const bool spread = water.glintX < 0;
        const double offset = spread ? c.random.uniform(-0.55, 0.55) : bell(c.random) * (0.05 + 0.25 * t);
        const double x = ((spread ? 0.5 : water.glintX) + offset) * c.width;
        const double length = c.width * (0.003 + 0.028 * t) * c.random.uniform(0.4, 1.4);
        const double nearness = spread ? 1 : std::max(0.0, 1 - std::abs(offset) * 3);
        c.painter.setPen(QPen(colour(water.glint, int(c.random.uniform(60, 230) * nearness)), 1 + 1.5 * t));
        const double y = top + depthRange * t;
        c.painter.drawLine(QPointF(x - length / 2, y), QPointF(x + length / 2, y));
    }
}

// Lines from the vanishing point to the bottom edge, spacing apart there.
std::vector<double> furrowFeet(const Canvas &c, double spacing, double jitter, Random &random)
{
    std::vector<double> feet;
    for (double x = -1.5 * c.width; x < 2.5 * c.width; x += spacing * c.width * random.uniform(1 - jitter, 1 + jitter))
        feet.push_back(x);
    return feet;
}

// Where the line from the vanishing point to foot crosses height y.
double alongFurrow(QPointF vanish, double foot, double bottom, double y)
{
    return vanish.x() + (foot - vanish.x()) * (y - vanish.y()) / (bottom - vanish.y());
}

// Fields divided by lines towards the vanishing point and by rows that
// crowd together towards the horizon.
struct FieldGrid
{
    std::vector<double> feet;
    std::vector<double> rows;
};

FieldGrid fieldGrid(Canvas &c, double top)
{
    constexpr int bands = 12;
    FieldGrid grid{furrowFeet(c, 0.35, 0.6, c.random), {}};
    for (int j = 0; j <= bands; ++j)
        grid.rows.push_back(top + (c.height - top) * std::pow(double(j) / bands, 1.7));
    return grid;
}

void drawFields(Canvas &c, const Ground &ground, double top, const FieldGrid &grid)
{
    const QPointF vanish(c.x(ground.vanishX), top);
    const std::array<QRgb, 4> crops{ground.near, ground.detail, mix(ground.near, ground.detail, 0.5),
                                    mix(ground.far, 0xFFFFFF, 0.12)};
    c.painter.setPen(Qt::NoPen);
    for (std::size_t row = 0; row + 1 < grid.rows.size(); ++row) {
        const double t = Canvas::depth(grid.rows[row], top, c.height);
        for (std::size_t k = 0; k + 1 < grid.feet.size(); ++k) {
            const auto corner = [&](std::size_t foot, std::size_t edge) {
                return QPointF(alongFurrow(vanish, grid.feet[foot], c.height, grid.rows[edge]), grid.rows[edge]);
            };
            const QRgb crop = crops[std::size_t(c.random.below(int(crops.size())))];
            c.painter.setBrush(colour(mix(ground.far, crop, 0.35 + 0.65 * t)));
            c.painter.drawPolygon(
                    QPolygonF{corner(k, row), corner(k + 1, row), corner(k + 1, row + 1), corner(k, row + 1)});
        }
    }
}

// Hedges, ditches or canals along the edges of the fields, nearWidth wide at
// the bottom of the picture.
void drawFieldEdges(Canvas &c, const Ground &ground, double top, const FieldGrid &grid, QRgb line, int alpha,
                    double nearWidth)
{
    const QPointF vanish(c.x(ground.vanishX), top);
    QLinearGradient fade(0, top, 0, c.height);
    fade.setColorAt(0, colour(line, alpha / 3));
    fade.setColorAt(1, colour(line, alpha));
    c.painter.setPen(Qt::NoPen);
    c.painter.setBrush(fade);
    for (double foot : grid.feet) {
        const double half = nearWidth / 2;
        c.painter.drawPolygon(QPolygonF{vanish, QPointF(foot - half, c.height), QPointF(foot + half, c.height)});
    }
    for (std::size_t row = 1; row + 1 < grid.rows.size(); ++row) {
        const double t = Canvas::depth(grid.rows[row], top, c.height);
        c.painter.setPen(QPen(colour(line, int(alpha * (0.3 + 0.7 * t))), std::max(0.6, nearWidth * t * 0.6)));
        c.painter.drawLine(QPointF(0, grid.rows[row]), QPointF(c.width, grid.rows[row]));
    }
}

// The land between the horizon (top) and the bottom of the picture, as each
// texture sees it.
struct Land
{
    double top{};
    double depth{};
    QPointF vanish;

    double y(double t) const { return top + depth * t; }
};

void drawFurrows(Canvas &c, const Ground &ground, const Land &land)
{
    // Wind and cloud shadows passing over the crop.
    c.painter.setPen(Qt::NoPen);
    c.painter.setBrush(colour(ground.detail, 45));
    for (int i = 0; i < 14; ++i) {
        const double t = c.random.uniform(0.05, 1);
        c.painter.drawEllipse(QPointF(c.random.uniform(0, c.width), land.y(t)), c.width * 0.25 * t + 20,
                              land.depth * 0.06 * t + 2);
    }
    for (double foot : furrowFeet(c, 0.012, 0.3, c.random)) {
        c.painter.setPen(QPen(colour(ground.detail, int(c.random.uniform(40, 110))), 1.2));
        c.painter.drawLine(land.vanish, QPointF(foot, c.height));
    }
}

void drawVines(Canvas &c, const Ground &ground, const Land &land)
{
    const double half = c.width * 0.014;
    QLinearGradient row(0, land.top, 0, c.height);
    row.setColorAt(0, colour(ground.detail, 90));
    row.setColorAt(1, colour(ground.detail, 255));
    const QColor leaves = colour(mix(ground.detail, 0xE0C060, 0.45), 150);
    c.painter.setPen(Qt::NoPen);
    for (double foot : furrowFeet(c, 0.055, 0.05, c.random)) {
        c.painter.setBrush(row);
        c.painter.drawPolygon(QPolygonF{land.vanish, QPointF(foot - half, c.height), QPointF(foot + half, c.height)});
        // Leaves catching the evening light along the near end of the row.
        c.painter.setBrush(leaves);
        for (int k = 0; k < 14; ++k) {
            const double t = c.random.uniform(0.35, 1);
            const double x = alongFurrow(land.vanish, foot, c.height, land.y(t)) + c.random.uniform(-1, 1) * half * t;
            c.painter.drawEllipse(QPointF(x, land.y(t)), half * t * 0.6, half * t * 0.45);
        }
    }
}

void drawGrass(Canvas &c, const Ground &ground, const Land &land)
{
    for (int i = 0; i < 2400; ++i) {
        const double t = std::pow(c.random.uniform(0, 1), 0.7);
        const QPointF at(c.random.uniform(0, c.width), land.y(t));
        const double length = 1.5 + 9 * t;
        c.painter.setPen(QPen(colour(ground.detail, int(c.random.uniform(70, 170))), 0.6 + t));
        c.painter.drawLine(at, at + QPointF(c.random.uniform(-0.4, 0.4) * length, -length));
    }
}

void drawRipples(Canvas &c, const Ground &ground, const Land &land)
{
    c.painter.setBrush(Qt::NoBrush);
    for (int k = 1; k < 40; ++k) {
        const double t = std::pow(k / 40.0, 1.6);
        const double wave = 30 + 140 * t;
        const double phase = c.random.uniform(0, 2 * pi);
        QPainterPath ripple;
        ripple.moveTo(0, land.y(t));
        for (double x = 0; x <= c.width; x += 4)
            ripple.lineTo(x, land.y(t) + (1 + 5 * t) * std::sin(phase + 2 * pi * x / wave));
        c.painter.setPen(QPen(colour(ground.detail, 110), 1 + 2 * t));
        c.painter.drawPath(ripple);
    }
}

void drawSnow(Canvas &c, const Ground &ground, const Land &land)
{
    c.painter.setPen(Qt::NoPen);
    // Blue shadows of drifts, then the glitter.
    for (int i = 0; i < 40; ++i) {
        const double t = c.random.uniform(0.05, 1);
        c.painter.setBrush(colour(ground.detail, int(c.random.uniform(30, 80))));
        const QPointF at(c.random.uniform(0, c.width), land.y(t));
        const double width = c.width * c.random.uniform(0.05, 0.2) * t + 10;
        c.painter.drawEllipse(at, width, land.depth * 0.03 * t + 2);
    }
    for (int i = 0; i < 260; ++i) {
        const double t = c.random.uniform(0, 1);
        c.painter.setBrush(colour(0xFFFFFF, int(c.random.uniform(120, 255))));
        c.painter.drawEllipse(QPointF(c.random.uniform(0, c.width), land.y(t)), 0.6 + t, 0.6 + t);
    }
}

void draw(Canvas &c, const Ground &ground)
{
    const double top = c.y(ground.top);
    const Land land{top, c.height - top, QPointF(c.x(ground.vanishX), top)};
    QLinearGradient fill(0, top, 0, c.height);
    fill.setColorAt(0, colour(ground.far));
    fill.setColorAt(1, colour(ground.near));
    c.painter.fillRect(QRectF(0, top, c.width, land.depth + 1), fill);

    switch (ground.texture) {
    case Texture::Plain:
        break;
    case Texture::Furrows:
        drawFurrows(c, ground, land);
        break;
    case Texture::Vines:
        drawVines(c, ground, land);
        break;
    case Texture::Fields:
    case Texture::Canals: {
        const FieldGrid grid = fieldGrid(c, top);
        drawFields(c, ground, top, grid);
        if (ground.texture == Texture::Canals)
            drawFieldEdges(c, ground, top, grid, ground.detail, 230, 9);
        else
            drawFieldEdges(c, ground, top, grid, mix(ground.near, 0x000000, 0.4), 110, 3);
        break;
    }
    case Texture::Grass:
        drawGrass(c, ground, land);
        break;
    case Texture::Ripples:
        drawRipples(c, ground, land);
        break;
    case Texture::Snow:
        drawSnow(c, ground, land);
        break;
    }
}

void draw(Canvas &c, const River &river)
{
    const double top = c.y(river.top);
    const double phase = c.random.uniform(0, 2 * pi);
    QPolygonF left;
    QPolygonF right;
    constexpr int steps = 90;
    for (int s = 0; s <= steps; ++s) {
        const double t = double(s) / steps;
        const double y = top + (c.height - top) * t;
        const double centre = c.x(river.fromX + (river.toX - river.fromX) * t
                                  + river.winding * std::pow(t, 0.8) * std::sin(phase + 10 * std::sqrt(t)));
        const double half = c.x(river.nearWidth) * (0.03 + 0.97 * std::pow(t, 1.4)) / 2;
        left << QPointF(centre - half, y);
        right.prepend(QPointF(centre + half, y));
    }
    QPainterPath water;
    water.addPolygon(left + right);
    water.closeSubpath();
    c.painter.setPen(QPen(colour(river.bank), 2.5));
    QLinearGradient fill(0, top, 0, c.height);
    fill.setColorAt(0, colour(mix(river.colour, 0xFFFFFF, 0.35)));
    fill.setColorAt(1, colour(river.colour));
    c.painter.setBrush(fill);
    c.painter.drawPath(water);
}

void draw(Canvas &c, const Lakes &lakes)
{
    const double top = c.y(lakes.top);
    const double bottom = c.y(lakes.bottom);
    for (int i = 0; i < lakes.count; ++i) {
        const double y = c.random.uniform(top, bottom);
        const double t = Canvas::depth(y, top, bottom);
        const double width = c.width * (0.08 + 0.2 * t) * c.random.uniform(0.6, 1.4);
        const double height = width * (0.06 + 0.08 * t);
        const double x = c.random.uniform(0, c.width);
        QPainterPath lake;
        lake.setFillRule(Qt::WindingFill);
        for (int k = 0; k < 3; ++k) {
            const QPointF centre{x + width * c.random.uniform(-0.3, 0.3), y + height * c.random.uniform(-0.3, 0.3)};
            const QSizeF radii{width * c.random.uniform(0.3, 0.5), height * c.random.uniform(0.35, 0.5)};
            lake.addEllipse(centre, radii.width(), radii.height());
        }
        c.painter.setPen(QPen(colour(lakes.rim), 1.5 + 2 * t));
        c.painter.setBrush(colour(lakes.colour));
        c.painter.drawPath(lake.simplified());
        c.painter.setPen(QPen(colour(0xFFFFFF, 90), 1 + t));
        c.painter.drawLine(QPointF(x - width * 0.2, y - height * 0.1), QPointF(x + width * 0.1, y - height * 0.1));
    }
}

void drawPine(QPainter &painter, QPointF foot, double size, QColor body, QColor light, bool snowy)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x4A, 0x36, 0x26));
    painter.drawRect(QRectF(foot.x() - size * 0.03, foot.y() - size * 0.12, size * 0.06, size * 0.12));
    constexpr int tiers = 4;
    for (int k = 0; k < tiers; ++k) {
        const double bottom = foot.y() - size * (0.08 + 0.2 * k);
        const double half = size * 0.24 * (1 - 0.2 * k);
        const double apex = bottom - size * 0.36;
        painter.setBrush(body);
        painter.drawPolygon(QPolygonF{{foot.x() - half, bottom}, {foot.x(), apex}, {foot.x() + half, bottom}});
        painter.setBrush(light);
        if (snowy)
            painter.drawPolygon(QPolygonF{{foot.x() - half * 0.8, bottom - size * 0.04}, {foot.x(), apex},
                                          {foot.x() + half * 0.55, bottom - size * 0.07},
                                          {foot.x(), bottom - size * 0.1}});
        else
            painter.drawPolygon(
                    QPolygonF{{foot.x() - half, bottom}, {foot.x(), apex}, {foot.x() - half * 0.2, bottom}});
    }
}

void drawBroadleaf(QPainter &painter, QPointF foot, double size, QColor body, QColor light, Random &random)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x4A, 0x36, 0x26));
    painter.drawRect(QRectF(foot.x() - size * 0.05, foot.y() - size * 0.4, size * 0.1, size * 0.4));
    const QPointF crown(foot.x(), foot.y() - size * 0.62);
    painter.setBrush(body);
    for (int k = 0; k < 4; ++k)
        painter.drawEllipse(crown + QPointF{random.uniform(-0.15, 0.15), random.uniform(-0.1, 0.1)} * size,
                            size * 0.26, size * 0.23);
    painter.setBrush(light);
    painter.drawEllipse(crown + QPointF(-0.09, -0.1) * size, size * 0.14, size * 0.11);
}

void drawCypress(QPainter &painter, QPointF foot, double size, QColor body, QColor light)
{
    const double half = size * 0.11;
    QPainterPath flame;
    flame.moveTo(foot);
    flame.cubicTo(foot + QPointF(-half * 1.6, -size * 0.3), foot + QPointF(-half, -size * 0.75),
                  foot + QPointF(0, -size));
    flame.cubicTo(foot + QPointF(half, -size * 0.75), foot + QPointF(half * 1.6, -size * 0.3), foot);
    painter.setPen(Qt::NoPen);
    painter.fillPath(flame, body);
    QPainterPath lit;
    lit.moveTo(foot + QPointF(-half * 0.3, 0));
    lit.cubicTo(foot + QPointF(-half * 1.5, -size * 0.3), foot + QPointF(-half, -size * 0.7),
                foot + QPointF(0, -size));
    lit.cubicTo(foot + QPointF(-half * 0.5, -size * 0.6), foot + QPointF(-half * 0.6, -size * 0.3),
                foot + QPointF(-half * 0.3, 0));
    painter.fillPath(lit, light);
}

void draw(Canvas &c, const Trees &trees)
{
    const double top = c.y(trees.top);
    const double bottom = c.y(trees.bottom);
    std::vector<QPointF> feet;
    for (int i = 0; i < trees.count; ++i)
        feet.push_back(QPointF{c.random.uniform(c.x(trees.left), c.x(trees.right)), c.random.uniform(top, bottom)});
    // Far trees first, so the near ones stand in front of them.
    std::sort(feet.begin(), feet.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
    for (const QPointF foot : feet) {
        const double nearness = Canvas::depth(foot.y(), top, bottom);
        const double size = c.y(trees.size) * (0.35 + 0.65 * nearness) * c.random.uniform(0.8, 1.2);
        const QColor body = colour(mix(trees.colour, 0x000000, c.random.uniform(0, 0.2)));
        const QColor light = colour(trees.light, trees.kind == TreeKind::SnowyPine ? 240 : 150);
        switch (trees.kind) {
        case TreeKind::Pine:
        case TreeKind::SnowyPine:
            drawPine(c.painter, foot, size, body, light, trees.kind == TreeKind::SnowyPine);
            break;
        case TreeKind::Broadleaf:
            drawBroadleaf(c.painter, foot, size, body, light, c.random);
            break;
        case TreeKind::Cypress:
            drawCypress(c.painter, foot, size, body, light);
            break;
        }
    }
}

void drawMosque(QPainter &painter, QPointF foot, double size, Random &random)
{
    const double width = size * 0.9;
    painter.drawRect(QRectF(foot.x() - width / 2, foot.y() - size * 0.22, width, size * 0.22));
    painter.drawEllipse(QPointF(foot.x(), foot.y() - size * 0.22), size * 0.26, size * 0.24);
    painter.drawRect(QRectF(foot.x() - size * 0.006, foot.y() - size * 0.56, size * 0.012, size * 0.1));
    for (double side : {-1.0, 1.0})
        painter.drawEllipse(QPointF(foot.x() + side * size * 0.3, foot.y() - size * 0.2), size * 0.13, size * 0.11);
    const int pairs = 1 + random.below(2);
    for (int k = 0; k < pairs; ++k) {
        for (double side : {-1.0, 1.0}) {
            const double x = foot.x() + side * (width / 2 + size * 0.08 + k * size * 0.14);
            const double height = size * (0.85 - 0.1 * k);
            const double half = size * 0.022;
            painter.drawRect(QRectF(x - half, foot.y() - height, 2 * half, height));
            painter.drawRect(QRectF(x - half * 1.8, foot.y() - height * 0.72, 3.6 * half, size * 0.025));
            painter.drawPolygon(QPolygonF{{x - half * 1.2, foot.y() - height}, {x, foot.y() - height - size * 0.16},
                                          {x + half * 1.2, foot.y() - height}});
        }
    }
}

void drawWindmill(QPainter &painter, QPointF foot, double size, QColor body, QColor sails, double angle)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawPolygon(QPolygonF{{foot.x() - size * 0.19, foot.y()}, {foot.x() - size * 0.1, foot.y() - size * 0.6},
                                  {foot.x() + size * 0.1, foot.y() - size * 0.6}, {foot.x() + size * 0.19, foot.y()}});
    painter.drawEllipse(QPointF(foot.x(), foot.y() - size * 0.6), size * 0.12, size * 0.08);
    painter.setBrush(QColor(0x2A, 0x22, 0x1C));
    painter.drawRect(QRectF(foot.x() - size * 0.04, foot.y() - size * 0.14, size * 0.08, size * 0.14));

    const QPointF hub(foot.x(), foot.y() - size * 0.6);
    painter.save();
    painter.translate(hub);
    painter.rotate(angle);
    for (int k = 0; k < 4; ++k) {
        painter.setPen(QPen(body, size * 0.025));
        painter.drawLine(QPointF(0, 0), QPointF(size * 0.55, 0));
        painter.setPen(QPen(body, size * 0.01));
        painter.setBrush(sails);
        painter.drawRect(QRectF(size * 0.12, size * 0.015, size * 0.42, size * 0.1));
        painter.rotate(90);
    }
    painter.restore();
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawEllipse(hub, size * 0.035, size * 0.035);
}

void drawFactory(Canvas &c, QPointF foot, double size, QColor body, QColor stripes)
{
    QPainter &painter = c.painter;
    const double width = size * c.random.uniform(0.9, 1.5);
    const double hall = size * c.random.uniform(0.25, 0.38);
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawRect(QRectF(foot.x() - width / 2, foot.y() - hall, width, hall));
    const int teeth = 4 + c.random.below(3);
    for (int k = 0; k < teeth; ++k) {
        const double left = foot.x() - width / 2 + width * k / teeth;
        painter.drawPolygon(QPolygonF{{left, foot.y() - hall}, {left, foot.y() - hall - size * 0.12},
                                      {left + width / teeth, foot.y() - hall}});
    }
    const int chimneys = 1 + c.random.below(3);
    for (int k = 0; k < chimneys; ++k) {
        const double x = foot.x() + width * c.random.uniform(-0.4, 0.4);
        const double height = size * c.random.uniform(0.75, 1.05);
        const double half = size * 0.035;
        painter.setBrush(body);
        painter.drawRect(QRectF(x - half, foot.y() - height, 2 * half, height));
        painter.setBrush(stripes);
        for (double band : {0.08, 0.22})
            painter.drawRect(QRectF(x - half, foot.y() - height + height * band, 2 * half, size * 0.04));
        for (int puff = 0; puff < 12; ++puff) {
            const double t = puff / 11.0;
            const double radius = size * (0.05 + 0.16 * t);
            painter.setBrush(colour(mix(0x6F6F6F, 0xB8B8B4, t), int(170 * (1 - 0.6 * t))));
            painter.drawEllipse(QPointF(x + size * 1.1 * t * t + c.random.uniform(-0.03, 0.03) * size,
                                        foot.y() - height - size * 0.5 * t - radius * 0.5),
                                radius, radius * 0.8);
        }
    }
}

void drawFarm(QPainter &painter, QPointF foot, double size, QColor walls, QColor roof)
{
    const double width = size * 1.1;
    painter.setPen(Qt::NoPen);
    painter.setBrush(walls);
    painter.drawRect(QRectF(foot.x() - width / 2, foot.y() - size * 0.5, width, size * 0.5));
    painter.setBrush(roof);
    const double eaves = foot.y() - size * 0.48;
    const double ridge = foot.y() - size;
    painter.drawPolygon(QPolygonF{{foot.x() - width * 0.58, eaves}, {foot.x() - width * 0.3, ridge},
                                  {foot.x() + width * 0.3, ridge}, {foot.x() + width * 0.58, eaves}});
    painter.setBrush(QColor(0x40, 0x38, 0x30));
    painter.drawRect(QRectF(foot.x() - width * 0.3, foot.y() - size * 0.36, size * 0.14, size * 0.14));
    painter.drawRect(QRectF(foot.x() + width * 0.15, foot.y() - size * 0.36, size * 0.14, size * 0.14));
}

// The sweep of a draw well, the landmark of the Hungarian plain.
void drawWellSweep(QPainter &painter, QPointF foot, double size, QColor wood)
{
    painter.setPen(QPen(wood, size * 0.04, Qt::SolidLine, Qt::RoundCap));
    const QPointF fork(foot.x(), foot.y() - size * 0.55);
    painter.drawLine(foot, fork);
    const QPointF high(foot.x() + size * 0.55, foot.y() - size);
    const QPointF low(foot.x() - size * 0.3, foot.y() - size * 0.35);
    painter.setPen(QPen(wood, size * 0.025, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(low, high);
    painter.setPen(QPen(wood, size * 0.01));
    painter.drawLine(high, QPointF(high.x(), foot.y() - size * 0.12));
    painter.setPen(Qt::NoPen);
    painter.setBrush(wood);
    painter.drawRect(QRectF(high.x() - size * 0.09, foot.y() - size * 0.12, size * 0.18, size * 0.12));
}

void drawRuin(Canvas &c, QPointF foot, double size, QColor walls, QColor firelight)
{
    const double width = size * c.random.uniform(0.5, 1.0);
    QPolygonF outline{{foot.x() - width / 2, foot.y()}};
    constexpr int notches = 7;
    for (int k = 0; k <= notches; ++k)
        outline << QPointF(foot.x() - width / 2 + width * k / notches, foot.y() - size * c.random.uniform(0.35, 1));
    outline << QPointF(foot.x() + width / 2, foot.y());
    c.painter.setPen(Qt::NoPen);
    c.painter.setBrush(walls);
    c.painter.drawPolygon(outline);
    c.painter.setBrush(firelight);
    for (int k = 0; k < 3; ++k) {
        const double left = foot.x() - width * 0.35 + k * width * 0.27;
        c.painter.drawRect(QRectF(left, foot.y() - size * 0.3, width * 0.12, size * 0.14));
    }
}

void drawCastle(QPainter &painter, QPointF foot, double size, QColor walls, QColor roofs)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(walls);
    painter.drawRect(QRectF(foot.x() - size * 0.5, foot.y() - size * 0.45, size, size * 0.45));
    painter.setBrush(roofs);
    const double eaves = foot.y() - size * 0.45;
    const double ridge = foot.y() - size * 0.65;
    painter.drawPolygon(QPolygonF{{foot.x() - size * 0.5, eaves}, {foot.x() - size * 0.38, ridge},
                                  {foot.x() + size * 0.38, ridge}, {foot.x() + size * 0.5, eaves}});
    for (double side : {-1.0, 1.0}) {
        const double x = foot.x() + side * size * 0.55;
        painter.setBrush(walls);
        painter.drawRect(QRectF(x - size * 0.12, foot.y() - size * 0.7, size * 0.24, size * 0.7));
        painter.setBrush(roofs);
        painter.drawPolygon(QPolygonF{{x - size * 0.15, foot.y() - size * 0.7}, {x, foot.y() - size * 1.05},
                                      {x + size * 0.15, foot.y() - size * 0.7}});
    }
}

void draw(Canvas &c, const Buildings &buildings)
{
    const double base = c.y(buildings.base);
    const double size = c.y(buildings.size);
    const double left = c.x(buildings.left);
    const double right = c.x(buildings.right);
    const QColor body = colour(buildings.colour);
    const QColor accent = colour(buildings.accent);
    c.painter.setPen(Qt::NoPen);
    c.painter.setBrush(body);

    if (buildings.kind == BuildingKind::Mosques) {
        // The old town's roofs between and around the mosques.
        for (double x = left; x < right;) {
            const double width = size * c.random.uniform(0.08, 0.2);
            const double height = size * c.random.uniform(0.08, 0.22);
            c.painter.setBrush(body);
            c.painter.drawRect(QRectF(x, base - height, width + 1, height + 1));
            if (c.random.below(3) == 0) {
                c.painter.setBrush(accent);
                c.painter.drawRect(QRectF(x + width * 0.4, base - height * 0.6, 2, 2));
            }
            x += width;
        }
        c.painter.setBrush(body);
    }

    for (int i = 0; i < buildings.count; ++i) {
        const double slot = (i + c.random.uniform(0.25, 0.75)) / buildings.count;
        QPointF foot(left + (right - left) * slot, base);
        double scale = c.random.uniform(0.75, 1.0);
        if (buildings.kind == BuildingKind::Windmills || buildings.kind == BuildingKind::Farms) {
            // Spread over the plain in depth, smaller the farther away.
            const double t = c.random.uniform(0, 1);
            foot.ry() += size * 0.6 * t;
            scale = 0.5 + 0.5 * t;
        }
        switch (buildings.kind) {
        case BuildingKind::Mosques:
            drawMosque(c.painter, foot, size * scale, c.random);
            break;
        case BuildingKind::Windmills:
            drawWindmill(c.painter, foot, size * scale, body, accent, c.random.uniform(0, 90));
            break;
        case BuildingKind::Factories:
            drawFactory(c, foot, size * scale, body, accent);
            break;
        case BuildingKind::Farms:
            drawFarm(c.painter, foot, size * scale, body, accent);
            break;
        case BuildingKind::WellSweeps:
            drawWellSweep(c.painter, foot, size * scale, body);
            break;
        case BuildingKind::Ruins:
            drawRuin(c, foot, size * scale, body, accent);
            break;
        case BuildingKind::Castle:
            drawCastle(c.painter, foot, size * scale, body, accent);
            break;
        }
    }
}

// The outline of a line of cliffs, sampled from the vanishing point (index 0)
// to the picture's side; creases are the samples where one headland ends.
struct CliffEdges
{
    static constexpr int levels = 6;
    static constexpr int steps = 1 << levels;

    QPolygonF top;
    QPolygonF foot;
    std::vector<int> creases;
};

CliffEdges cliffEdges(Canvas &c, const Cliff &cliff, QPointF vanish, QPointF sideTop, QPointF sideFoot)
{
    constexpr int steps = CliffEdges::steps;
    CliffEdges edges;
    // Headlands are wider the nearer they are.
    edges.creases.push_back(0);
    while (edges.creases.back() < steps) {
        const int last = edges.creases.back();
        edges.creases.push_back(std::min(steps, last + 4 + c.random.below(4) + last / 3));
    }
    // A sliver of a headland at the picture's side would stand up as a spike.
    const std::size_t count = edges.creases.size();
    if (count > 2 && 2 * (steps - edges.creases[count - 2]) < edges.creases[count - 2] - edges.creases[count - 3])
        edges.creases.erase(edges.creases.end() - 2);

    const std::vector<double> coves = fractalLine(c.random, CliffEdges::levels, 0.6);
    std::size_t headland = 0;
    double stature = 1;
    for (int s = 0; s <= steps; ++s) {
        if (s >= edges.creases[headland + 1] && headland + 2 < edges.creases.size()) {
            ++headland;
            stature = 1 - cliff.undulation * c.random.uniform(0, 1);
        }
        // Each headland's top rounds off towards the next nearer one.
        const int from = edges.creases[headland];
        const double u = double(s - from) / double(edges.creases[headland + 1] - from);
        const double rise = stature * (1 - cliff.undulation * (1 - std::sin(pi * std::min(1.0, u * 1.3))));
        const double t = double(s) / steps;
        const QPointF top = lerp(vanish, sideTop, t);
        const QPointF foot = lerp(vanish, sideFoot, t);
        edges.top << QPointF(top.x(), foot.y() + (top.y() - foot.y()) * rise);
        edges.foot << foot + QPointF(0, coves[std::size_t(s)] * t * c.height * 0.03);
    }
    return edges;
}

void drawCliffFace(Canvas &c, const Cliff &cliff, const CliffEdges &edges, QPointF sideTop, QPointF sideFoot)
{
    const QPointF vanish = edges.top.front();
    // Buttresses and gullies: facets that catch more or less of the light.
    c.painter.setPen(Qt::NoPen);
    for (int s = 0; s < CliffEdges::steps;) {
        const int next = std::min(CliffEdges::steps, s + 1 + c.random.below(5));
        const bool lit = c.random.below(3) == 0;
        c.painter.setBrush(lit ? colour(0xFFFFFF, int(c.random.uniform(10, 30)))
                               : colour(cliff.shade, int(c.random.uniform(0, 60))));
        c.painter.drawPolygon(QPolygonF{edges.top[s], edges.top[next], edges.foot[next], edges.foot[s]});
        s = next;
    }
    // The sheer end of each headland faces the light.
    c.painter.setBrush(colour(0xFFFFFF, 45));
    for (std::size_t k = 1; k + 1 < edges.creases.size(); ++k) {
        const auto s = qsizetype(edges.creases[k]);
        c.painter.drawPolygon(QPolygonF{edges.top[s - 1], edges.top[s], edges.foot[s], edges.foot[s - 1]});
    }
    for (int k = 1; k < 6; ++k) {
        const double share = (k + c.random.uniform(-0.3, 0.3)) / 6;
        const int alpha = int(c.random.uniform(30, 70));
        c.painter.setPen(QPen(colour(cliff.shade, alpha), c.random.uniform(1, 2)));
        c.painter.drawLine(vanish, lerp(sideTop, sideFoot, share));
    }
    // Darker towards the wet foot.
    QLinearGradient wet(0, sideTop.y(), 0, sideFoot.y());
    wet.setColorAt(0, colour(cliff.shade, 0));
    wet.setColorAt(1, colour(cliff.shade, 150));
    c.painter.fillRect(c.bounds(), wet);
}

void drawCliffRim(Canvas &c, const Cliff &cliff, const CliffEdges &edges)
{
    constexpr int steps = CliffEdges::steps;
    QPolygonF turf = edges.top;
    for (qsizetype s = steps; s >= 0; --s)
        turf << edges.top[s] + QPointF(0, 1 + c.height * 0.025 * double(s) / steps);
    c.painter.setPen(Qt::NoPen);
    c.painter.setBrush(colour(cliff.cap));
    c.painter.drawPolygon(turf);
    // Bushes along the rim, standing out against the sky.
    for (qsizetype s = 1; s <= steps; ++s) {
        const double t = double(s) / steps;
        for (int k = 0; k < 2; ++k) {
            const double radius = 1 + 4 * t * c.random.uniform(0.4, 1.2);
            const QPointF at = lerp(edges.top[s - 1], edges.top[s], c.random.uniform(0, 1));
            c.painter.setBrush(colour(mix(cliff.cap, 0x000000, c.random.uniform(0, 0.12))));
            c.painter.drawEllipse(at + QPointF(0, radius * 0.5), radius * 1.3, radius * 0.7);
        }
    }
}

void drawSurf(Canvas &c, const Cliff &cliff, const CliffEdges &edges)
{
    const double seaward = cliff.onRight ? -1 : 1;
    c.painter.setPen(Qt::NoPen);
    for (qsizetype s = 1; s <= CliffEdges::steps; ++s) {
        const double t = double(s) / CliffEdges::steps;
        for (int k = 0; k < 3; ++k) {
            const QPointF at = edges.foot[s] + QPointF(seaward * c.random.uniform(0, 0.03) * c.width * t, 0);
            c.painter.setBrush(colour(0xF4F8FA, int(c.random.uniform(110, 220))));
            c.painter.drawEllipse(at, 2 + 16 * t * c.random.uniform(0.5, 1.2), 1 + 4 * t);
        }
    }
}

void draw(Canvas &c, const Cliff &cliff)
{
    const QPointF vanish = c.at(cliff.vanish);
    const double side = cliff.onRight ? c.width + 2 : -2;
    const QPointF sideTop(side, c.y(cliff.top));
    const QPointF sideFoot(side, c.y(cliff.foot));
    const CliffEdges edges = cliffEdges(c, cliff, vanish, sideTop, sideFoot);

    QPolygonF outline = edges.top;
    for (auto p = edges.foot.crbegin(); p != edges.foot.crend(); ++p)
        outline << *p;
    QPainterPath rock;
    rock.addPolygon(outline);
    rock.closeSubpath();
    QLinearGradient haze(vanish, sideTop);
    haze.setColorAt(0, colour(mix(cliff.face, cliff.shade, 0.45)));
    haze.setColorAt(1, colour(cliff.face));
    c.painter.fillPath(rock, haze);

    c.painter.save();
    c.painter.setClipPath(rock);
    drawCliffFace(c, cliff, edges, sideTop, sideFoot);
    c.painter.restore();
    drawCliffRim(c, cliff, edges);
    if (cliff.surf)
        drawSurf(c, cliff, edges);
}

void draw(Canvas &c, const Volcano &volcano)
{
    const double x = c.x(volcano.x);
    const double base = c.y(volcano.base);
    const double peak = base - c.y(volcano.height);
    const double half = c.x(volcano.width) / 2;
    const double crater = half * 0.14;
    QPainterPath cone;
    cone.moveTo(x - half, base);
    cone.quadTo(x - half * 0.35, base - (base - peak) * 0.35, x - crater, peak);
    cone.lineTo(x + crater, peak);
    cone.quadTo(x + half * 0.35, base - (base - peak) * 0.35, x + half, base);
    cone.closeSubpath();
    QLinearGradient rock(0, peak, 0, base);
    rock.setColorAt(0, colour(mix(volcano.colour, volcano.lava, 0.3)));
    rock.setColorAt(0.2, colour(volcano.colour));
    rock.setColorAt(1, colour(mix(volcano.colour, 0x000000, 0.3)));
    c.painter.fillPath(cone, rock);

    c.painter.save();
    c.painter.setClipPath(cone);
    for (int stream = 0; stream < 3; ++stream) {
        QPolygonF flow{QPointF(x + c.random.uniform(-crater, crater), peak)};
        const double lean = c.random.uniform(-0.6, 0.6);
        for (int k = 1; k < 12; ++k)
            flow << flow.back() + QPointF(half * (lean * 0.06 + c.random.uniform(-0.04, 0.04)), (base - peak) * 0.055);
        c.painter.setPen(QPen(colour(volcano.lava, 90), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        c.painter.drawPolyline(flow);
        c.painter.setPen(QPen(colour(mix(volcano.lava, 0xFFF0A0, 0.4)), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        c.painter.drawPolyline(flow);
    }
    c.painter.restore();
    glow(c.painter, QPointF(x, peak), half * 0.5, volcano.lava, 220);
}

void draw(Canvas &c, const Smoke &smoke)
{
    const QPointF foot = c.at(smoke.foot);
    const double height = c.y(smoke.height);
    const double width = c.y(smoke.width);
    constexpr int puffs = 40;
    c.painter.setPen(Qt::NoPen);
    // From the top down, so the dense foot of the column covers its thin end.
    for (int k = puffs - 1; k >= 0; --k) {
        const double t = double(k) / (puffs - 1);
        const double radius = width * (0.2 + 0.8 * t) * c.random.uniform(0.8, 1.2);
        const QPointF centre = foot + QPointF(c.x(smoke.drift) * t * t + c.random.uniform(-0.3, 0.3) * radius,
                                              -height * t);
        c.painter.setBrush(colour(mix(smoke.colour, 0x000000, 0.35 * (1 - t)), int(200 * (1 - 0.75 * t))));
        c.painter.drawEllipse(centre, radius, radius * 0.8);
    }
}

void drawFlame(QPainter &painter, QPointF foot, double width, double height, double lean, QColor fill)
{
    QPainterPath flame;
    flame.moveTo(foot.x() - width / 2, foot.y());
    flame.cubicTo(foot.x() - width / 2, foot.y() - height * 0.5, foot.x() - width * 0.1, foot.y() - height * 0.7,
                  foot.x() + lean, foot.y() - height);
    flame.cubicTo(foot.x() + width * 0.1, foot.y() - height * 0.7, foot.x() + width / 2, foot.y() - height * 0.5,
                  foot.x() + width / 2, foot.y());
    flame.closeSubpath();
    painter.fillPath(flame, fill);
}

void draw(Canvas &c, const Fires &fires)
{
    for (int i = 0; i < fires.count; ++i) {
        const QPointF foot{c.random.uniform(c.x(fires.left), c.x(fires.right)),
                           c.y(fires.base) + c.random.uniform(-0.01, 0.03) * c.height};
        const double size = c.y(fires.size) * c.random.uniform(0.5, 1.0);
        glow(c.painter, foot - QPointF(0, size * 0.3), size * 2.4, 0xFF6A10, 150);
        const std::array<QRgb, 3> heat{0xC8300C, 0xF47A12, 0xFFD84A};
        for (std::size_t layer = 0; layer < heat.size(); ++layer) {
            const double shrink = 1 - 0.28 * double(layer);
            for (int k = 0; k < 3; ++k) {
                const QPointF at = foot + QPointF(c.random.uniform(-0.3, 0.3) * size, 0);
                const double height = size * c.random.uniform(0.7, 1.1) * shrink;
                const double lean = c.random.uniform(-0.15, 0.15) * size;
                drawFlame(c.painter, at, size * 0.45 * shrink, height, lean, colour(heat[layer]));
            }
        }
    }
}

void draw(Canvas &c, const Mist &mist)
{
    const double middle = c.y(mist.y);
    const double half = c.y(mist.height) / 2;
    QLinearGradient band(0, middle - half, 0, middle + half);
    band.setColorAt(0, colour(mist.colour, 0));
    band.setColorAt(0.5, colour(mist.colour, mist.alpha));
    band.setColorAt(1, colour(mist.colour, 0));
    c.painter.fillRect(QRectF(0, middle - half, c.width, 2 * half), band);
}

void draw(Canvas &c, const Rain &rain)
{
    for (int i = 0; i < rain.count; ++i) {
        const QPointF from{c.random.uniform(-0.1, 1.1) * c.width, c.random.uniform(-0.1, 1) * c.height};
        const double length = c.height * c.random.uniform(0.03, 0.08);
        c.painter.setPen(QPen(colour(rain.colour, int(c.random.uniform(50, 130))), 1));
        c.painter.drawLine(from, from + QPointF(rain.slant * length, length));
    }
}

QPolygonF zigzag(Random &random, QPointF from, QPointF to, int segments, double jitter)
{
    QPolygonF bolt{from};
    for (int k = 1; k < segments; ++k)
        bolt << from + (to - from) * (double(k) / segments) + QPointF(random.uniform(-jitter, jitter), 0);
    bolt << to;
    return bolt;
}

void draw(Canvas &c, const Lightning &lightning)
{
    const QPointF from = c.at(lightning.from);
    const QPointF to = c.at(lightning.to);
    std::vector<QPolygonF> bolts{zigzag(c.random, from, to, 14, c.width * 0.025)};
    for (int branch = 0; branch < 3; ++branch) {
        const QPointF start = bolts.front()[3 + branch * 3];
        const QPointF end
                = start + QPointF{c.random.uniform(-0.12, 0.12) * c.width, c.random.uniform(0.08, 0.18) * c.height};
        bolts.push_back(zigzag(c.random, start, end, 6, c.width * 0.012));
    }
    glow(c.painter, from + (to - from) * 0.3, c.height * 0.45, lightning.colour, 70);
    c.painter.save();
    c.painter.setCompositionMode(QPainter::CompositionMode_Plus);
    for (const auto &[width, alpha] : {std::pair{12.0, 30}, std::pair{6.0, 60}})
        for (const QPolygonF &bolt : bolts) {
            c.painter.setPen(QPen(colour(lightning.colour, alpha), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            c.painter.drawPolyline(bolt);
        }
    c.painter.restore();
    for (std::size_t i = 0; i < bolts.size(); ++i) {
        c.painter.setPen(QPen(colour(0xFFFFFF), i == 0 ? 2.5 : 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        c.painter.drawPolyline(bolts[i]);
    }
}

void draw(Canvas &c, const Fireworks &fireworks)
{
    const std::array<QRgb, 6> shells{0xFFD23C, 0xE8262E, 0xFFFFFF, 0x2F5BE0, 0x2FD05A, 0xE040C0};
    c.painter.setPen(Qt::NoPen);
    for (int i = 0; i < fireworks.count; ++i) {
        const QPointF centre{c.random.uniform(c.x(fireworks.left), c.x(fireworks.right)),
                             c.random.uniform(c.y(fireworks.top), c.y(fireworks.bottom))};
        const double radius = c.height * c.random.uniform(0.07, 0.12);
        const QRgb shell = shells[std::size_t(c.random.below(int(shells.size())))];
        glow(c.painter, centre, radius * 0.8, shell, 90);
        constexpr int rays = 26;
        for (int ray = 0; ray < rays; ++ray) {
            const double angle = 2 * pi * (ray + c.random.uniform(-0.2, 0.2)) / rays;
            const double reach = radius * c.random.uniform(0.8, 1.05);
            for (double d = 0.3; d <= 1.0; d += 0.1) {
                // Sparks sag as they fly out.
                const QPointF spark = centre + QPointF(std::cos(angle), std::sin(angle)) * reach * d
                                      + QPointF(0, radius * 0.2 * d * d);
                c.painter.setBrush(colour(mix(0xFFFFFF, shell, d), int(255 * (1.2 - d * 0.5))));
                c.painter.drawEllipse(spark, 1 + 1.6 * d, 1 + 1.6 * d);
            }
        }
    }
}

void draw(Canvas &c, const Formation &formation)
{
    const double length = c.x(formation.length);
    const double span = length * jetDesignSize.height() / jetDesignSize.width();
    const std::array<QRgb, 3> trails{0xFFFFFF, 0x1C3F94, 0xD6281E};
    std::vector<QPointF> slots;
    for (int k = 0; k < formation.count; ++k) {
        const int rank = (k + 1) / 2;
        const double side = k % 2 == 0 ? 1 : -1;
        slots.emplace_back(-rank * length * 1.1, side * rank * length * 0.8);
    }
    c.painter.save();
    c.painter.translate(c.at(formation.leader));
    c.painter.rotate(formation.heading);
    for (std::size_t k = 0; k < slots.size(); ++k) {
        QLinearGradient trail(slots[k].x() - length * 0.4, 0, slots[k].x() - length * 5, 0);
        trail.setColorAt(0, colour(trails[k % trails.size()], 220));
        trail.setColorAt(1, colour(trails[k % trails.size()], 0));
        c.painter.fillRect(QRectF(slots[k].x() - length * 5, slots[k].y() - span * 0.07, length * 4.6, span * 0.14),
                           trail);
    }
    // Every state of the alliance flies in the parade: the leader for the
    // first, the jets behind in turn.
    for (std::size_t k = 0; k < slots.size(); ++k)
        paintJet(c.painter, QRectF(slots[k].x() - length / 2, slots[k].y() - span / 2, length, span),
                 alliance[k % alliance.size()]);
    c.painter.restore();
}

void drawWavingFlag(Canvas &c, Flag flag, QPointF hoist, double height)
{
    const double width = height * 1.5;
    const QImage picture = flagImage(flag, QSize(int(width), int(height)));
    const double phase = c.random.uniform(0, 2 * pi);
    constexpr double strip = 2;
    c.painter.setPen(Qt::NoPen);
    for (double x = 0; x < width; x += strip) {
        const double u = x / width;
        const double wave = height * 0.09 * u * std::sin(phase + 2 * pi * 1.2 * u);
        const double slope = std::cos(phase + 2 * pi * 1.2 * u);
        const QRectF target(hoist.x() + x, hoist.y() + wave, strip + 0.5, height);
        c.painter.drawImage(target, picture, QRectF(x, 0, strip, height));
        c.painter.fillRect(target, slope > 0 ? colour(0xFFFFFF, int(40 * slope)) : colour(0x000000, int(-60 * slope)));
    }
}

void draw(Canvas &c, const FlagPoles &poles)
{
    const double base = c.y(poles.base);
    const double height = c.y(poles.height);
    for (std::size_t i = 0; i < alliance.size(); ++i) {
        const double x = c.x(poles.left + (poles.right - poles.left) * double(i) / double(alliance.size() - 1));
        c.painter.setPen(Qt::NoPen);
        c.painter.setBrush(colour(0xD8D8D0));
        c.painter.drawRect(QRectF(x - 2, base - height, 4, height));
        c.painter.setBrush(colour(0xE8B828));
        c.painter.drawEllipse(QPointF(x, base - height), 5, 5);
        drawWavingFlag(c, alliance[i], QPointF(x + 2, base - height + 4), height * 0.4);
    }
}

} // namespace

QImage paint(const Scene &scene, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (std::size_t i = 0; i < scene.layers.size(); ++i) {
        Canvas canvas{painter, double(size.width()), double(size.height()),
                      Random(scene.seed * 1000003 + (i + 1) * 7919)};
        std::visit([&](const auto &layer) { draw(canvas, layer); }, scene.layers[i]);
    }
    painter.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace assets::scenery
