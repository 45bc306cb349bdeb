/*
 * Holds the thirteen stock text styles in a constant array in palette order. Designated
 * initialisers let each entry set only the fields that differ from the defaults declared in
 * StockTextStyle. Lookups compare untranslated names, and displayName translates at call time.
 * baselineCurve turns the Baseline choice into a path: a quadratic arch for the two arch styles
 * and a circle for Ellipse.
 */
#include "items/stocktextstyles.h"

#include "items/patheffects.h"

#include <QCoreApplication>
#include <QFont>

#include <array>

namespace {

// Used by the three styles that run text along a curve.
constexpr int centredAlignment = 2;

using Baseline = StockTextStyle::Baseline;

// The size must match the number of initialisers; any extra slot would be a default style with a
// null name.
const std::array<StockTextStyle, 13> styles{{
    {.name = QT_TRANSLATE_NOOP("StockTextStyle", "Basic Text")},
    {.name = QT_TRANSLATE_NOOP("StockTextStyle", "Outlined Plain"), .brushStyle = Qt::NoBrush},
    {.name = QT_TRANSLATE_NOOP("StockTextStyle", "Outlined Shadow"),
     .effects = PathEffects::DropShadow,
     .shadowOffsetFromFont = true},
    {.name = QT_TRANSLATE_NOOP("StockTextStyle", "Vertical"), .vertical = true},
    {.name = QT_TRANSLATE_NOOP("StockTextStyle", "Arch Up"),
     .alignment = centredAlignment,
     .baseline = Baseline::ArchUp},
    {.name = QT_TRANSLATE_NOOP("StockTextStyle", "Arch Down"),
     .alignment = centredAlignment,
     .baseline = Baseline::ArchDown},
    {.name = QT_TRANSLATE_NOOP("StockTextStyle", "Top Perspective"),
     .effects = PathEffects::Perspective,
     .perspectivePoint = QPointF(0.5, -0.5)},
    {.name = QT_TRANSLATE_NOOP("StockTextStyle", "Bottom Perspective"),
     .effects = PathEffects::Perspective,
     .perspectivePoint = QPointF(0.5, 1.5)},
    {.name = QT_TRANSLATE_NOOP("StockTextStyle", "Left Perspective"),
     .effects = PathEffects::Perspective,
     .perspectivePoint = QPointF(-0.5, 0.5)},
    {.name = QT_TRANSLATE_NOOP("StockTextStyle", "Right Perspective"),
     .effects = PathEffects::Perspective,
     .perspectivePoint = QPointF(1.5, 0.5)},
    {.name = QT_TRANSLATE_NOOP("StockTextStyle", "Deflate Top"),
     .effects = PathEffects::Deflate,
     .deflateAmount = QPointF(0.5, -0.1)},
    {.name = QT_TRANSLATE_NOOP("StockTextStyle", "Deflate Bottom"),
     .effects = PathEffects::Deflate,
     .deflateAmount = QPointF(0.5, 1.1)},
    {.name = QT_TRANSLATE_NOOP("StockTextStyle", "Ellipse"),
     .alignment = centredAlignment,
     .baseline = Baseline::Ellipse},
}};

// A quadratic arch 100 wide whose control point lies bulge above (negative) or below the line.
QPainterPath archCurve(double bulge)
{
    QPainterPath curve;
    curve.moveTo(0, 0);
    // A quadratic curve peaks at half its control offset: a bulge of -25 puts the highest point at
    // (50, -12.5).
    curve.quadTo(QPointF(50, bulge), QPointF(100, 0));
    return curve;
}

} // namespace

QString StockTextStyle::displayName() const
{
    // Uses the same context the names were marked with; a name that has no translation comes back
    // unchanged.
    return QCoreApplication::translate("StockTextStyle", name);
}

QPointF StockTextStyle::shadowOffsetFor(const QFont &defaultFont)
{
    // A font sized in pixels answers -1, which truncates to no offset.
    const int offset = defaultFont.pointSize() / 24;
    // Integer division by 24: 12 points gives (0, 0), 24 gives (1, 1) and 50 gives (2, 2).
    return QPointF(offset, offset);
}

QPainterPath StockTextStyle::baselineCurve() const
{
    switch (baseline) {
    case Baseline::None:
        break;
    case Baseline::ArchUp:
        // Negative because y grows downwards, so the arch rises above its chord.
        return archCurve(-25);
    case Baseline::ArchDown:
        return archCurve(25);
    case Baseline::Ellipse: {
        QPainterPath curve;
        // A circle 100 across centred on (100, 100), whereas both arches start at the origin.
        curve.addEllipse(QRectF(50, 50, 100, 100));
        return curve;
    }
    }
    // Baseline::None falls through to here.
    return {};
}

std::span<const StockTextStyle> stockTextStyles()
{
    return styles;
}

const StockTextStyle *findStockTextStyle(QStringView name)
{
    for (const StockTextStyle &style : styles) {
        // Matches only the untranslated, case-sensitive name; a translated display name finds
        // nothing.
        if (name == QLatin1String(style.name))
            return &style;
    }
    return nullptr;
}
