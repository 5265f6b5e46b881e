// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The parsed form of a metafile, shared by the placeable and the enhanced
// reader and by the player. Both formats describe the same drawing machine
// (a device context with an object table), so both readers translate their
// records into one list of drawing steps, checked once at load: the player
// never reads a file byte and never meets an index it has not been promised.

#include "picture/metafile.h"

#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QRectF>
#include <QRgb>
#include <QString>

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

namespace picture::gdi {

// A run of entries in one of the pools of Metafile::Data.
struct Span
{
    uint32_t first{0};
    uint32_t count{0};
};

// Edges as the records give them: left/top inclusive, right/bottom exclusive,
// not necessarily ordered.
struct Box
{
    int32_t left{0};
    int32_t top{0};
    int32_t right{0};
    int32_t bottom{0};

    QRectF toRectF() const
    {
        return QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
    }
};

// Drawing objects, as they sit in the object table.

enum class PenStyle : uint8_t { Solid, Dash, Dot, DashDot, DashDotDot, Null, InsideFrame, Alternate };

struct Pen
{
    PenStyle style{PenStyle::Solid};
    Qt::PenCapStyle cap{Qt::RoundCap};
    Qt::PenJoinStyle join{Qt::RoundJoin};
    // Dashes of a plain (non-extended) pen wider than one unit are drawn solid.
    bool plain{true};
    float width{0}; // logical units; 0 means one pixel whatever the scale
    QRgb colour{qRgb(0, 0, 0)};
};

enum class BrushStyle : uint8_t { Solid, Null, Hatched, Pattern };

struct Brush
{
    BrushStyle style{BrushStyle::Solid};
    uint8_t hatch{0};
    QRgb colour{qRgb(255, 255, 255)};
    int32_t image{-1}; // into Data::images, for a pattern brush
    // A two-colour pattern stored black and white, drawn in the text colour
    // (black) and the background colour (white) current at the time.
    bool monochrome{false};
};

// Drawing objects from the fields both formats share (GDI's logical pen and
// brush), for the readers' objects and the player's stock ones.
// plain: a pen of the original kind, whose dashes only thin lines show.
Pen makePen(uint32_t style, int64_t width, QRgb colour, bool plain);
Brush makeBrush(uint32_t style, QRgb colour, uint32_t hatch);

struct Font
{
    int32_t height{0}; // negative: character height; positive: cell height; 0: default
    int32_t width{0};
    int32_t escapement{0}; // tenths of a degree, counter-clockwise
    int32_t weight{400};
    bool italic{false};
    bool underline{false};
    bool strikeOut{false};
    uint8_t charSet{0}; // the code page of 8-bit text drawn in this font
    QString face{};
};

// Rectangles in logical units, or in reference-device units for the clipping
// region of an enhanced metafile.
struct Region
{
    std::vector<Box> boxes{};
};

// Palettes and colour spaces take a slot in the table and do nothing else:
// every colour in these files reaches us as red, green and blue.
struct Inert
{
};

using Object = std::variant<Inert, Pen, Brush, Font, Region>;

// GDI constants, with the values the files carry.
namespace mode {
inline constexpr uint32_t transparentBackground = 1;
inline constexpr uint32_t alternateFill = 1;
inline constexpr uint32_t windingFill = 2;

inline constexpr uint32_t mapText = 1;
inline constexpr uint32_t mapLoMetric = 2;
inline constexpr uint32_t mapHiMetric = 3;
inline constexpr uint32_t mapLoEnglish = 4;
inline constexpr uint32_t mapHiEnglish = 5;
inline constexpr uint32_t mapTwips = 6;
inline constexpr uint32_t mapIsotropic = 7;
inline constexpr uint32_t mapAnisotropic = 8;

// Raster operations of lines and fills (binary, on pen/brush and screen).
inline constexpr uint32_t rop2Black = 1;
inline constexpr uint32_t rop2NotCopyPen = 4;
inline constexpr uint32_t rop2Nop = 11;
inline constexpr uint32_t rop2CopyPen = 13;
inline constexpr uint32_t rop2White = 16;

// Text alignment bits.
inline constexpr uint32_t alignUpdateCp = 0x01;
inline constexpr uint32_t alignRight = 0x02;
inline constexpr uint32_t alignCenter = 0x06;
inline constexpr uint32_t alignBottom = 0x08;
inline constexpr uint32_t alignBaseline = 0x18;

// Text output options.
inline constexpr uint32_t textOpaque = 0x0002;
inline constexpr uint32_t textClipped = 0x0004;
inline constexpr uint32_t textGlyphIndex = 0x0010;
inline constexpr uint32_t textPdy = 0x2000;

// Region combination.
inline constexpr uint32_t regionAnd = 1;
inline constexpr uint32_t regionOr = 2;
inline constexpr uint32_t regionXor = 3;
inline constexpr uint32_t regionDiff = 4;
inline constexpr uint32_t regionCopy = 5;

// World transform modification.
inline constexpr uint32_t worldIdentity = 1;
inline constexpr uint32_t worldLeftMultiply = 2;
inline constexpr uint32_t worldRightMultiply = 3;
inline constexpr uint32_t worldSet = 4;

// Ternary raster operations of blits (source, pattern, screen).
inline constexpr uint32_t ropBlackness = 0x00000042;
inline constexpr uint32_t ropNotSrcCopy = 0x00330008;
inline constexpr uint32_t ropDstInvert = 0x00550009;
inline constexpr uint32_t ropPatInvert = 0x005A0049;
inline constexpr uint32_t ropSrcInvert = 0x00660046;
inline constexpr uint32_t ropSrcAnd = 0x008800C6;
inline constexpr uint32_t ropDest = 0x00AA0029;
inline constexpr uint32_t ropSrcCopy = 0x00CC0020;
inline constexpr uint32_t ropSrcPaint = 0x00EE0086;
inline constexpr uint32_t ropPatCopy = 0x00F00021;
inline constexpr uint32_t ropWhiteness = 0x00FF0062;
} // namespace mode

// The drawing steps. Each says whether it draws, putting anything on the
// target, or only sets the state later steps draw with; a path counts as
// drawing in all its steps.

enum class Axis : uint8_t { Window, Viewport };

struct SetOrigin { static constexpr bool draws = false; Axis axis; QPoint point; };
struct SetExtent { static constexpr bool draws = false; Axis axis; QPoint extent; };
struct OffsetOrigin { static constexpr bool draws = false; Axis axis; QPoint offset; };
struct ScaleExtent { static constexpr bool draws = false; Axis axis; int32_t xNum, xDenom, yNum, yDenom; };
struct SetMapMode { static constexpr bool draws = false; uint32_t mode; };
struct SaveDc { static constexpr bool draws = false; };
struct RestoreDc { static constexpr bool draws = false; int32_t which; }; // negative: relative to the top of the stack
struct ModifyWorld { static constexpr bool draws = false; uint32_t mode; std::array<float, 6> matrix; };

struct CreateObject { static constexpr bool draws = false; uint32_t slot; uint32_t object; };
struct SelectObject { static constexpr bool draws = false; uint32_t slot; };
struct SelectStock { static constexpr bool draws = false; uint32_t which; };
struct DeleteObject { static constexpr bool draws = false; uint32_t slot; };

enum class Setting : uint8_t { BackgroundMode, FillMode, Rop2, TextAlign, ArcClockwise, BackgroundColour, TextColour };
struct Set { static constexpr bool draws = false; Setting what; uint32_t value; };

struct MoveTo { static constexpr bool draws = false; QPoint point; };
struct LineTo { static constexpr bool draws = true; QPoint point; };

enum class PolyKind : uint8_t { Polygon, Polyline, PolylineTo, Bezier, BezierTo };
struct Poly { static constexpr bool draws = true; PolyKind kind; Span points; };
struct PolyPoly { static constexpr bool draws = true; bool closed; Span counts; Span points; };
// Point types of a poly-draw record (move, line, Bézier, close figure bit).
struct PolyDraw { static constexpr bool draws = true; Span points; Span types; };

enum class ShapeKind : uint8_t { Rectangle, Ellipse };
struct Shape { static constexpr bool draws = true; ShapeKind kind; Box box; };
struct RoundRect { static constexpr bool draws = true; Box box; QPoint corner; };
enum class ArcKind : uint8_t { Arc, ArcTo, Chord, Pie };
struct Arc { static constexpr bool draws = true; ArcKind kind; Box box; QPoint start; QPoint end; };
struct AngleArc { static constexpr bool draws = true; QPoint centre; uint32_t radius; float start; float sweep; };
struct SetPixel { static constexpr bool draws = true; QPoint point; QRgb colour; };

struct Text
{
    static constexpr bool draws = true;
    QPoint reference;
    uint32_t options;
    Box rect;
    uint32_t string; // into Data::strings, or Data::ansiStrings for 8-bit text
    bool eightBit;   // decoded when drawn, in the code page of the font then selected
    Span dx;         // advances in logical units, one per character (byte), or empty
};

enum class ClipKind : uint8_t { Intersect, Exclude };
struct ClipRect { static constexpr bool draws = false; ClipKind kind; Box box; };
struct OffsetClip { static constexpr bool draws = false; QPoint offset; };

// A region is either an object table entry (placeable files) or stored in the
// record itself (enhanced files).
struct RegionRef
{
    enum class From : uint8_t { None, Slot, Object } from{From::None};
    uint32_t index{0};
};
struct SelectClipRegion { static constexpr bool draws = false; RegionRef region; uint32_t mode; bool deviceUnits; };
struct BrushRef
{
    enum class From : uint8_t { Current, Slot, Stock } from{From::Current};
    uint32_t index{0};
};
enum class RegionPaint : uint8_t { Fill, Paint, Frame };
struct PaintRegion
{
    static constexpr bool draws = true;
    RegionPaint kind;
    RegionRef region;
    BrushRef brush;
    QPoint frame;
};

// A bitmap (or, without one, the brush) put into a logical rectangle.
struct Blit
{
    static constexpr bool draws = true;
    std::array<int32_t, 4> dest; // x, y, width, height; a negative size mirrors
    std::array<float, 4> source; // x, y, width, height in image pixels
    int32_t image;               // into Data::images, or -1
    uint32_t rop;
    uint8_t alpha;               // constant opacity of an alpha blend
};

struct GradientFill { static constexpr bool draws = true; Span vertices; Span indices; uint32_t mode; };
struct GradientVertex { QPoint point; QRgb colour; };

// Drawing of an EMF+ only picture (GDI+), resolved at load into figures in
// reference-device pixels: into Data::plusPaths, colours with alpha.
struct PlusFill { static constexpr bool draws = true; uint32_t path; QRgb colour; };
struct PlusStroke { static constexpr bool draws = true; uint32_t path; QRgb colour; float width; };

enum class PathStep : uint8_t { Begin, End, CloseFigure, Fill, Stroke, StrokeAndFill, Abort, Widen };
struct Path { static constexpr bool draws = true; PathStep step; };
struct SelectClipPath { static constexpr bool draws = false; uint32_t mode; };

using Op = std::variant<SetOrigin, SetExtent, OffsetOrigin, ScaleExtent, SetMapMode, SaveDc, RestoreDc,
                        ModifyWorld, CreateObject, SelectObject, SelectStock, DeleteObject, Set, MoveTo,
                        LineTo, Poly, PolyPoly, PolyDraw, Shape, RoundRect, Arc, AngleArc, SetPixel, Text,
                        ClipRect, OffsetClip, SelectClipRegion, PaintRegion, Blit, GradientFill, Path,
                        SelectClipPath, PlusFill, PlusStroke>;

} // namespace picture::gdi

namespace picture {

struct Metafile::Data
{
    bool enhanced{false};
    QSize size{};

    // Placeable files: the bounding box, the window until the file sets its own.
    QRectF boundingBox{};
    // Enhanced files: the part of the reference device that fills the target,
    // and the device's pixels per millimetre for the metric mapping modes.
    QRectF frame{};
    QPointF pixelsPerMm{};

    // Entries of the object table that the steps can reach.
    uint32_t slotCount{0};

    std::vector<gdi::Op> ops{};
    std::vector<QPoint> points{};
    std::vector<uint32_t> counts{}; // poly-polygon sizes, poly-draw point types, gradient indices
    std::vector<int32_t> advances{};
    std::vector<gdi::GradientVertex> vertices{};
    std::vector<QString> strings{};
    std::vector<QByteArray> ansiStrings{};
    std::vector<gdi::Object> objects{};
    std::vector<QImage> images{};
    std::vector<QPainterPath> plusPaths{};
};

} // namespace picture
