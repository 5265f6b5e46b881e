// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// The record codes of the three metafile formats the game reads: one table
// for the readers, the asset generator's writer and the tests.

#pragma once

#include <cstdint>

namespace picture::gdi {

// A placeable Windows metafile: a 22-byte placeable header opened by this
// key, then the 9-word metafile header, then records of 16-bit words.
namespace wmf {
// Read as one little-endian 32-bit value, so the file starts with the bytes D7 CD C6 9A.
constexpr uint32_t placeableKey = 0x9AC6CDD7;
// Nine words are 18 bytes. After the 22-byte placeable header, the first record therefore starts
// at byte 40.
constexpr uint16_t headerWords = 9;
constexpr uint16_t version3 = 0x0300;

// Record functions: the low byte numbers the function, the high byte is the
// count of its parameter words (where that is fixed).
namespace fn {
// A record opens with a 32-bit size in words and this 16-bit function, so an end record with no
// parameters is 3 words long.
constexpr uint16_t eof = 0x0000;
constexpr uint16_t saveDc = 0x001E;
// The high byte is 0 although palette entries follow: a record's length has to come from its size
// field, not from its function.
constexpr uint16_t createPalette = 0x00F7;
constexpr uint16_t createBrush = 0x00F8;
constexpr uint16_t setBkMode = 0x0102;
constexpr uint16_t setRop2 = 0x0104;
constexpr uint16_t setPolyFillMode = 0x0106;
// The one parameter is signed: a negative value counts back from the latest save, so -1 undoes the
// last one, while a positive value names a save level.
constexpr uint16_t restoreDc = 0x0127;
constexpr uint16_t invertRegion = 0x012A;
constexpr uint16_t paintRegion = 0x012B;
constexpr uint16_t selectClipRegion = 0x012C;
// Objects are selected by slot number, and a created object takes the lowest free slot. A creation
// record that is skipped must still occupy its slot, or later numbers point at the wrong objects.
constexpr uint16_t selectObject = 0x012D;
constexpr uint16_t setTextAlign = 0x012E;
constexpr uint16_t dibCreatePatternBrush = 0x0142;
// Frees the slot for reuse: with slots 0 to 2 filled, deleting 1 makes the next created object
// number 1 again.
constexpr uint16_t deleteObject = 0x01F0;
constexpr uint16_t createPatternBrush = 0x01F9;
constexpr uint16_t setBkColor = 0x0201;
constexpr uint16_t setTextColor = 0x0209;
constexpr uint16_t setWindowOrg = 0x020B;
constexpr uint16_t setWindowExt = 0x020C;
constexpr uint16_t offsetWindowOrg = 0x020F;
// Parameters are stored in the reverse of the GDI call's order, so y comes before x.
constexpr uint16_t lineTo = 0x0213;
constexpr uint16_t moveTo = 0x0214;
constexpr uint16_t offsetClipRgn = 0x0220;
constexpr uint16_t fillRegion = 0x0228;
constexpr uint16_t selectPalette = 0x0234;
// The high byte says 2, but a pen takes five words: style, a two-word width and a two-word colour.
constexpr uint16_t createPenIndirect = 0x02FA;
constexpr uint16_t createFontIndirect = 0x02FB;
constexpr uint16_t createBrushIndirect = 0x02FC;
constexpr uint16_t createBitmapIndirect = 0x02FD;
// A count word comes first, then two words a point in x, y order: five points take 1 + 10 = 11
// words, not the 3 of the high byte.
constexpr uint16_t polygon = 0x0324;
constexpr uint16_t polyline = 0x0325;
constexpr uint16_t scaleWindowExt = 0x0410;
constexpr uint16_t excludeClipRect = 0x0415;
constexpr uint16_t intersectClipRect = 0x0416;
constexpr uint16_t ellipse = 0x0418;
constexpr uint16_t rectangle = 0x041B;
constexpr uint16_t setPixel = 0x041F;
constexpr uint16_t frameRegion = 0x0429;
// The position follows the string, which is padded to a whole word: 5 characters take 3 words, so
// y is the fifth parameter word.
constexpr uint16_t textOut = 0x0521;
constexpr uint16_t polyPolygon = 0x0538;
constexpr uint16_t roundRect = 0x061C;
constexpr uint16_t patBlt = 0x061D;
constexpr uint16_t escape = 0x0626; // printer escapes and comments: skipped
constexpr uint16_t createBitmap = 0x06FE;
constexpr uint16_t createRegion = 0x06FF;
constexpr uint16_t arc = 0x0817;
constexpr uint16_t pie = 0x081A;
constexpr uint16_t chord = 0x0830;
constexpr uint16_t bitBlt = 0x0922;
// The source bitmap may be absent. The record is then exactly the high byte plus 3 words long,
// here 9 + 3 = 12, and one extra unused word stands among its parameters.
constexpr uint16_t dibBitBlt = 0x0940;
// Unlike textOut, the position comes first. The rectangle is present only when the options ask for
// opaque or clipped text, which shifts where the string starts.
constexpr uint16_t extTextOut = 0x0A32;
constexpr uint16_t stretchBlt = 0x0B23;
constexpr uint16_t dibStretchBlt = 0x0B41;
constexpr uint16_t setDibToDev = 0x0D33;
constexpr uint16_t stretchDib = 0x0F43;
} // namespace fn
} // namespace wmf

// An enhanced metafile: records of 32-bit types, the first of them the
// header (type 1) with the signature " EMF" at byte 40.
namespace emf {
constexpr uint32_t header = 1;
// Type and size take 8 bytes, the bounds and frame rectangles 16 each: 8 + 16 + 16 = 40.
constexpr int32_t signatureOffset = 40;
constexpr uint32_t signature = 0x464D4520; // " EMF"

namespace rec {
constexpr uint32_t polyBezier = 2;
constexpr uint32_t polygon = 3;
constexpr uint32_t polyline = 4;
// Starts from the current position, so two curves need 6 points here and 7 in polyBezier.
constexpr uint32_t polyBezierTo = 5;
constexpr uint32_t polylineTo = 6;
constexpr uint32_t polyPolyline = 7;
constexpr uint32_t polyPolygon = 8;
constexpr uint32_t setWindowExtEx = 9;
constexpr uint32_t setWindowOrgEx = 10;
constexpr uint32_t setViewportExtEx = 11;
constexpr uint32_t setViewportOrgEx = 12;
constexpr uint32_t eof = 14;
constexpr uint32_t setPixelV = 15;
constexpr uint32_t setMapMode = 17;
constexpr uint32_t setBkMode = 18;
constexpr uint32_t setPolyFillMode = 19;
constexpr uint32_t setRop2 = 20;
constexpr uint32_t setTextAlign = 22;
constexpr uint32_t setTextColor = 24;
constexpr uint32_t setBkColor = 25;
constexpr uint32_t offsetClipRgn = 26;
constexpr uint32_t moveToEx = 27;
constexpr uint32_t excludeClipRect = 29;
constexpr uint32_t intersectClipRect = 30;
constexpr uint32_t scaleViewportExtEx = 31;
constexpr uint32_t scaleWindowExtEx = 32;
constexpr uint32_t saveDc = 33;
constexpr uint32_t restoreDc = 34;
constexpr uint32_t setWorldTransform = 35;
constexpr uint32_t modifyWorldTransform = 36;
// Creation records here carry their own table index. A handle with the top bit set names a stock
// object instead of a table entry.
constexpr uint32_t selectObject = 37;
constexpr uint32_t createPen = 38;
constexpr uint32_t createBrushIndirect = 39;
constexpr uint32_t deleteObject = 40;
constexpr uint32_t angleArc = 41;
constexpr uint32_t ellipse = 42;
constexpr uint32_t rectangle = 43;
constexpr uint32_t roundRect = 44;
constexpr uint32_t arc = 45;
constexpr uint32_t chord = 46;
constexpr uint32_t pie = 47;
constexpr uint32_t selectPalette = 48;
constexpr uint32_t createPalette = 49;
constexpr uint32_t lineTo = 54;
constexpr uint32_t arcTo = 55;
constexpr uint32_t polyDraw = 56;
constexpr uint32_t setArcDirection = 57;
// Drawing up to endPath builds the path instead of painting; the fill, stroke and clip records
// then use it up.
constexpr uint32_t beginPath = 59;
constexpr uint32_t endPath = 60;
constexpr uint32_t closeFigure = 61;
constexpr uint32_t fillPath = 62;
constexpr uint32_t strokeAndFillPath = 63;
constexpr uint32_t strokePath = 64;
constexpr uint32_t widenPath = 66;
constexpr uint32_t selectClipPath = 67;
constexpr uint32_t abortPath = 68;
// May hold any private data, so the signature after the data size decides whether EMF+ records
// follow.
constexpr uint32_t comment = 70;
constexpr uint32_t fillRgn = 71;
constexpr uint32_t frameRgn = 72;
constexpr uint32_t paintRgn = 74;
constexpr uint32_t extSelectClipRgn = 75;
constexpr uint32_t bitBlt = 76;
constexpr uint32_t stretchBlt = 77;
constexpr uint32_t setDiBitsToDevice = 80;
constexpr uint32_t stretchDiBits = 81;
constexpr uint32_t extCreateFontIndirectW = 82;
constexpr uint32_t extTextOutA = 83;
constexpr uint32_t extTextOutW = 84;
// The records ending in 16 store points as two 16-bit values: ten points take 40 bytes instead of
// 80.
constexpr uint32_t polyBezier16 = 85;
constexpr uint32_t polygon16 = 86;
constexpr uint32_t polyline16 = 87;
constexpr uint32_t polyBezierTo16 = 88;
constexpr uint32_t polylineTo16 = 89;
constexpr uint32_t polyPolyline16 = 90;
constexpr uint32_t polyPolygon16 = 91;
constexpr uint32_t polyDraw16 = 92;
constexpr uint32_t createMonoBrush = 93;
constexpr uint32_t createDibPatternBrushPt = 94;
constexpr uint32_t extCreatePen = 95;
constexpr uint32_t createColorSpace = 99;
constexpr uint32_t deleteColorSpace = 101;
constexpr uint32_t smallTextOut = 108;
constexpr uint32_t alphaBlend = 114;
constexpr uint32_t transparentBlt = 116;
constexpr uint32_t gradientFill = 118;
constexpr uint32_t createColorSpaceW = 122;
} // namespace rec
} // namespace emf

// EMF+ records, carried in the comments of an enhanced metafile.
namespace emfplus {
// Little-endian again: the bytes in the file are 45 4D 46 2B, with no leading space, unlike the
// header's signature.
constexpr uint32_t commentSignature = 0x2B464D45; // "EMF+"

namespace rec {
constexpr uint16_t header = 0x4001;
// The low byte of the record's flags is the object's table slot; storing into a used slot replaces
// what was there.
constexpr uint16_t object = 0x4008;
// The record's flags decide the layout: whether the rectangles are 16-bit integers or floats, and
// whether the brush field is a plain colour or an object slot.
constexpr uint16_t fillRects = 0x400A;
constexpr uint16_t drawRects = 0x400B;
constexpr uint16_t fillPolygon = 0x400C;
constexpr uint16_t drawLines = 0x400D;
constexpr uint16_t fillEllipse = 0x400E;
constexpr uint16_t drawEllipse = 0x400F;
constexpr uint16_t fillPie = 0x4010;
constexpr uint16_t drawPie = 0x4011;
constexpr uint16_t drawArc = 0x4012;
constexpr uint16_t fillPath = 0x4014;
constexpr uint16_t drawPath = 0x4015;
constexpr uint16_t fillClosedCurve = 0x4016;
constexpr uint16_t drawClosedCurve = 0x4017;
constexpr uint16_t drawCurve = 0x4018;
constexpr uint16_t drawBeziers = 0x4019;
constexpr uint16_t save = 0x4025;
// Names the save it returns to by the number given there, so one restore can drop several nested
// saves.
constexpr uint16_t restore = 0x4026;
constexpr uint16_t beginContainer = 0x4027;
constexpr uint16_t beginContainerNoParams = 0x4028;
constexpr uint16_t endContainer = 0x4029;
constexpr uint16_t setWorldTransform = 0x402A;
constexpr uint16_t resetWorldTransform = 0x402B;
// A flag chooses which side the new matrix is multiplied on. The order matters: scaling by 2 after
// moving by 10 moves by 20.
constexpr uint16_t multiplyWorldTransform = 0x402C;
constexpr uint16_t translateWorldTransform = 0x402D;
constexpr uint16_t scaleWorldTransform = 0x402E;
constexpr uint16_t rotateWorldTransform = 0x402F;
constexpr uint16_t setPageTransform = 0x4030;
} // namespace rec
} // namespace emfplus

} // namespace picture::gdi
