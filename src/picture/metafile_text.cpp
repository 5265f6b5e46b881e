// Text: the face a font is drawn in on this machine, the decoding of 8-bit
// text by its character set, and the placing of each character cell as GDI
// places it.

#include "metafile_playback.h"
#include "metafile_text.h"

#include "design_face.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace picture::gdi {

namespace {

// Text smaller than this draws nothing legible, larger is no text at all.
constexpr double minTextPixels = 0.5;
constexpr double maxTextPixels = 16384;

// Code page 1252 differs from Latin-1 only in 0x80 to 0x9F; the five unused
// codes keep their Latin-1 control characters.
constexpr std::array<char16_t, 32> cp1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};


// The code pages of the font character sets, for 8-bit text.
const char *codePage(uint8_t charSet)
{
    switch (charSet) {
    case 77:
        return "macintosh";
    case 128:
        return "Shift_JIS";
    case 129:
        return "EUC-KR";
    case 134:
        return "GB18030";
    case 136:
        return "Big5";
    case 161:
        return "windows-1253";
    case 162:
        return "windows-1254";
    case 163:
        return "windows-1258";
    case 177:
        return "windows-1255";
    case 178:
        return "windows-1256";
    case 186:
        return "windows-1257";
    case 204:
        return "windows-1251";
    case 222:
        return "windows-874";
    case 238:
        return "windows-1250";
    case 255:
        return "IBM437";
    default:
        return nullptr;
    }
}

} // namespace

QString decodeAnsi(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto code = uint8_t(c);
        text.append(QChar(code >= 0x80 && code < 0xA0 ? cp1252High[code - 0x80] : char16_t(code)));
    }
    return text;
}

QString decodeSymbol(QByteArrayView bytes)
{
    // Codes 0x20 to 0xFF of the Symbol font where they differ from Latin-1.
    static constexpr auto symbols = std::to_array<std::pair<uint8_t, char16_t>>({
        {0x22, 0x2200}, {0x24, 0x2203}, {0x27, 0x220B}, {0x2A, 0x2217}, {0x2D, 0x2212}, {0x40, 0x2245},
        {0x41, 0x0391}, {0x42, 0x0392}, {0x43, 0x03A7}, {0x44, 0x0394}, {0x45, 0x0395}, {0x46, 0x03A6},
        {0x47, 0x0393}, {0x48, 0x0397}, {0x49, 0x0399}, {0x4A, 0x03D1}, {0x4B, 0x039A}, {0x4C, 0x039B},
        {0x4D, 0x039C}, {0x4E, 0x039D}, {0x4F, 0x039F}, {0x50, 0x03A0}, {0x51, 0x0398}, {0x52, 0x03A1},
        {0x53, 0x03A3}, {0x54, 0x03A4}, {0x55, 0x03A5}, {0x56, 0x03C2}, {0x57, 0x03A9}, {0x58, 0x039E},
        {0x59, 0x03A8}, {0x5A, 0x0396}, {0x5C, 0x2234}, {0x5E, 0x22A5}, {0x60, 0x203E}, {0x61, 0x03B1},
        {0x62, 0x03B2}, {0x63, 0x03C7}, {0x64, 0x03B4}, {0x65, 0x03B5}, {0x66, 0x03C6}, {0x67, 0x03B3},
        {0x68, 0x03B7}, {0x69, 0x03B9}, {0x6A, 0x03D5}, {0x6B, 0x03BA}, {0x6C, 0x03BB}, {0x6D, 0x03BC},
        {0x6E, 0x03BD}, {0x6F, 0x03BF}, {0x70, 0x03C0}, {0x71, 0x03B8}, {0x72, 0x03C1}, {0x73, 0x03C3},
        {0x74, 0x03C4}, {0x75, 0x03C5}, {0x76, 0x03D6}, {0x77, 0x03C9}, {0x78, 0x03BE}, {0x79, 0x03C8},
        {0x7A, 0x03B6}, {0x7E, 0x223C}, {0xA0, 0x20AC}, {0xA1, 0x03D2}, {0xA2, 0x2032}, {0xA3, 0x2264},
        {0xA4, 0x2044}, {0xA5, 0x221E}, {0xA6, 0x0192}, {0xA7, 0x2663}, {0xA8, 0x2666}, {0xA9, 0x2665},
        {0xAA, 0x2660}, {0xAB, 0x2194}, {0xAC, 0x2190}, {0xAD, 0x2191}, {0xAE, 0x2192}, {0xAF, 0x2193},
        {0xB2, 0x2033}, {0xB3, 0x2265}, {0xB4, 0x00D7}, {0xB5, 0x221D}, {0xB6, 0x2202}, {0xB7, 0x2022},
        {0xB8, 0x00F7}, {0xB9, 0x2260}, {0xBA, 0x2261}, {0xBB, 0x2248}, {0xBC, 0x2026}, {0xBD, 0x23D0},
        {0xBE, 0x23AF}, {0xBF, 0x21B5}, {0xC0, 0x2135}, {0xC1, 0x2111}, {0xC2, 0x211C}, {0xC3, 0x2118},
        {0xC4, 0x2297}, {0xC5, 0x2295}, {0xC6, 0x2205}, {0xC7, 0x2229}, {0xC8, 0x222A}, {0xC9, 0x2283},
        {0xCA, 0x2287}, {0xCB, 0x2284}, {0xCC, 0x2282}, {0xCD, 0x2286}, {0xCE, 0x2208}, {0xCF, 0x2209},
        {0xD0, 0x2220}, {0xD1, 0x2207}, {0xD2, 0x00AE}, {0xD3, 0x00A9}, {0xD4, 0x2122}, {0xD5, 0x220F},
        {0xD6, 0x221A}, {0xD7, 0x22C5}, {0xD8, 0x00AC}, {0xD9, 0x2227}, {0xDA, 0x2228}, {0xDB, 0x21D4},
        {0xDC, 0x21D0}, {0xDD, 0x21D1}, {0xDE, 0x21D2}, {0xDF, 0x21D3}, {0xE0, 0x25CA}, {0xE1, 0x2329},
        {0xE5, 0x2211}, {0xE6, 0x239B}, {0xE7, 0x239C}, {0xE8, 0x239D}, {0xE9, 0x23A1}, {0xEA, 0x23A2},
        {0xEB, 0x23A3}, {0xEC, 0x23A7}, {0xED, 0x23A8}, {0xEE, 0x23A9}, {0xEF, 0x23AA}, {0xF1, 0x232A},
        {0xF2, 0x222B}, {0xF3, 0x2320}, {0xF4, 0x23AE}, {0xF5, 0x2321}, {0xF6, 0x239E}, {0xF7, 0x239F},
        {0xF8, 0x23A0}, {0xF9, 0x23A4}, {0xFA, 0x23A5}, {0xFB, 0x23A6}, {0xFC, 0x23AB}, {0xFD, 0x23AC},
        {0xFE, 0x23AD},
    });
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto code = uint8_t(c);
        const auto found = std::lower_bound(symbols.begin(), symbols.end(), code,
                                            [](const auto &entry, uint8_t key) { return entry.first < key; });
        text.append(QChar(found != symbols.end() && found->first == code ? found->second : char16_t(code)));
    }
    return text;
}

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

