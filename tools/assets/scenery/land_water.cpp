// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "painters.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <array>
#include <vector>

namespace assets::scenery {

namespace {

// Scales values so the lowest is 0 and the highest 1.
void normalise(std::vector<double> &values)
{
    // Needs at least one value, as both iterators are dereferenced. They point into the vector the
    // loop overwrites, so the lowest value and the range are copied out first.
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const double lowest = *low;
    // The floor keeps a flat line from dividing by zero; its values all become 0.
    const double range = std::max(*high - lowest, 1e-9);
    for (double &value : values)
        value = (value - lowest) / range;
}

// A rough line by midpoint displacement, 2^levels + 1 values from 0 to 1:
// each level's bumps are roughness times the size of the level above.
std::vector<double> fractalLine(Random &random, int levels, double roughness)
{
    // The power of two lets the step halve evenly down to 1. With levels 2 there are 5 points:
    // step 4 fills index 2, then step 2 fills 1 and 3.
    const std::size_t points = (std::size_t(1) << levels) + 1;
    std::vector<double> line(points);
    line.front() = random.uniform(0, 1);
    line.back() = random.uniform(0, 1);
    double amplitude = 1;
    for (std::size_t step = points - 1; step > 1; step /= 2) {
        for (std::size_t i = step / 2; i < points; i += step)
            line[i] = (line[i - step / 2] + line[i + step / 2]) / 2 + random.uniform(-0.5, 0.5) * amplitude;
        // A small roughness makes the fine bumps die out quickly and leaves a smooth line; one
        // near 1 keeps them almost as large as the coarse ones.
        amplitude *= roughness;
    }
    // Displacement can push values outside 0 to 1, so the line is scaled back at the end.
    normalise(line);
    return line;
}

// Shapes a random line of 257 samples with the ridge's valley and plateau. The result runs from 0
// to 1 and is turned into pixels by the caller.
std::vector<double> ridgeProfile(Random &random, const Ridge &ridge)
{
    std::vector<double> profile = fractalLine(random, 8, ridge.roughness);
    for (std::size_t i = 0; i < profile.size(); ++i) {
        // 1 at both ends and 0 in the middle, so the dip is strongest at the centre. With valley
        // 0.5 the middle sample is halved, while one a quarter of the way along is multiplied by
        // 0.875.
        const double fromMiddle = std::abs(2 * double(i) / double(profile.size() - 1) - 1);
        const double dip = (1 - fromMiddle) * (1 - fromMiddle);
        profile[i] = std::min(profile[i] * (1 - ridge.valley * dip), ridge.plateau);
    }
    // Valley and plateau may have lowered the highest samples; this stretches the line so that its
    // top is 1 again.
    normalise(profile);
    return profile;
}

// Each peak's face towards the next valley on its right, down to a foot on
// the base between them: the side turned from the light.
QPainterPath shadedFaces(const QPolygonF &skyline, double base)
{
    // A peak has no higher sample within 6 places on either side, which passes over small bumps.
    // Since y grows downwards, higher means a smaller y. Equal heights don't disqualify each
    // other, so each sample of a flat top can count as a peak.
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
        // Looks for the lowest sample before the next peak. If the next sample is itself a peak,
        // as on a flat top, valley stays at peak and no face is drawn.
        for (qsizetype k = peak + 1; k < skyline.size() && !isPeak(k); ++k)
            if (skyline[k].y() > skyline[valley].y())
                valley = k;
        if (valley == peak)
            continue;
        QPolygonF face(skyline.begin() + peak, skyline.begin() + valley + 1);
        // The foot lies 60% of the way from peak to valley: for a peak at x 100 and a valley at x
        // 200 it is at 160. This slants the edge between light and shade.
        face << QPointF(skyline[peak].x() + 0.6 * (skyline[valley].x() - skyline[peak].x()), base);
        faces.addPolygon(face);
        faces.closeSubpath();
    }
    return faces;
}

} // namespace

