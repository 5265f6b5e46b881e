// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// Text: the face a font is drawn in on this machine, the decoding of 8-bit
// text by its character set (encoding.cpp), and the placing of each character
// cell as GDI places it.

#include "player.h"
#include "encoding.h"

#include "picture/design_face.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace picture::gdi {

namespace {

// Text smaller than this draws nothing legible, larger is no text at all.
constexpr double minTextPixels = 0.5;
constexpr double maxTextPixels = 16384;

} // namespace

// A face this machine lacks would be replaced by whatever fontconfig thinks
// closest, which differs from machine to machine and may lack the very
// characters asked for: such text is drawn in the game's own face instead.
// GDI gives positive font heights as cell heights; Qt sizes fonts by their
// character height, so the face's ratio of the two is kept with it.
const Player::DrawnFace &Player::drawnFace(const QString &face)
{
    const auto known = m_faces.constFind(face);
    if (known != m_faces.constEnd())
        return *known;
    DrawnFace drawn;
    drawn.own = !face.isEmpty() && QFontDatabase::hasFamily(face);
    drawn.family = drawn.own ? face : QString(designFace);
    constexpr int probe = 100;
    QFont font(drawn.family);
    font.setPixelSize(probe);
    const QFontMetricsF metrics(font);
    const double cell = metrics.ascent() + metrics.descent();
    drawn.cellToEm = cell > 0 ? probe / cell : 1;
    return *m_faces.insert(face, drawn);
}

QString Player::decodedText(const Text &step, bool ownFace)
{
    constexpr uint8_t symbolCharSet = 2;
    if (!step.eightBit)
        return m_data.strings[step.string];
    const QByteArray &bytes = m_data.ansiStrings[step.string];
    const bool symbolCharSetAsked = m_state.font.charSet == symbolCharSet;
    // Symbol fonts keep their own encoding whatever character set they claim.
    if (ownFace && (symbolCharSetAsked || m_state.font.face.contains(u"Symbol", Qt::CaseInsensitive)))
        return decodeSymbol(bytes);
    // In a face that is no symbol face, a symbol character set's bytes are
    // the characters of the same codes.
    if (symbolCharSetAsked)
        return QString::fromLatin1(bytes);
    const char *name = codePage(m_state.font.charSet);
    if (!name)
        return decodeAnsi(bytes);
    auto decoder = m_decoders.find(m_state.font.charSet);
    if (decoder == m_decoders.end())
        decoder = m_decoders.emplace(m_state.font.charSet, QStringDecoder(name)).first;
    if (!decoder->second.isValid())
        return decodeAnsi(bytes);
    QString text = decoder->second.decode(bytes);
    decoder->second.resetState();
    return text;
}

