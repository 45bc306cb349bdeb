#include "layoutfont.h"

#include <QHash>
#include <QTransform>

namespace {

// The pixel size text is set up at before it is scaled down: large enough that whole-pixel
// metrics and hinting leave no visible error at any poster size.
constexpr int referencePixelSize = 1000;
// The resolution a glyph size in points is taken at.
constexpr double layoutDotsPerInch = 96.0;
constexpr double pointsPerInch = 72.0;
// Distinct characters kept per font before its cache starts afresh, so that a text of many
// different characters cannot grow it without bound.
constexpr qsizetype cachedCharactersPerFont = 4096;

// The outlines and advances of single characters at the reference size, per reference font.
// Every text item of a font shares them; the reference size is the same whatever the item's size.
struct CharacterCache
{
    QHash<QString, QPainterPath> outlines;
    QHash<QString, double> advances;
};

CharacterCache &characterCache(const QString &fontKey)
{
    static QHash<QString, CharacterCache> caches;
    CharacterCache &cache = caches[fontKey];
    if (cache.outlines.size() > cachedCharactersPerFont
        || cache.advances.size() > cachedCharactersPerFont)
        cache = CharacterCache();
    return cache;
}

} // namespace

LayoutFont::LayoutFont(const QFont &font)
    : m_reference(referenceFont(font))
    , m_metrics(m_reference)
    , m_scale(emSize(font.pointSizeF()) / referencePixelSize)
    , m_cacheKey(m_reference.key())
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

bool LayoutFont::isCharacter(const QString &text)
{
    return text.size() == 1 || (text.size() == 2 && text.at(0).isHighSurrogate());
}

double LayoutFont::advance(const QString &text) const
{
    if (!isCharacter(text))
        return m_metrics.horizontalAdvance(text) * m_scale;
    CharacterCache &cache = characterCache(m_cacheKey);
    const auto found = cache.advances.constFind(text);
    if (found != cache.advances.constEnd())
        return found.value() * m_scale;
    const double reference = m_metrics.horizontalAdvance(text);
    cache.advances.insert(text, reference);
    return reference * m_scale;
}

QPainterPath LayoutFont::referenceOutline(const QString &text) const
{
    QPainterPath reference;
    if (!isCharacter(text)) {
        reference.addText(QPointF(), m_reference, text);
        return reference;
    }
    CharacterCache &cache = characterCache(m_cacheKey);
    const auto found = cache.outlines.constFind(text);
    if (found != cache.outlines.constEnd())
        return found.value();
    reference.addText(QPointF(), m_reference, text);
    cache.outlines.insert(text, reference);
    return reference;
}

QPainterPath LayoutFont::outline(const QString &text, const QPointF &origin) const
{
    const QPainterPath reference = referenceOutline(text);
    QTransform toPoster;
    toPoster.translate(origin.x(), origin.y());
    toPoster.scale(m_scale, m_scale);
    return toPoster.map(reference);
}

void LayoutFont::appendOutline(QPainterPath &target, const QString &text,
                               const QTransform &placement) const
{
    const QPainterPath reference = referenceOutline(text);
    const QTransform toTarget = QTransform::fromScale(m_scale, m_scale) * placement;
    const int count = reference.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element element = reference.elementAt(i);
        const QPointF point = toTarget.map(QPointF(element));
        if (element.isMoveTo()) {
            target.moveTo(point);
        } else if (element.isLineTo()) {
            target.lineTo(point);
        } else if (element.isCurveTo() && i + 2 < count) {
            target.cubicTo(point, toTarget.map(QPointF(reference.elementAt(i + 1))),
                           toTarget.map(QPointF(reference.elementAt(i + 2))));
            i += 2;
        }
    }
}

QRectF LayoutFont::inkRect(const QString &text) const
{
    const QRectF reference = referenceOutline(text).boundingRect();
    return QRectF(reference.topLeft() * m_scale, reference.size() * m_scale);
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
