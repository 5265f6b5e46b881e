// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// The metafile player: the drawing state of a Windows device context and one
// step per kind of record, played onto a QPainter. The steps are spread over
// three files by concern: player.cpp keeps the dispatch, the mapping, the
// objects and the figures; text.cpp draws text; clip.cpp builds regions and
// clips with them.

#pragma once

#include "data.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QStringDecoder>
#include <QTransform>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace picture::gdi {

// True when every coefficient of the transform is a finite number.
bool isFinite(const QTransform &t);
// GDI's stock brushes by their index (white, the greys, black, hollow).
Brush stockBrush(uint32_t which);

// Everything SaveDC keeps and RestoreDC brings back.
struct DcState
{
    uint32_t mapMode{mode::mapText};
    QPointF windowOrg{0, 0};
    QPointF windowExt{1, 1};
    QPointF viewportOrg{0, 0};
    QPointF viewportExt{1, 1};
    QTransform world{};

    Pen pen{};
    Brush brush{};
    Font font{};
    QRgb background{qRgb(255, 255, 255)};
    QRgb textColour{qRgb(0, 0, 0)};
    bool opaque{true};
    bool winding{false};
    uint32_t rop2{mode::rop2CopyPen};
    uint32_t textAlign{0};
    bool clockwise{false};
    QPointF position{};

    bool clipped{false};
    QRegion clip{}; // in target coordinates, within the target
};

// Plays one metafile's steps onto a painter, once, in order.
class Player
{
public:
    Player(const Metafile::Data &data, QPainter &painter, const QRectF &target);

    void run();

    // Mapping, saved states, objects and settings (player.cpp).
    void operator()(const SetOrigin &step);
    void operator()(const SetExtent &step);
    void operator()(const OffsetOrigin &step);
    void operator()(const ScaleExtent &step);
    void operator()(const SetMapMode &step);
    void operator()(const SaveDc &step);
    void operator()(const RestoreDc &step);
    void operator()(const ModifyWorld &step);
    void operator()(const CreateObject &step);
    void operator()(const SelectObject &step);
    void operator()(const SelectStock &step);
    void operator()(const DeleteObject &step);
    void operator()(const Set &step);
    // Figures, bitmaps, paths and EMF+ drawing (player.cpp).
    void operator()(const MoveTo &step);
    void operator()(const LineTo &step);
    void operator()(const Poly &step);
    void operator()(const PolyPoly &step);
    void operator()(const PolyDraw &step);
    void operator()(const Shape &step);
    void operator()(const RoundRect &step);
    void operator()(const Arc &step);
    void operator()(const AngleArc &step);
    void operator()(const SetPixel &step);
    void operator()(const Blit &step);
    void operator()(const GradientFill &step);
    void operator()(const Path &step);
    void operator()(const PlusFill &step);
    void operator()(const PlusStroke &step);
    // Text (text.cpp).
    void operator()(const Text &step);
    // Regions and clipping (clip.cpp).
    void operator()(const ClipRect &step);
    void operator()(const OffsetClip &step);
    void operator()(const SelectClipRegion &step);
    void operator()(const PaintRegion &step);
    void operator()(const SelectClipPath &step);

private:
    const QTransform *transform();
    bool fixedMapping() const;
    bool prepare(bool fill, bool stroke);
    QPen qtPen(bool logicalUnits) const;
    QBrush qtBrush(const Brush &brush, bool logicalUnits) const;
    const QImage &monochromePattern(int32_t image) const;
    QRgb ropColour(QRgb colour) const;
    Qt::FillRule fillRule() const { return m_state.winding ? Qt::WindingFill : Qt::OddEvenFill; }
    const Object *slotObject(uint32_t slot) const;

    // A figure in logical coordinates: drawn, or added to the open path.
    void figure(const QPainterPath &path, bool fill, bool stroke);
    void lineFrom(const QPointF &from, const QPointF &to);
    void ensureFigure();
    void endPath();

    // The face a font's text is drawn in on this machine.
    struct DrawnFace
    {
        QString family{};
        bool own{false};     // the metafile's own face, installed here
        double cellToEm{1};  // character height per cell height, as Qt sizes fonts
    };
    const DrawnFace &drawnFace(const QString &face);
    QString decodedText(const Text &step, bool ownFace);

    const Region *region(const RegionRef &ref) const;
    QRegion regionOf(const QRectF &rect, const QTransform &t) const;
    QRegion regionOf(const Region &region, const QTransform &t) const;
    QRegion regionOf(const QPainterPath &path) const;
    void combineClip(uint32_t how, const QRegion &region);
    void applyClip();

    const Metafile::Data &m_data;
    QPainter &m_painter;
    QRectF m_target{};
    QTransform m_painterTransform{}; // the painter's own, kept under every step
    QRect m_targetPixels{};          // the target's whole pixels: no clip reaches beyond
    QTransform m_deviceToTarget{};   // reference device to target (enhanced files)
    bool m_fontsAvailable{false};    // only a GUI application has fonts to draw text with

    DcState m_state{};
    std::vector<DcState> m_savedStates{};
    std::size_t m_savesBeyondLimit{0};   // saves past maxSavedStates, counted only
    std::vector<int32_t> m_slotObjects{}; // object index in each slot, -1 when empty

    bool m_mappingStale{true};       // an origin or extent changed since the last transform()
    bool m_mappingUsable{false};
    QTransform m_logicalToDevice{};  // logical to reference device
    QTransform m_logicalToTarget{};
    double m_unitPixels{1};          // linear size of one logical unit in the target

    bool m_inPath{false};
    bool m_figureOpen{false};
    QPainterPath m_path{}; // in target coordinates, as GDI keeps paths in device units

    QHash<QString, DrawnFace> m_faces{};
    std::unordered_map<uint8_t, QStringDecoder> m_decoders{};

    // The last two-colour pattern in the colours it was drawn in.
    struct Colourised
    {
        int32_t image{-1};
        QRgb foreground{0};
        QRgb background{0};
        QImage pattern{};
    };
    mutable Colourised m_colourised;
};

} // namespace picture::gdi