// Lays the land down first, then snow, shade and speckles clipped to it. All of them draw from the
// same generator in turn, so switching the snow on also moves the speckles.
void draw(Canvas &c, const Ridge &ridge)
{
    const double base = c.y(ridge.base);
    const double height = c.y(ridge.height);
    const std::vector<double> profile = ridgeProfile(c.random, ridge);
    // A ridge across the whole picture is stretched 2% beyond both sides, which keeps its ends out
    // of view.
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
    // The land reaches past the bottom of the picture, not just to base, so no gap opens below the
    // ridge; nearer layers paint over the surplus.
    land.lineTo(skyline.back().x(), c.height + 1);
    land.lineTo(skyline.front().x(), c.height + 1);
    land.closeSubpath();

    QLinearGradient fill(0, base - height, 0, base);
    fill.setColorAt(0, colour(ridge.peakColour));
    fill.setColorAt(1, colour(ridge.colour));
    c.painter.fillPath(land, fill);

    c.painter.save();
    // The snowfield and the speckles are drawn larger than the land and rely on this clip to
    // follow the skyline.
    c.painter.setClipPath(land);
    if (ridge.snowLine < 1) {
        // The snow line is measured up from the base: with height 200 and snowLine 0.6 it lies 120
        // pixels above it.
        const double snowY = base - height * ridge.snowLine;
        QPainterPath snowfield;
        snowfield.moveTo(-1, base - height - 1);
        snowfield.lineTo(c.width + 1, base - height - 1);
        // Runs back from right to left along a ragged lower edge. Stopping only at -12 ensures
        // that the last point lies on or beyond the left side.
        for (double x = c.width + 1; x > -12; x -= 12)
            snowfield.lineTo(x, snowY + height * c.random.uniform(-0.08, 0.12));
        snowfield.closeSubpath();
        QLinearGradient snow(0, base - height, 0, snowY);
        snow.setColorAt(0, colour(ridge.snow));
        snow.setColorAt(1, colour(mix(ridge.snow, ridge.peakColour, 0.25)));
        c.painter.fillPath(snowfield, snow);
    }
    if (ridge.shading > 0) {
        // Shade is strongest at the tops: shading 0.5 gives alpha 127 there and 45 at the base.
        QLinearGradient fade(0, base - height, 0, base);
        fade.setColorAt(0, colour(0x000000, int(255 * ridge.shading)));
        fade.setColorAt(1, colour(0x000000, int(90 * ridge.shading)));
        c.painter.fillPath(shadedFaces(skyline, base), fade);
    }
    c.painter.setPen(Qt::NoPen);
    for (int i = 0; i < ridge.speckles; ++i) {
        // Braces make the two draws happen from left to right; in parentheses their order would be
        // up to the compiler and the picture could differ between builds. Speckles above the
        // skyline are clipped away, so fewer than the given number may show.
        const QPointF at{c.random.uniform(c.x(left), c.x(right)), c.random.uniform(base - height, base + height * 0.3)};
        const double radius = c.random.uniform(1.5, 3.2) * (1 + 0.5 * Canvas::depth(at.y(), base - height, base));
        c.painter.setBrush(colour(ridge.speckle, int(c.random.uniform(120, 220))));
        c.painter.drawEllipse(at, radius, radius * 0.8);
    }
    c.painter.restore();
}

