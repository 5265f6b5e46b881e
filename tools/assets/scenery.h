// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QPointF>
#include <QRgb>

#include <cstdint>
#include <variant>
#include <vector>

// A picture is a list of layers painted back to front. Positions and sizes are
// fractions of the picture's width (x) and height (y), so a scene reads the
// same at any pixel size; colours are 0xRRGGBB.
namespace assets::scenery {

// The sky's gradient: zenith at the top, middle half-way down to the
// horizon, horizon colour from horizonY down.
struct Sky
{
    QRgb zenith{};
    QRgb middle{};
    QRgb horizon{};
    double horizonY{0.5};
};

// The sun or the moon with its halo; radius in heights.
struct Sun
{
    QPointF centre;
    double radius{};
    QRgb colour{};
    QRgb glow{};
    double glowRadius{};
};

struct Stars
{
    int count{};
    double bottom{0.5};
};

// Curtains of light over a night sky, between top and bottom.
struct Aurora
{
    QRgb colour{};
    QRgb fringe{};
    double top{};
    double bottom{};
};

enum class CloudKind { Fair, Overcast, Streaks };

struct Clouds
{
    CloudKind kind{};
    QRgb light{};
    QRgb shade{};
    double top{};
    double bottom{};
    int count{};
};

// A line of hills or mountains from base up to at most base - height, from
// left to right; one narrower than the picture falls to its base at both ends.
// Roughness 0.3 gives rolling hills, 0.6 jagged peaks; a valley (0 to 1)
// lowers the middle, a plateau below 1 cuts the tops flat at that share of
// the height. The optional parts: snow above snowLine (a share of the height),
// slopes facing right in shade, and a speckle of small blobs, such as a forest
// seen from afar.
struct Ridge
{
    double base{};
    double height{};
    double roughness{0.4};
    double valley{};
    double plateau{1};
    double left{0};
    double right{1};
    QRgb colour{};
    QRgb peakColour{};
    QRgb snow{};
    double snowLine{1};
    double shading{};
    QRgb speckle{};
    int speckles{};
};

// Sea or lake from top to the bottom of the picture, glittering around glintX
// (a glint spread over the whole width when glintX is negative).
struct Water
{
    double top{};
    QRgb far{};
    QRgb near{};
    QRgb glint{};
    double glintX{-1};
};

enum class Texture { Plain, Furrows, Fields, Grass, Ripples, Vines, Canals, Snow };

// Land from top to the bottom of the picture; furrows, vines and field
// boundaries run towards vanishX on the top edge.
struct Ground
{
    double top{};
    QRgb far{};
    QRgb near{};
    Texture texture{};
    QRgb detail{};
    double vanishX{0.5};
};

// A river that comes from the distance at (fromX, top) and leaves the picture
// at the bottom around toX, winding and widening on the way.
struct River
{
    double top{};
    double fromX{};
    double toX{};
    double nearWidth{};
    QRgb colour{};
    QRgb bank{};
    double winding{0.08};
};

// Scattered lakes on the ground between top and bottom.
struct Lakes
{
    double top{};
    double bottom{};
    int count{};
    QRgb colour{};
    QRgb rim{};
};

enum class TreeKind { Pine, SnowyPine, Broadleaf, Cypress };

// Trees scattered between top and bottom, from left to right, larger the
// nearer they stand; size is the height of the nearest tree.
struct Trees
{
    TreeKind kind{};
    double top{};
    double bottom{};
    int count{};
    double size{};
    QRgb colour{};
    QRgb light{};
    double left{0};
    double right{1};
};

enum class BuildingKind { Mosques, Windmills, Factories, Farms, WellSweeps, Ruins, Castle };

// Buildings standing on the line base, between left and right; size is the
// height of the tallest.
struct Buildings
{
    BuildingKind kind{};
    double base{};
    int count{};
    double size{};
    QRgb colour{};
    QRgb accent{};
    double left{0};
    double right{1};
};

// A line of cliffs along one side of the picture, seen from the water below
// them: their top edge and their foot run from the picture's side towards a
// vanishing point on the horizon. top and foot are their heights at the
// picture's side (the foot may lie below the picture). The cliffs are a row of
// headlands whose tops round off by undulation (a share of their height).
struct Cliff
{
    bool onRight{};
    QPointF vanish;
    double top{};
    double foot{};
    double undulation{};
    QRgb face{};
    QRgb shade{};
    QRgb cap{};
    bool surf{};
};

struct Volcano
{
    double x{};
    double base{};
    double height{};
    double width{};
    QRgb colour{};
    QRgb lava{};
};

// A column of smoke rising from foot and drifting sideways (drift < 0: left).
struct Smoke
{
    QPointF foot;
    double height{};
    double width{};
    QRgb colour{};
    double drift{};
};

// Fires burning along a line, between left and right.
struct Fires
{
    double base{};
    int count{};
    double size{};
    double left{0};
    double right{1};
};

// A soft band of haze, thickest at y.
struct Mist
{
    double y{};
    double height{};
    QRgb colour{};
    int alpha{};
};

struct Rain
{
    int count{};
    QRgb colour{};
    double slant{};
};

struct Lightning
{
    QPointF from;
    QPointF to;
    QRgb colour{};
};

// Bursts scattered over the rectangle from (left, top) to (right, bottom).
struct Fireworks
{
    int count{};
    double left{};
    double top{};
    double right{};
    double bottom{};
};

// Jets in a V formation behind the leader, heading in degrees (0 to the right,
// negative climbing), each wearing the flag of one of the alliance's states as
// its roundels and trailing the alliance's colours.
struct Formation
{
    QPointF leader;
    double length{};
    double heading{};
    int count{};
};

// The alliance's three flags on poles standing on base, from left to right.
struct FlagPoles
{
    double base{};
    double height{};
    double left{};
    double right{};
};

using Layer = std::variant<Sky, Sun, Stars, Aurora, Clouds, Ridge, Water, Ground, River, Lakes, Trees, Buildings,
                           Cliff, Volcano, Smoke, Fires, Mist, Rain, Lightning, Fireworks, Formation, FlagPoles>;

struct Scene
{
    // Every layer draws its own random details from this seed and its place
    // in the list, so a change to one layer leaves the others as they were.
    std::uint64_t seed{};
    std::vector<Layer> layers;
};

QImage paint(const Scene &scene, QSize size);

} // namespace assets::scenery
