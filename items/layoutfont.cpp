#include "layoutfont.h"

#include <QTransform>

namespace {

// The pixel size text is set up at before it is scaled down: large enough that whole-pixel
// metrics and hinting leave no visible error at any poster size.
constexpr int referencePixelSize = 1000;
// The resolution a glyph size in points is taken at.
constexpr double layoutDotsPerInch = 96.0;
constexpr double pointsPerInch = 72.0;

} // namespace

LayoutFont::LayoutFont(const QFont &font)
    : m_reference(referenceFont(font))
    , m_metrics(m_reference)
    , m_scale(emSize(font.pointSizeF()) / referencePixelSize)
{}

double LayoutFont::emSize(double pointSize)
{
    return pointSize * layoutDotsPerInch / pointsPerInch;
}

QFont LayoutFont::referenceFont(QFont font)
{
    font.setPixelSize(referencePixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferOutline));
    return font;
}

double LayoutFont::advance(const QString &text) const
{
    return m_metrics.horizontalAdvance(text) * m_scale;
}

QPainterPath LayoutFont::outline(const QString &text, const QPointF &origin) const
{
    QPainterPath reference;
    reference.addText(QPointF(), m_reference, text);
    QTransform toPoster;
    toPoster.translate(origin.x(), origin.y());
    toPoster.scale(m_scale, m_scale);
    return toPoster.map(reference);
}

QRectF LayoutFont::inkRect(const QString &text) const
{
    return outline(text).boundingRect();
}

double LayoutFont::leftBearing(const QString &character) const
{
    const QRectF ink = inkRect(character);
    return ink.isEmpty() ? 0.0 : ink.left();
}

double LayoutFont::rightBearing(const QString &character) const
{
    const QRectF ink = inkRect(character);
    return ink.isEmpty() ? 0.0 : advance(character) - ink.right();
}