// Paints a gradient, then dark strokes, then the glitter on top. In both sets t is the depth from
// horizon (0) to bottom (1), and strokes grow longer and thicker with it.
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
        // An exponent above 1 crowds the strokes towards the horizon: a draw of 0.5 becomes about
        // 0.38.
        const double t = std::pow(c.random.uniform(0, 1), 1.4);
        const double length = c.width * (0.004 + 0.03 * t) * c.random.uniform(0.5, 1.5);
        const QPointF at(c.random.uniform(-0.05, 1.05) * c.width, top + depthRange * t);
        c.painter.setPen(QPen(colour(trough, 70), 1 + 2 * t));
        c.painter.drawLine(at, at + QPointF(length, 0));
    }
    for (int i = 0; i < 420; ++i) {
        const double t = std::pow(c.random.uniform(0, 1), 1.2);
        const bool spread = water.glintX < 0;
        // A single glint forms a column that widens towards the viewer, its spread factor growing
        // from 0.05 at the horizon to 0.30 at the bottom.
        const double offset = spread ? c.random.uniform(-0.55, 0.55) : bell(c.random) * (0.05 + 0.25 * t);
        const double x = ((spread ? 0.5 : water.glintX) + offset) * c.width;
        const double length = c.width * (0.003 + 0.028 * t) * c.random.uniform(0.4, 1.4);
        // Glitter fades with its distance from the column's middle: an offset of 0.1 leaves 0.7 of
        // the alpha, and from a third of the width on nothing is left.
        const double nearness = spread ? 1 : std::max(0.0, 1 - std::abs(offset) * 3);
        c.painter.setPen(QPen(colour(water.glint, int(c.random.uniform(60, 230) * nearness)), 1 + 1.5 * t));
        const double y = top + depthRange * t;
        c.painter.drawLine(QPointF(x - length / 2, y), QPointF(x + length / 2, y));
    }
}

