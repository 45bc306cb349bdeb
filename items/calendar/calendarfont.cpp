/*
 * Measures and draws a calendar font by laying text out once at a fixed reference pixel size and
 * multiplying every metric and outline by the ratio of the current size to that reference. The
 * constructor turns the given font's size into item units through sizeOf. Only setSize, scaled and
 * fit change the size, so the reference font and its metrics stay as they were built while the
 * size moves freely within its clamped range.
 */
#include "items/calendar/calendarfont.h"

#include <QPainterPath>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

constexpr int referencePixelSize = 1000;
constexpr double dotsPerInch = 96.0;
constexpr double pointsPerInch = 72.0;
constexpr double defaultPointSize = 12.0;
constexpr int fitAttempts = 10;

QFont referenceFont(QFont font)
{
    font.setPixelSize(referencePixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

} // namespace

CalendarFont::CalendarFont(const QFont &font)
    : m_reference(referenceFont(font))
    , m_metrics(m_reference)
{
    setSize(sizeOf(font));
}

// Example: a 12-point font gives 12 × 96 / 72 = 16 item units, and a font with neither a positive
// point size nor a positive pixel size falls back to the same 16.
double CalendarFont::sizeOf(const QFont &font)
{
    const double points = font.pointSizeF();
    if (std::isfinite(points) && points > 0.0)
        return points * dotsPerInch / pointsPerInch;
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return defaultPointSize * dotsPerInch / pointsPerInch;
}

void CalendarFont::setSize(double size)
{
    // A NaN or infinite size becomes the largest size before std::clamp, which cannot order NaN
    // against the bounds.
    if (!std::isfinite(size))
        size = largestSize;
    m_size = std::clamp(size, smallestSize, largestSize);
}

CalendarFont CalendarFont::scaled(double factor) const
{
    CalendarFont result = *this;
    result.setSize(m_size * factor);
    return result;
}

double CalendarFont::factor() const
{
    // At size 16 the factor is 16 / 1000 = 0.016, the multiplier for every reference measurement
    // and outline.
    return m_size / referencePixelSize;
}

QRectF CalendarFont::boundingRect(const QString &text) const
{
    const QRectF reference = m_metrics.boundingRect(text);
    const double f = factor();
    return QRectF(reference.x() * f, reference.y() * f, reference.width() * f,
                  reference.height() * f);
}

double CalendarFont::ascent() const
{
    return m_metrics.ascent() * factor();
}

double CalendarFont::height() const
{
    return m_metrics.height() * factor();
}

void CalendarFont::fit(const QStringList &strings, double boxWidth, double boxHeight)
{
    if (!(boxWidth > 0.0) || !(boxHeight > 0.0))
        return;
    for (const QString &text : strings) {
        for (int attempt = 0; attempt < fitAttempts; ++attempt) {
            const QRectF bounds = boundingRect(text);
            if (!(bounds.width() > 0.0) || !(bounds.height() > 0.0))
                break;
            // Example: a box 10 wide and 8 high with text 12.5 wide and 6 high gives f = min(8 /
            // 6, 10 / 12.5) = 0.8, the shrink both sides need; a ratio of 1 or more ends the
            // attempts, so fit never enlarges the font.
            const double f = std::min(boxHeight / bounds.height(), boxWidth / bounds.width());
            if (!(f < 1.0))
                break;
            const double before = m_size;
            setSize(m_size * f);
            // Once clamping at smallestSize leaves the size unchanged, further attempts could not
            // shrink it, so the string is given up.
            if (m_size == before)
                break;
        }
    }
}

void CalendarFont::addText(QPainterPath &path, const QPointF &origin, const QString &text) const
{
    if (text.isEmpty())
        return;
    QPainterPath glyphs;
    glyphs.addText(QPointF(0.0, 0.0), m_reference, text);
    const double f = factor();
    // One transform scales the reference glyphs by the factor and moves their baseline origin to
    // `origin`.
    path.addPath(QTransform(f, 0.0, 0.0, f, origin.x(), origin.y()).map(glyphs));
}
