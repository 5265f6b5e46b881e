// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "parse.h"

#include <QTransform>

#include <array>
#include <optional>
#include <variant>
#include <vector>

namespace picture::gdi {

// The GDI+ drawing (EMF+) that enhanced metafiles carry in comment records.
// A "dual" file also holds the same picture in plain records, which GDI and
// we play, so its EMF+ part is not needed. A file with EMF+ only, or whose
// plain records draw nothing, would show nothing: its fills and outlines are
// read here, in reference-device pixels, so that it shows at all. Text,
// images and clipping of such files are not drawn; an EMF+ record that does
// not add up is skipped, as GDI skips all of them.
class PlusRecords
{
public:
    explicit PlusRecords(Builder &builder) : m_b{builder} {}

    // The data of one comment record, after its "EMF+" signature.
    void read(QByteArrayView data);

    // Whether the EMF+ header says the plain records hold the picture too.
    bool dual() const { return m_mode == Mode::Skipped; }
    std::vector<Op> takeSteps() { return std::move(m_steps); }

private:
    struct Brush
    {
        QRgb colour{0};
    };
    struct Pen
    {
        QRgb colour{0};
        float width{0};
        uint32_t unit{0};
    };
    using Object = std::variant<std::monostate, Brush, Pen, QPainterPath>;

    struct Saved
    {
        uint32_t index{0};
        QTransform world{};
        QTransform page{};
    };

    void record(uint16_t type, uint16_t flags, RecordReader &in);
    void object(uint16_t flags, RecordReader &in);
    void keepObject(uint8_t id, uint8_t kind, QByteArrayView data);
    void save(uint32_t index);
    void restore(uint32_t index);
    void modifyWorld(uint16_t flags, const QTransform &m);

    std::optional<QRgb> brushColour(uint16_t flags, uint32_t brush) const;
    const Pen *pen(uint32_t id) const;
    void fill(const QPainterPath &path, std::optional<QRgb> colour);
    void stroke(const QPainterPath &path, const Pen *pen);
    double unitPixels(uint32_t unit, double dpi) const;

    void add(Op step);

    Builder &m_b;
    std::vector<Op> m_steps{};
    enum class Mode : uint8_t { Unknown, Drawing, Skipped } m_mode{Mode::Unknown};
    QPointF m_dpi{96, 96};
    QTransform m_world{};
    QTransform m_page{};
    std::vector<Saved> m_saved{};
    std::array<Object, 64> m_objects{};

    // An object too large for one record arrives in parts.
    struct Pending
    {
        uint16_t flags{0};
        uint32_t total{0};
        QByteArray data{};
    };
    std::optional<Pending> m_pending{};
};

} // namespace picture::gdi