namespace {

// Lines from the vanishing point to the bottom edge, spacing apart there.
std::vector<double> furrowFeet(const Canvas &c, double spacing, double jitter, Random &random)
{
    // Feet reach far beyond the picture because the lines close up towards the horizon. With the
    // vanishing point in the middle they extend two widths to each side and so span the picture
    // from a quarter of the way down. Spacing must be positive and jitter below 1, or the loop
    // might not advance.
    std::vector<double> feet;
    for (double x = -1.5 * c.width; x < 2.5 * c.width; x += spacing * c.width * random.uniform(1 - jitter, 1 + jitter))
        feet.push_back(x);
    return feet;
}

// Where the line from the vanishing point to foot crosses height y.
double alongFurrow(QPointF vanish, double foot, double bottom, double y)
{
    // Similar triangles: from a vanishing point at (400, 300) to foot 1000 on bottom 600, the line
    // crosses y 450 at x 700. The bottom must not lie at the vanishing point's height, which would
    // divide by zero.
    return vanish.x() + (foot - vanish.x()) * (y - vanish.y()) / (bottom - vanish.y());
}

// Fields divided by lines towards the vanishing point and by rows that
// crowd together towards the horizon.
struct FieldGrid
{
    // Where the dividing lines meet the bottom edge, in pixels from left to right; many lie
    // outside the picture.
    std::vector<double> feet;
    // Heights of the cross lines in pixels, from the horizon down to the bottom edge, both
    // included.
    std::vector<double> rows;
};

// Builds the grid once, for drawFields and drawFieldEdges to share; the spacing is random, so a
// second grid would put the hedges off the field boundaries.
FieldGrid fieldGrid(Canvas &c, double top)
{
    constexpr int bands = 12;
    FieldGrid grid{furrowFeet(c, 0.35, 0.6, c.random), {}};
    // The exponent makes the bands grow towards the viewer: the first takes about 1.5% of the
    // depth, the last about 14%.
    for (int j = 0; j <= bands; ++j)
        grid.rows.push_back(top + (c.height - top) * std::pow(double(j) / bands, 1.7));
    return grid;
}

// Fills each cell between two neighbouring lines and two neighbouring rows with a randomly picked
// crop colour, more of which shows the nearer the field is.
void drawFields(Canvas &c, const Ground &ground, double top, const FieldGrid &grid)
{
    const QPointF vanish(c.x(ground.vanishX), top);
    const std::array<QRgb, 4> crops{ground.near, ground.detail, mix(ground.near, ground.detail, 0.5),
                                    mix(ground.far, 0xFFFFFF, 0.12)};
    c.painter.setPen(Qt::NoPen);
    for (std::size_t row = 0; row + 1 < grid.rows.size(); ++row) {
        const double t = Canvas::depth(grid.rows[row], top, c.height);
        for (std::size_t k = 0; k + 1 < grid.feet.size(); ++k) {
            // Crosses a dividing line with a row. On the first row, at the horizon, every line
            // gives the vanishing point, so the farthest fields come out as triangles.
            const auto corner = [&](std::size_t foot, std::size_t edge) {
                return QPointF(alongFurrow(vanish, grid.feet[foot], c.height, grid.rows[edge]), grid.rows[edge]);
            };
            const QRgb crop = crops[std::size_t(c.random.below(int(crops.size())))];
            c.painter.setBrush(colour(mix(ground.far, crop, 0.35 + 0.65 * t)));
            // The corners go round the cell in order; swapping two would make the outline cross
            // itself.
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
    // Each edge is a thin wedge, a point at the horizon and nearWidth wide at the bottom, so it
    // narrows with distance as a pen stroke of fixed width would not.
    for (double foot : grid.feet) {
        const double half = nearWidth / 2;
        c.painter.drawPolygon(QPolygonF{vanish, QPointF(foot - half, c.height), QPointF(foot + half, c.height)});
    }
    // Leaves out the first and last rows, which are the horizon and the picture's bottom edge.
    for (std::size_t row = 1; row + 1 < grid.rows.size(); ++row) {
        const double t = Canvas::depth(grid.rows[row], top, c.height);
        // The minimum width of 0.6 keeps distant lines visible where the scaled width would
        // approach zero.
        c.painter.setPen(QPen(colour(line, int(alpha * (0.3 + 0.7 * t))), std::max(0.6, nearWidth * t * 0.6)));
        c.painter.drawLine(QPointF(0, grid.rows[row]), QPointF(c.width, grid.rows[row]));
    }
}

// The land between the horizon (top) and the bottom of the picture, as each
// texture sees it.
struct Land
{
    // The horizon in pixels.
    double top{};
    // Height in pixels from the horizon to the bottom edge.
    double depth{};
    QPointF vanish;

    // Turns a share of the depth into a height: 0 is the horizon, 1 the bottom edge. With top 300
    // and depth 300, 0.5 gives 450.
    double y(double t) const { return top + depth * t; }
};

void drawFurrows(Canvas &c, const Ground &ground, const Land &land)
{
    // Wind and cloud shadows passing over the crop.
    c.painter.setPen(Qt::NoPen);
    // The faint alpha lets overlapping shadows deepen gradually.
    c.painter.setBrush(colour(ground.detail, 45));
    for (int i = 0; i < 14; ++i) {
        const double t = c.random.uniform(0.05, 1);
        c.painter.drawEllipse(QPointF(c.random.uniform(0, c.width), land.y(t)), c.width * 0.25 * t + 20,
                              land.depth * 0.06 * t + 2);
    }
    // The narrow spacing gives some 330 lines over the four widths covered, each with its own
    // strength so that the field doesn't look ruled.
    for (double foot : furrowFeet(c, 0.012, 0.3, c.random)) {
        c.painter.setPen(QPen(colour(ground.detail, int(c.random.uniform(40, 110))), 1.2));
        c.painter.drawLine(land.vanish, QPointF(foot, c.height));
    }
}

void drawVines(Canvas &c, const Ground &ground, const Land &land)
{
    // A row is 2.8% of the width across at the bottom while rows stand about 5.5% apart, so
    // roughly half the ground shows between them.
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
            // At depth t the wedge is half * t wide on either side of its centre line, so
            // scattering by the same amount keeps the leaves' centres on the row.
            const double x = alongFurrow(land.vanish, foot, c.height, land.y(t)) + c.random.uniform(-1, 1) * half * t;
            c.painter.drawEllipse(QPointF(x, land.y(t)), half * t * 0.6, half * t * 0.45);
        }
    }
}

void drawGrass(Canvas &c, const Ground &ground, const Land &land)
{
    for (int i = 0; i < 2400; ++i) {
        // An exponent below 1 moves blades towards the viewer: a draw of 0.5 becomes about 0.62.
        const double t = std::pow(c.random.uniform(0, 1), 0.7);
        const QPointF at(c.random.uniform(0, c.width), land.y(t));
        const double length = 1.5 + 9 * t;
        c.painter.setPen(QPen(colour(ground.detail, int(c.random.uniform(70, 170))), 0.6 + t));
        // Blades grow upwards from their root and lean to either side by up to 0.4 of their
        // length.
        c.painter.drawLine(at, at + QPointF(c.random.uniform(-0.4, 0.4) * length, -length));
    }
}

void drawRipples(Canvas &c, const Ground &ground, const Land &land)
{
    // Without this an earlier brush would fill the open curves.
    c.painter.setBrush(Qt::NoBrush);
    for (int k = 1; k < 40; ++k) {
        // Ripples crowd towards the horizon; their wavelength, swing and pen width all grow with
        // t, the wavelength from about 30 pixels to nearly 170.
        const double t = std::pow(k / 40.0, 1.6);
        const double wave = 30 + 140 * t;
        // A phase for each ripple keeps the crests of neighbours from lining up.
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
        // The fixed 10 pixels keep distant drifts from shrinking to dots.
        const double width = c.width * c.random.uniform(0.05, 0.2) * t + 10;
        c.painter.drawEllipse(at, width, land.depth * 0.03 * t + 2);
    }
    for (int i = 0; i < 260; ++i) {
        const double t = c.random.uniform(0, 1);
        c.painter.setBrush(colour(0xFFFFFF, int(c.random.uniform(120, 255))));
        c.painter.drawEllipse(QPointF(c.random.uniform(0, c.width), land.y(t)), 0.6 + t, 0.6 + t);
    }
}

} // namespace