void Player::operator()(const Text &step)
{
    const QTransform *t = transform();
    if (!t)
        return;
    const QTransform toTarget = *t;
    if (step.options & mode::textOpaque) {
        m_painter.setTransform(toTarget * m_painterTransform);
        m_painter.fillRect(step.rect.toRectF(), QColor(m_state.background));
    }
    // Text inside a path bracket would add glyph outlines to the path, and
    // glyph indices belong to a font we do not have: neither is drawn.
    if (!m_fontsAvailable || m_inPath || (step.options & mode::textGlyphIndex))
        return;
    const Font &f = m_state.font;
    const DrawnFace &face = drawnFace(f.face);
    const QString text = decodedText(step, face.own);
    if (text.isEmpty())
        return;

    // Text stays upright and unmirrored whichever way the mapping turns the
    // axes; only a rotating world transform turns it.
    QTransform linear(toTarget.m11(), toTarget.m12(), toTarget.m21(), toTarget.m22(), 0, 0);
    if (linear.m12() == 0 && linear.m21() == 0)
        linear = QTransform(std::abs(linear.m11()), 0, 0, std::abs(linear.m22()), 0, 0);
    else if (linear.determinant() < 0)
        linear = QTransform(1, 0, 0, -1, 0, 0) * linear;
    const double scale = m_unitPixels;

    double pixels = 0;
    if (f.height < 0)
        pixels = -double(f.height) * scale;
    else if (f.height > 0)
        pixels = f.height * face.cellToEm * scale;
    else // the device's default size, 12 points at 96 dots per inch
        pixels = 16.0 * m_target.height() / std::max(1, m_data.size.height());
    if (!(pixels >= minTextPixels && pixels <= maxTextPixels))
        return;

    QFont font(face.family);
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    font.setWeight(QFont::Weight(std::clamp(f.weight == 0 ? 400 : f.weight, 1, 1000)));
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    // Metafile text is set without kerning, as the system that recorded it
    // sets it, and so the same width under every text shaper.
    font.setKerning(false);
    const QFontMetricsF metrics(font);

    double stretch = 1;
    if (f.width != 0 && metrics.averageCharWidth() > 0)
        stretch = std::clamp(std::abs(double(f.width)) * scale / metrics.averageCharWidth(), 0.05, 20.0);

    const QPointF reference = (m_state.textAlign & mode::alignUpdateCp) ? m_state.position : QPointF(step.reference);
    const QPointF origin = toTarget.map(reference);
    // Text space: pixels of the font, x along the baseline, y down.
    const QTransform textToTarget = QTransform::fromScale(stretch / scale, 1 / scale)
        * QTransform().rotate(-double(f.escapement) / 10.0) * linear
        * QTransform::fromTranslate(origin.x(), origin.y());
    if (!isFinite(textToTarget))
        return;

    // Advances are per byte: with a double-byte code page they no longer
    // match the characters, and only their sum is kept.
    const bool spaced = step.dx.count > 0 && qsizetype(step.dx.count) == text.size();
    const int32_t *dx = m_data.advances.data() + step.dx.first;
    double width = 0;
    if (step.dx.count > 0) {
        for (uint32_t i = 0; i < step.dx.count; ++i)
            width += dx[i];
        width *= scale / stretch;
    } else {
        width = metrics.horizontalAdvance(text);
    }
    double x = 0;
    if ((m_state.textAlign & mode::alignCenter) == mode::alignCenter)
        x = -width / 2;
    else if (m_state.textAlign & mode::alignRight)
        x = -width;
    double y = metrics.ascent();
    if ((m_state.textAlign & mode::alignBaseline) == mode::alignBaseline)
        y = 0;
    else if (m_state.textAlign & mode::alignBottom)
        y = -metrics.descent();

    m_painter.save();
    if (step.options & mode::textClipped) {
        m_painter.setTransform(toTarget * m_painterTransform);
        m_painter.setClipRect(step.rect.toRectF(), Qt::IntersectClip);
    }
    m_painter.setTransform(textToTarget * m_painterTransform);
    const QColor colour(m_state.textColour);
    // Glyphs drawn straight keep their hinting. Stretched or turned, they go
    // through outlines: the glyph cache cannot hold very unequal scales.
    const bool straight = std::abs(textToTarget.m11() - 1) < 1e-9 && std::abs(textToTarget.m22() - 1) < 1e-9
        && textToTarget.m12() == 0 && textToTarget.m21() == 0;
    if (straight) {
        m_painter.setFont(font);
        m_painter.setPen(colour);
        m_painter.setBackgroundMode(m_state.opaque ? Qt::OpaqueMode : Qt::TransparentMode);
        m_painter.setBackground(QColor(m_state.background));
        if (spaced) {
            double pen = x;
            for (qsizetype i = 0; i < text.size(); ++i) {
                m_painter.drawText(QPointF(pen, y), QString(text[i]));
                pen += dx[i] * scale / stretch;
            }
        } else {
            m_painter.drawText(QPointF(x, y), text);
        }
    } else {
        QPainterPath outlines;
        if (spaced) {
            double pen = x;
            for (qsizetype i = 0; i < text.size(); ++i) {
                outlines.addText(QPointF(pen, y), font, QString(text[i]));
                pen += dx[i] * scale / stretch;
            }
        } else {
            outlines.addText(QPointF(x, y), font, text);
        }
        if (m_state.opaque)
            m_painter.fillRect(QRectF(x, y - metrics.ascent(), width, metrics.height()), QColor(m_state.background));
        m_painter.fillPath(outlines, colour);
    }
    m_painter.restore();

    if (m_state.textAlign & mode::alignUpdateCp)
        m_state.position = reference + QPointF(width * stretch / scale, 0);
}

} // namespace picture::gdi

