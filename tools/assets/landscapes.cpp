// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "landscapes.h"

namespace assets {

using namespace scenery;

// Describes the backgrounds of the 24 missions and of the two endings as plain data; nothing is
// drawn here. Each scene pairs a number with a list of layers, which starts with its Sky and
// broadly works forward to the foreground, so a layer's place in the list is part of the picture.
// The mission table is built once and handed out by reference, while the victory and defeat scenes
// are built anew at each call and returned by value. The three functions depend on no shared state
// and can be called in any order.
const std::array<Scene, 24> &missionScenes()
{
    // Built on the first call and kept; if several threads arrive together, the language lets one
    // build it while the others wait. Mission n sits at index n - 1 and carries the number 100 +
    // n, so mission 13 is at index 12 with 113: a scene moved or inserted must keep both in step.
    // The size is fixed at 24. One scene too many fails to compile, but leaving one out does not
    // have to: the last element would then be initialised from empty braces. Values that layers
    // share are repeated by hand, as mission 2 does with 0.5 in its Sky, Trees, Buildings and
    // Ground.
    static const std::array<Scene, 24> scenes{{
        // 1 Kaspijska regija: the desert shore of the Caspian in the midday haze.
        {101, {Sky{0x5E9BD0, 0x9CC3DE, 0xE6DCC0, 0.42},
               Sun{{0.8, 0.12}, 0.035, 0xFFFBEA, 0xFFF0C0, 0.25},
               Clouds{CloudKind::Streaks, 0xF4F0E6, 0xD8D2C4, 0.15, 0.35, 6},
               Water{0.42, 0x6FA7B4, 0x2F7E92, 0xF4FAFF, 0.8},
               Ridge{.base = 0.66, .height = 0.14, .roughness = 0.3, .colour = 0xD9B77A, .peakColour = 0xE9CF98},
               Ridge{.base = 0.92, .height = 0.2, .roughness = 0.3, .colour = 0xC99A5B, .peakColour = 0xE3C08A}}},
        // 2 Ukrajina: wheat steppe under a summer sky.
        {102, {Sky{0x2F6FC0, 0x6FA3DA, 0xCFE3F0, 0.5},
               Clouds{CloudKind::Fair, 0xFFFFFF, 0xB8C4D4, 0.08, 0.42, 11},
               Trees{TreeKind::Broadleaf, 0.5, 0.505, 40, 0.025, 0x3E5A2A, 0x6E8A3E, 0.55, 1.0},
               Buildings{BuildingKind::Farms, 0.5, 3, 0.035, 0xF0ECE0, 0x9A7A4A, 0.05, 0.45},
               Ground{0.5, 0xC9B25A, 0xE1B63E, Texture::Furrows, 0x9A7A20, 0.4}}},
        // 3 Letonija, Litvanija i Estonija: the Baltic shore under pines.
        {103, {Sky{0x4F7FB0, 0x8FB0CC, 0xD8E2E6, 0.45},
               Clouds{CloudKind::Fair, 0xF4F6F8, 0xA8B4C0, 0.1, 0.35, 8},
               Water{0.45, 0x6F8FA0, 0x3E6478, 0xE8F0F4},
               Ridge{.base = 0.8, .height = 0.3, .roughness = 0.4, .left = -0.4, .right = 0.52, .colour = 0x2E4A2E,
                     .peakColour = 0x3E5E3A, .speckle = 0x1E3420, .speckles = 300},
               Trees{TreeKind::Pine, 0.56, 0.84, 45, 0.3, 0x24402A, 0x4A6A3A, 0.0, 0.36},
               Ridge{.base = 0.9, .height = 0.14, .roughness = 0.25, .colour = 0xCDBB90, .peakColour = 0xE2D4AE}}},
        // 4 Finska: frozen lakes and snowy pines in the low winter sun.
        {104, {Sky{0x7A9CC8, 0xC6D2E4, 0xF2D8C8, 0.5},
               Sun{{0.25, 0.47}, 0.03, 0xFFF0DA, 0xFFC8A0, 0.3},
               Ridge{.base = 0.52, .height = 0.05, .roughness = 0.3, .colour = 0x6C7F8E, .peakColour = 0x8C9CAA,
                     .speckle = 0x3E5060, .speckles = 300},
               Ground{0.52, 0xDCE4EE, 0xF6F8FC, Texture::Snow, 0x9FB2CC},
               Lakes{0.56, 0.9, 6, 0xA9BCCF, 0xF8FAFF},
               Trees{TreeKind::SnowyPine, 0.55, 1.0, 26, 0.28, 0x1F3A2C, 0xF4F8FF}}},
        // 5 Rumunija: the forested ranges of the Carpathians.
        {105, {Sky{0x3C78C0, 0x78A8D8, 0xC8DCEC, 0.45},
               Clouds{CloudKind::Fair, 0xFFFFFF, 0xB0BED0, 0.05, 0.3, 6},
               Ridge{.base = 0.45, .height = 0.22, .roughness = 0.55, .colour = 0x7F95B0, .peakColour = 0x9AAAC0,
                     .shading = 0.15},
               Mist{0.46, 0.08, 0xDDE8F0, 120},
               Ridge{.base = 0.62, .height = 0.2, .roughness = 0.5, .colour = 0x3D6A48, .peakColour = 0x5A7D5C,
                     .shading = 0.2, .speckle = 0x24462C, .speckles = 500},
               Ridge{.base = 0.86, .height = 0.22, .roughness = 0.45, .colour = 0x2E5A30, .peakColour = 0x4C7A3C,
                     .shading = 0.2, .speckle = 0x1C3A20, .speckles = 700}}},
        // 6 Juzna Srbija i Albanija: hills fading into the dusk.
        {106, {Sky{0x2C2A58, 0x9A4E6E, 0xF0A050, 0.55},
               Sun{{0.62, 0.5}, 0.03, 0xFFD890, 0xFF9850, 0.35},
               Clouds{CloudKind::Streaks, 0xF0A080, 0x6A3858, 0.2, 0.45, 10},
               Ridge{.base = 0.56, .height = 0.12, .roughness = 0.35, .colour = 0x7A4868, .peakColour = 0x9A5A70},
               Mist{0.57, 0.06, 0xF0A070, 80},
               Ridge{.base = 0.7, .height = 0.16, .roughness = 0.35, .colour = 0x4E2E4E, .peakColour = 0x6A3A58},
               Ridge{.base = 0.9, .height = 0.2, .roughness = 0.3, .colour = 0x2A1A30, .peakColour = 0x3A2440}}},
        // 7 Bugarska: a river valley in the morning mist.
        {107, {Sky{0x6E9ED0, 0xB8CCE0, 0xF8E0B8, 0.42},
               Sun{{0.5, 0.36}, 0.028, 0xFFF6D8, 0xFFE0A0, 0.3},
               Ridge{.base = 0.46, .height = 0.2, .roughness = 0.45, .valley = 0.8, .colour = 0x8E9CB4,
                     .peakColour = 0xA8B0C4},
               Ridge{.base = 0.6, .height = 0.28, .roughness = 0.4, .valley = 0.9, .colour = 0x4E7A4A,
                     .peakColour = 0x6E8E64, .speckle = 0x2E5A30, .speckles = 400},
               Ground{0.6, 0x8FAE5E, 0x6E9440, Texture::Fields, 0xB8B060},
               River{0.6, 0.5, 0.35, 0.12, 0x6A9CB8, 0x5E7A40},
               Mist{0.57, 0.12, 0xFFF4E0, 150}}},
        // 8 Turska: domes and minarets over the strait at sunset.
        {108, {Sky{0x3A2E6A, 0xD0604A, 0xFFC060, 0.55},
               Sun{{0.3, 0.52}, 0.05, 0xFFE8A0, 0xFF9040, 0.45},
               Clouds{CloudKind::Streaks, 0xFFB070, 0x7A3050, 0.15, 0.45, 12},
               Ridge{.base = 0.6, .height = 0.05, .roughness = 0.3, .colour = 0x4A2A40, .peakColour = 0x6A3A50},
               Buildings{BuildingKind::Mosques, 0.6, 3, 0.2, 0x2A1A2E, 0xFFC070, 0.45, 1.0},
               Water{0.6, 0xB06048, 0x3A2440, 0xFFD080, 0.3}}},
        // 9 Poljska: the plain under a grey sky.
        {109, {Sky{0x6E747C, 0x9A9EA4, 0xC4C6C6, 0.5},
               Clouds{CloudKind::Overcast, 0xC8CACC, 0x5E636A, 0.0, 0.45, 60},
               Trees{TreeKind::Broadleaf, 0.5, 0.51, 90, 0.03, 0x3A4A34, 0x56664A},
               Buildings{BuildingKind::Farms, 0.51, 4, 0.035, 0xC8BCA8, 0x8E3A2A},
               Ground{0.5, 0x7E8A6A, 0x5E7040, Texture::Fields, 0x9A8A5A}}},
        // 10 Ceska i Slovacka: rolling forested hills.
        {110, {Sky{0x4A88CC, 0x88B4DE, 0xD4E4EE, 0.4},
               Clouds{CloudKind::Fair, 0xFFFFFF, 0xB4C2D2, 0.05, 0.32, 8},
               Ridge{.base = 0.42, .height = 0.1, .roughness = 0.35, .colour = 0x6E8AA0, .peakColour = 0x8AA0B4},
               Ridge{.base = 0.58, .height = 0.16, .roughness = 0.35, .colour = 0x356A34, .peakColour = 0x4E8442,
                     .speckle = 0x1E4A22, .speckles = 900},
               Ridge{.base = 0.8, .height = 0.18, .roughness = 0.32, .colour = 0x5E9A40, .peakColour = 0x78AE50},
               Ridge{.base = 1.0, .height = 0.14, .roughness = 0.3, .colour = 0x2C5A2A, .peakColour = 0x3E7436,
                     .speckle = 0x183A1A, .speckles = 900}}},
        // 11 Madjarska: the puszta, its river and its well sweeps.
        {111, {Sky{0x3C7AC8, 0x7EAEE0, 0xE4E8D8, 0.55},
               Clouds{CloudKind::Fair, 0xFFFFFF, 0xB8C4D0, 0.1, 0.5, 9},
               Trees{TreeKind::Broadleaf, 0.55, 0.56, 12, 0.035, 0x4A5E30, 0x6E8240, 0.0, 0.5},
               Ground{0.55, 0xB8B878, 0x9AA848, Texture::Grass, 0x6E7E30},
               River{0.55, 0.65, 0.2, 0.3, 0x5A8AAE, 0x7A8A50, 0.12},
               Buildings{BuildingKind::WellSweeps, 0.6, 2, 0.14, 0x4A3828, 0x4A3828, 0.55, 0.95}}},
        // 12 Svedska: spruce forest and lakes.
        {112, {Sky{0x3E78BC, 0x86B0D8, 0xD8E6EE, 0.45},
               Clouds{CloudKind::Fair, 0xFFFFFF, 0xB0BCCC, 0.05, 0.35, 7},
               Ridge{.base = 0.47, .height = 0.06, .roughness = 0.3, .colour = 0x3E5A50, .peakColour = 0x566E66,
                     .speckle = 0x2A4238, .speckles = 400},
               Ground{0.47, 0x3E5E3E, 0x2E5A2A, Texture::Grass, 0x1E3E1E},
               Lakes{0.5, 0.85, 5, 0x4E84B4, 0x7A8A60},
               Buildings{BuildingKind::Farms, 0.52, 2, 0.04, 0x9A2A20, 0x3A3A3A, 0.2, 0.8},
               Trees{TreeKind::Pine, 0.47, 1.05, 70, 0.22, 0x1E3E26, 0x3E6A3A}}},
        // 13 Norveska: a fjord under the northern lights.
        {113, {Sky{0x050A1E, 0x0E1E3A, 0x1E3450, 0.6},
               Stars{220, 0.6},
               Aurora{0x3CFF9A, 0x9A4AE0, 0.05, 0.45},
               Ridge{.base = 0.6, .height = 0.14, .roughness = 0.5, .colour = 0x0E1826, .peakColour = 0x24324A,
                     .snow = 0x7A8AA4, .snowLine = 0.4, .shading = 0.3},
               Ridge{.base = 0.62, .height = 0.42, .roughness = 0.45, .valley = 1, .colour = 0x080E18,
                     .peakColour = 0x1A2436, .snow = 0x4A5A74, .snowLine = 0.6, .shading = 0.35},
               Water{0.6, 0x1A3A40, 0x081420, 0x6AF0B0, 0.5}}},
        // 14 Zapadna Srbija: the green river in its canyon.
        {114, {Sky{0x4A86C8, 0x8AB6DE, 0xDCE8EE, 0.38},
               Ridge{.base = 0.42, .height = 0.1, .roughness = 0.4, .colour = 0x6A8A78, .peakColour = 0x88A090},
               Ridge{.base = 0.55, .height = 0.3, .roughness = 0.5, .valley = 1, .colour = 0x8A8670,
                     .peakColour = 0xA8A08A, .shading = 0.3, .speckle = 0x2E5A2A, .speckles = 700},
               Ridge{.base = 0.72, .height = 0.5, .roughness = 0.45, .valley = 1, .colour = 0x6E6A58,
                     .peakColour = 0x9A9480, .shading = 0.3, .speckle = 0x2A5226, .speckles = 1400},
               River{0.55, 0.5, 0.5, 0.5, 0x2E9A8E, 0x6E6A58, 0.1}}},
        // 15 Slovenija i Austrija: snowy peaks of the Alps.
        {115, {Sky{0x1E5AB0, 0x5A96D8, 0xBCD8EE, 0.5},
               Ridge{.base = 0.55, .height = 0.35, .roughness = 0.6, .colour = 0x6A7E9A, .peakColour = 0x8A9AB4,
                     .snow = 0xFAFCFF, .snowLine = 0.45, .shading = 0.3},
               Ridge{.base = 0.7, .height = 0.25, .roughness = 0.55, .colour = 0x4A5E6A, .peakColour = 0x6A7A84,
                     .snow = 0xF0F4F8, .snowLine = 0.7, .shading = 0.3},
               Ridge{.base = 0.95, .height = 0.15, .roughness = 0.3, .colour = 0x4E8A3A, .peakColour = 0x7AAE50},
               Trees{TreeKind::Pine, 0.78, 1.0, 30, 0.15, 0x1E4A2A, 0x3E6A3A}}},
        // 16 Italija: cypresses above a bright sea.
        {116, {Sky{0x3A80D0, 0x7AB4E4, 0xF0E4C8, 0.48},
               Sun{{0.15, 0.15}, 0.035, 0xFFFAE8, 0xFFF0C0, 0.22},
               Ridge{.base = 0.48, .height = 0.08, .roughness = 0.35, .colour = 0x6A8A9A, .peakColour = 0x8AA0B0},
               Water{0.48, 0x4A9AC8, 0x1E6AA8, 0xFFFFFF, 0.2},
               Ridge{.base = 0.82, .height = 0.1, .roughness = 0.3, .colour = 0x9A8040, .peakColour = 0xB89A5A},
               Buildings{BuildingKind::Farms, 0.83, 2, 0.06, 0xE8C89A, 0xB85A3A, 0.5, 0.9},
               Trees{TreeKind::Cypress, 0.83, 1.0, 12, 0.3, 0x1E3A22, 0x3E5E32}}},
        // 17 Nemacka: fields and smoking factories under a grey sky.
        {117, {Sky{0x7A8088, 0xA4A8AC, 0xC8C8C4, 0.5},
               Clouds{CloudKind::Overcast, 0xBCBEC0, 0x6A6E74, 0.0, 0.4, 50},
               Buildings{BuildingKind::Factories, 0.52, 4, 0.16, 0x4E5258, 0xB04030, 0.3, 1.0},
               Mist{0.52, 0.06, 0xC0C0BC, 110},
               Ground{0.52, 0x7A8468, 0x5E6E42, Texture::Fields, 0x8E845A, 0.3}}},
        // 18 Zemlje Beneluksa: polders, canals and windmills.
        {118, {Sky{0x3E7CC4, 0x8AB6E0, 0xE0EAF0, 0.6},
               Clouds{CloudKind::Fair, 0xFFFFFF, 0xB4C0D0, 0.08, 0.5, 12},
               Ground{0.6, 0x7E9E5A, 0x5E9A3A, Texture::Canals, 0x6A9ACA},
               Buildings{BuildingKind::Windmills, 0.6, 4, 0.22, 0x4A3A30, 0xF0E8D8}}},
        // 19 Spanija: the sunlit plateau and its olive groves.
        {119, {Sky{0x2A6ED0, 0x6AA8E8, 0xE8E0C8, 0.48},
               Sun{{0.55, 0.08}, 0.035, 0xFFFCF0, 0xFFF4D0, 0.22},
               Ridge{.base = 0.5, .height = 0.12, .roughness = 0.45, .plateau = 0.5, .colour = 0xB0704A,
                     .peakColour = 0xC88A5A, .shading = 0.25},
               Ground{0.5, 0xD0A060, 0xB8743A, Texture::Grass, 0x8A5A30},
               Trees{TreeKind::Broadleaf, 0.55, 1.0, 40, 0.08, 0x6E7A4A, 0xA0A878}}},
        // 20 Portugal: Atlantic surf at the foot of the cliffs.
        {120, {Sky{0x3A78C0, 0x82B0DA, 0xE4ECF0, 0.45},
               Clouds{CloudKind::Fair, 0xFFFFFF, 0xB0BCCC, 0.05, 0.38, 7},
               Water{0.45, 0x3A6E9A, 0x143E6A, 0xE8F4FF},
               Cliff{true, {0.45, 0.45}, 0.2, 1.05, 0.08, 0xC89A60, 0x7A5A38, 0x6A8A3A, true}}},
        // 21 Francuska: vineyards and a chateau in the evening.
        {121, {Sky{0x4A3A78, 0xD8785A, 0xFFC878, 0.5},
               Sun{{0.7, 0.48}, 0.035, 0xFFE4A8, 0xFFA050, 0.35},
               Clouds{CloudKind::Streaks, 0xFFB888, 0x8A4A6A, 0.1, 0.4, 10},
               Ridge{.base = 0.52, .height = 0.08, .roughness = 0.3, .colour = 0x7A5A70, .peakColour = 0x9A6A78},
               Buildings{BuildingKind::Castle, 0.52, 1, 0.08, 0xC8A888, 0x4A3A5A, 0.15, 0.3},
               Ground{0.52, 0x9A7A4A, 0x6A4A2A, Texture::Vines, 0x3E5A24, 0.45}}},
        // 22 Island: a smoking volcano before the glaciers.
        {122, {Sky{0x5E6A78, 0x8E98A4, 0xC4C8CC, 0.45},
               Clouds{CloudKind::Overcast, 0xB4B8BC, 0x5A6068, 0.0, 0.3, 30},
               Ridge{.base = 0.47, .height = 0.12, .roughness = 0.3, .colour = 0xC8DCEA, .peakColour = 0xF4FAFF,
                     .shading = 0.15},
               Smoke{{0.62, 0.3}, 0.35, 0.08, 0x3A3A3E, 0.15},
               Volcano{0.62, 0.62, 0.32, 0.5, 0x2E2A28, 0xFF5A10},
               Ground{0.62, 0x3A3834, 0x2A2824, Texture::Grass, 0x5E6A3A}}},
        // 23 Irska: green hills in the rain.
        {123, {Sky{0x5A6670, 0x7E8A90, 0xA8B0B0, 0.5},
               Clouds{CloudKind::Overcast, 0xA8AEB2, 0x4A5258, 0.0, 0.4, 50},
               Ridge{.base = 0.52, .height = 0.1, .roughness = 0.3, .colour = 0x4E7A4A, .peakColour = 0x6A8A62},
               Ridge{.base = 0.72, .height = 0.16, .roughness = 0.3, .colour = 0x3E8A3A, .peakColour = 0x5AA04A},
               Buildings{BuildingKind::Farms, 0.7, 3, 0.07, 0xF0F0E8, 0x4A4440},
               Ridge{.base = 1.0, .height = 0.18, .roughness = 0.28, .colour = 0x2E7A2E, .peakColour = 0x4E9A3E},
               Rain{700, 0xD0D8E0, 0.25}}},
        // 24 Velika Britanija: white cliffs in a stormy night.
        {124, {Sky{0x06080E, 0x141C2A, 0x2A3440, 0.5},
               Clouds{CloudKind::Overcast, 0x4A5464, 0x0A0E16, 0.0, 0.45, 70},
               Lightning{{0.3, 0.1}, {0.36, 0.52}, 0xB0C8FF},
               Water{0.52, 0x1A2A38, 0x060C14, 0x8AA0C0},
               Cliff{true, {0.5, 0.52}, 0.22, 1.05, 0.25, 0xC8CCD0, 0x4A5058, 0x2A3A2A, true},
               Rain{600, 0x8A9AB0, -0.3}}},
    }};
    // The reference stays good until static objects are destroyed at program exit, so a caller may
    // hold on to it or to one of its scenes without copying. Since the table is const and shared,
    // a caller that wants a variation has to change its own copy of a scene. Returning the array
    // by value instead would copy all 24 scenes, with their layer lists, on every call.
    return scenes;
}

// Gives the caller a scene of its own: nothing is cached, so changing the result affects no later
// call, and a caller that needs it repeatedly can keep it rather than have the list built again.
// Its number, 201, lies outside the 101 to 124 of the mission table, so the three kinds of scene
// can be told apart by number alone. It is not an element of that table, and looping over the
// missions does not reach it.
Scene victoryScene()
{
    // The outer braces make the scene, the next pair its list of layers, and the inner ones each
    // layer. Ridge is written with named values: C++20 wants the names in the order the type
    // declares them, and those left out, here valley, snow and speckle among others, keep their
    // defaults. The other layers go by position, so swapping 0.05 and 0.96 in Fireworks would
    // still compile and merely change the picture. The Ridge stands between the Fireworks and the
    // Formation and FlagPoles, so a new layer has to be placed with that sequence in mind.
    return {201, {Sky{0x2A6AD0, 0x6AA8EA, 0xD8ECF8, 0.7},
                  Sun{{0.88, 0.12}, 0.035, 0xFFFCF0, 0xFFF4D0, 0.2},
                  Fireworks{5, 0.7, 0.05, 0.96, 0.32},
                  Ridge{.base = 0.92, .height = 0.2, .roughness = 0.3, .colour = 0x3E8A3A, .peakColour = 0x6AAE4A},
                  Formation{{0.56, 0.31}, 0.11, -10, 5},
                  FlagPoles{0.98, 0.42, 0.48, 0.82}}};
}

// Works like victoryScene: each call builds a separate scene, which belongs to the caller, under a
// number of its own, 202. Unlike the victory list, this one holds several layers of the same type,
// three of Smoke and two of Fires. A layer therefore can't be identified by its type alone; code
// that needs a certain one has to go by its position in the list or by its values.
Scene defeatScene()
{
    // The Ridge, the Buildings and the first Fires all use 0.74, written out three times, so
    // moving that line means changing all three together. The Smoke columns likewise share 0.72 as
    // their second coordinate and differ in the first: 0.2, 0.55 and 0.85. The two Fires are
    // separate on purpose of order: the first comes with the ruins and before the Ground, the
    // second, at 0.92 against the Ground's 0.78, comes after it. Merging them into one entry would
    // lose either that order or the different values, 7 and 0.1 against 3 and 0.16.
    return {202, {Sky{0x140806, 0x5A1A0E, 0xC2461A, 0.62},
                  Smoke{{0.2, 0.72}, 0.65, 0.12, 0x2A2624, 0.15},
                  Smoke{{0.55, 0.72}, 0.7, 0.14, 0x221E1C, 0.2},
                  Smoke{{0.85, 0.72}, 0.6, 0.1, 0x2E2A28, 0.1},
                  Ridge{.base = 0.74, .height = 0.1, .roughness = 0.4, .colour = 0x1A1412, .peakColour = 0x2A1E18},
                  Buildings{BuildingKind::Ruins, 0.74, 6, 0.18, 0x100C0C, 0xFF8A2A},
                  Fires{0.74, 7, 0.1},
                  Ground{0.78, 0x2A1C16, 0x120C0A, Texture::Ripples, 0x3A2418},
                  Fires{0.92, 3, 0.16}}};
}

} // namespace assets