// Lays down the gradient that each texture builds on; where field lines or furrows don't reach the
// sides near the horizon, this gradient stays visible.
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
        // Fields and canals share one grid and differ only in the colour, strength and width of
        // the edges drawn over it.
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

// Samples the centre line from the horizon down and puts a bank on either side, which together
// form a single closed outline.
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
        // The swing is zero at the top, so the river starts exactly at fromX; at the bottom it
        // ends within winding of toX. The square root packs the bends closer together in the
        // distance.
        const double centre = c.x(river.fromX + (river.toX - river.fromX) * t
                                  + river.winding * std::pow(t, 0.8) * std::sin(phase + 10 * std::sqrt(t)));
        // The width grows from 3% of nearWidth to all of it: with nearWidth at 300 pixels, half
        // runs from 4.5 to 150.
        const double half = c.x(river.nearWidth) * (0.03 + 0.97 * std::pow(t, 1.4)) / 2;
        left << QPointF(centre - half, y);
        // Prepending stores the right bank from bottom to top, so appending it to the left bank
        // goes round the river without crossing it.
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
        // Distant lakes are seen at a flatter angle: the height is 6% of the width at the far end
        // and 14% at the near one.
        const double height = width * (0.06 + 0.08 * t);
        const double x = c.random.uniform(0, c.width);
        QPainterPath lake;
        // With the default odd-even rule, places where two ellipses overlap would count as holes.
        lake.setFillRule(Qt::WindingFill);
        for (int k = 0; k < 3; ++k) {
            // Here too the braces fix the order of the random draws, as they do for the radii.
            const QPointF centre{x + width * c.random.uniform(-0.3, 0.3), y + height * c.random.uniform(-0.3, 0.3)};
            const QSizeF radii{width * c.random.uniform(0.3, 0.5), height * c.random.uniform(0.35, 0.5)};
            lake.addEllipse(centre, radii.width(), radii.height());
        }
        c.painter.setPen(QPen(colour(lakes.rim), 1.5 + 2 * t));
        c.painter.setBrush(colour(lakes.colour));
        // Merges the three ellipses into one shape, so the rim follows the shore and doesn't run
        // through the water.
        c.painter.drawPath(lake.simplified());
        c.painter.setPen(QPen(colour(0xFFFFFF, 90), 1 + t));
        c.painter.drawLine(QPointF(x - width * 0.2, y - height * 0.1), QPointF(x + width * 0.1, y - height * 0.1));
    }
}

