/*
 * Expands eight head combinations into sixteen palette entries, each once as a vertical line at 90
 * degrees and once as a horizontal line at 0, and builds a SmartShape for an entry found by exact
 * name. Entries hold Head codes rather than outlines; outlineOf turns them into SmartShape's head
 * outlines only when create builds an item.
 */
#include "stocksmartshapes.h"

#include "items/smartshape.h"

#include <QPainterPath>
#include <QVector>

namespace {

enum class Head { None, Arrow, DoubleArrow, LargeArrow, DimensionBar };

struct Entry
{
    QString name;
    double angle;
    Head startHead;
    Head endHead;
};

// Head::None gives an empty path, which SmartShape treats as no head because a present head needs
// more than one element.
QPainterPath outlineOf(Head head)
{
    switch (head) {
    case Head::Arrow:
        return SmartShape::arrowHead();
    case Head::DoubleArrow:
        return SmartShape::doubleArrowHead();
    case Head::LargeArrow:
        return SmartShape::largeArrowHead();
    case Head::DimensionBar:
        return SmartShape::dimensionBar();
    case Head::None:
        break;
    }
    return QPainterPath();
}

const QVector<Entry> &entries()
{
    static const QVector<Entry> table = [] {
        // The empty first suffix gives the plain entries "Vertical" and "Horizontal"; every other
        // suffix begins with a space, giving names such as "Vertical 2 Arrows".
        const QVector<std::pair<QString, std::pair<Head, Head>>> kinds{
            {QString(), {Head::None, Head::None}},
            {QStringLiteral(" 1 Arrow"), {Head::Arrow, Head::None}},
            {QStringLiteral(" 2 Arrows"), {Head::Arrow, Head::Arrow}},
            {QStringLiteral(" 1 Double Arrow"), {Head::DoubleArrow, Head::None}},
            {QStringLiteral(" 2 Double Arrows"), {Head::DoubleArrow, Head::DoubleArrow}},
            {QStringLiteral(" 1 Large Arrow"), {Head::LargeArrow, Head::None}},
            {QStringLiteral(" 2 Large Arrows"), {Head::LargeArrow, Head::LargeArrow}},
            {QStringLiteral(" Dimension"), {Head::DimensionBar, Head::DimensionBar}},
        };
        QVector<Entry> result;
        for (const auto &kind : kinds) {
            // Each kind adds its vertical entry before its horizontal one, so the order runs
            // Vertical, Horizontal, Vertical 1 Arrow, Horizontal 1 Arrow and so on.
            result.append({QStringLiteral("Vertical") + kind.first, 90.0, kind.second.first,
                           kind.second.second});
            result.append({QStringLiteral("Horizontal") + kind.first, 0.0, kind.second.first,
                           kind.second.second});
        }
        return result;
    }();
    return table;
}

} // namespace

namespace StockSmartShapes {

QStringList names()
{
    QStringList result;
    for (const Entry &entry : entries())
        result.append(entry.name);
    return result;
}

SmartShape *create(const QString &name)
{
    for (const Entry &entry : entries()) {
        // Exact, case-sensitive match; the first entry that matches wins.
        if (entry.name == name)
            return new SmartShape(nullptr, entry.angle, SmartShape::defaultLength,
                                  outlineOf(entry.startHead), outlineOf(entry.endHead));
    }
    return nullptr;
}

} // namespace StockSmartShapes