namespace {

QPointF lerp(QPointF a, QPointF b, double t)
{
    return a + (b - a) * t;
}

// The outline of a line of cliffs, sampled from the vanishing point (index 0)
// to the picture's side; creases are the samples where one headland ends.
struct CliffEdges
{
    // Also sets the length of the line that fractalLine makes for the coves: 6 levels give 65
    // values, one for each sample from 0 to 64.
    static constexpr int levels = 6;
    static constexpr int steps = 1 << levels;

    QPolygonF top;
    QPolygonF foot;
    // Rising sample numbers that begin with 0 and end with steps, so neighbouring entries bound a
    // headland.
    std::vector<int> creases;
};

// Places the headlands first, then walks the samples from far to near and gives each a top and a
// foot. Both edges start exactly at the vanishing point.
CliffEdges cliffEdges(Canvas &c, const Cliff &cliff, QPointF vanish, QPointF sideTop, QPointF sideFoot)
{
    constexpr int steps = CliffEdges::steps;
    CliffEdges edges;
    // Headlands are wider the nearer they are.
    edges.creases.push_back(0);
    while (edges.creases.back() < steps) {
        const int last = edges.creases.back();
        // A headland starting at 0 spans 4 to 7 samples, one starting at 30 spans 14 to 17; the
        // minimum makes the last one end exactly at steps.
        edges.creases.push_back(std::min(steps, last + 4 + c.random.below(4) + last / 3));
    }
    // A sliver of a headland at the picture's side would stand up as a spike.
    const std::size_t count = edges.creases.size();
    // Merges the last headland into the one before if it is less than half as wide. With creases
    // at 40, 60 and 64 the widths are 20 and 4, so 60 is dropped and one headland runs from 40 to
    // 64.
    if (count > 2 && 2 * (steps - edges.creases[count - 2]) < edges.creases[count - 2] - edges.creases[count - 3])
        edges.creases.erase(edges.creases.end() - 2);

    const std::vector<double> coves = fractalLine(c.random, CliffEdges::levels, 0.6);
    std::size_t headland = 0;
    double stature = 1;
    for (int s = 0; s <= steps; ++s) {
        // The second condition stops at the last headland, so creases[headland + 1] stays in range
        // at the final sample.
        if (s >= edges.creases[headland + 1] && headland + 2 < edges.creases.size()) {
            ++headland;
            stature = 1 - cliff.undulation * c.random.uniform(0, 1);
        }
        // Each headland's top rounds off towards the next nearer one.
        const int from = edges.creases[headland];
        const double u = double(s - from) / double(edges.creases[headland + 1] - from);
        // With undulation 0.2 and full stature the top climbs from 0.8 to 1 at u about 0.38, sinks
        // back to 0.8 by 0.77 and stays there, since the minimum stops the sine from going below
        // zero.
        const double rise = stature * (1 - cliff.undulation * (1 - std::sin(pi * std::min(1.0, u * 1.3))));
        const double t = double(s) / steps;
        const QPointF top = lerp(vanish, sideTop, t);
        const QPointF foot = lerp(vanish, sideFoot, t);
        edges.top << QPointF(top.x(), foot.y() + (top.y() - foot.y()) * rise);
        // Coves shift the foot down by up to 3% of the picture's height at the side and by nothing
        // at the vanishing point.
        edges.foot << foot + QPointF(0, coves[std::size_t(s)] * t * c.height * 0.03);
    }
    return edges;
}

// Expects the caller to have clipped to the rock: the layer lines and the final darkening extend
// beyond it.
void drawCliffFace(Canvas &c, const Cliff &cliff, const CliffEdges &edges, QPointF sideTop, QPointF sideFoot)
{
    const QPointF vanish = edges.top.front();
    // Buttresses and gullies: facets that catch more or less of the light.
    c.painter.setPen(Qt::NoPen);
    for (int s = 0; s < CliffEdges::steps;) {
        // Facets span 1 to 5 samples, and the next begins where this one ends, so they cover the
        // face without gaps.
        const int next = std::min(CliffEdges::steps, s + 1 + c.random.below(5));
        const bool lit = c.random.below(3) == 0;
        c.painter.setBrush(lit ? colour(0xFFFFFF, int(c.random.uniform(10, 30)))
                               : colour(cliff.shade, int(c.random.uniform(0, 60))));
        c.painter.drawPolygon(QPolygonF{edges.top[s], edges.top[next], edges.foot[next], edges.foot[s]});
        s = next;
    }
    // The sheer end of each headland faces the light.
    c.painter.setBrush(colour(0xFFFFFF, 45));
    // The first and last creases are the vanishing point and the picture's side, where no headland
    // ends.
    for (std::size_t k = 1; k + 1 < edges.creases.size(); ++k) {
        const auto s = qsizetype(edges.creases[k]);
        c.painter.drawPolygon(QPolygonF{edges.top[s - 1], edges.top[s], edges.foot[s], edges.foot[s - 1]});
    }
    for (int k = 1; k < 6; ++k) {
        // Each line strays at most 0.3 of a gap from its place, so neighbours keep their order and
        // don't cross.
        const double share = (k + c.random.uniform(-0.3, 0.3)) / 6;
        // Drawn in a statement of its own, so that it comes before the pen's width whatever order
        // the compiler evaluates arguments in.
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
    // Returns along the same edge, lowered by 1 pixel in the distance and by 1 plus 2.5% of the
    // picture's height at the side, which makes a band that thickens towards the viewer.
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
            // The centre sits half a radius below the edge and the bush is 0.7 of a radius high,
            // so only 0.2 shows above the rim.
            c.painter.drawEllipse(at + QPointF(0, radius * 0.5), radius * 1.3, radius * 0.7);
        }
    }
}

void drawSurf(Canvas &c, const Cliff &cliff, const CliffEdges &edges)
{
    // Foam spreads away from the rock: to the left of a cliff on the right, otherwise to the
    // right.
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

} // namespace

// Computes the random edges once and passes them to every step, so face, rim and surf fit
// together. The surf draws its random numbers last, so switching it on or off leaves the rock
// unchanged.
void draw(Canvas &c, const Cliff &cliff)
{
    const QPointF vanish = c.at(cliff.vanish);
    // Two pixels outside the picture hide the cliff's cut end.
    const double side = cliff.onRight ? c.width + 2 : -2;
    const QPointF sideTop(side, c.y(cliff.top));
    const QPointF sideFoot(side, c.y(cliff.foot));
    const CliffEdges edges = cliffEdges(c, cliff, vanish, sideTop, sideFoot);

    QPolygonF outline = edges.top;
    // The foot is added in reverse, from the side back to the vanishing point, so the outline
    // closes without crossing itself.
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
    // Rim and surf come after the clip is lifted, because bushes rise above the rock's outline and
    // foam spreads out beyond its foot.
    drawCliffRim(c, cliff, edges);
    if (cliff.surf)
        drawSurf(c, cliff, edges);
}

} // namespace assets::scenery
