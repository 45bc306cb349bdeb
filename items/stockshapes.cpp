/*
 * Builds named stock outlines from a table of name and generator pairs, which StockShapes::names
 * and StockShapes::path both walk in the same order. The table is built once, on first use, and
 * each lookup runs its generator afresh, so every caller gets a newly built path. Polygons come
 * from polyline, which repeats the first vertex as the last instead of closing the subpath; the
 * other outlines use QPainterPath's rectangle, rounded rectangle, ellipse and arc builders.
 */
#include "stockshapes.h"

#include <QRectF>
#include <QVector>

#include <functional>
#include <utility>

namespace {

// A polygon given with its closing vertex, drawn as lines rather than with closeSubpath.
QPainterPath polyline(std::initializer_list<QPointF> vertices)
{
    // The list must hold at least one vertex, since constFirst needs one; every call in the table
    // passes two or more.
    const QVector<QPointF> points(vertices);
    QPainterPath outline(points.constFirst());
    // Starts at 1 because the constructor already moved to vertex 0; a two-vertex list such as the
    // horizontal line gives a single segment.
    for (qsizetype i = 1; i < points.size(); ++i)
        outline.lineTo(points.at(i));
    return outline;
}

QPainterPath rectangle()
{
    QPainterPath outline;
    // Fills the whole 10 × 10 box from the origin.
    outline.addRect(0, 0, 10, 10);
    return outline;
}

QPainterPath roundedRectangle()
{
    QPainterPath outline;
    // The corner radii of 1 are in absolute units, not a percentage of the box size.
    outline.addRoundedRect(QRectF(0, 0, 10, 10), 1.0, 1.0, Qt::AbsoluteSize);
    return outline;
}

// Made a hundred times larger and divided down, so the curve points are those of the large
// ellipse.
QPainterPath oval()
{
    QPainterPath outline;
    // The ellipse fills a 1000 × 1000 box before scaling.
    outline.addEllipse(QRectF(0, 0, 1000, 1000));
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element element = outline.elementAt(i);
        // Every element, control points included, is divided by 100: the point (1000, 500) becomes
        // (10, 5), so the result fits the 10 × 10 box.
        outline.setElementPositionAt(i, element.x / 100.0, element.y / 100.0);
    }
    return outline;
}

QPainterPath halfCircle()
{
    // Starts at the top middle of the box, where the arc begins, so arcTo adds no joining line.
    QPainterPath outline(QPointF(5, 0));
    // The arc starts at 90 degrees (top) and sweeps 180 degrees clockwise, through (10, 5) to (5,
    // 10): the right half of the circle.
    outline.arcTo(QRectF(0, 0, 10, 10), 90, -180);
    // Closes along the diameter at x = 5 with a line rather than closeSubpath, like the polygons.
    outline.lineTo(5, 0);
    return outline;
}

using Generator = std::function<QPainterPath()>;

// names lists entries in this order, and path returns the first match, so a name that appears
// twice only ever reaches its first generator.
const QVector<std::pair<QString, Generator>> &table()
{
    static const QVector<std::pair<QString, Generator>> shapes{
        {QStringLiteral("Rectangle"), rectangle},
        {QStringLiteral("RoundedRectangle"), roundedRectangle},
        {QStringLiteral("Oval"), oval},
        {QStringLiteral("Triangle"),
         [] {
             // Apex at the top centre, base along the bottom edge.
             return polyline({{0, 10}, {5, 0}, {10, 10}, {0, 10}});
         }},
        {QStringLiteral("Diamond"),
         [] {
             return polyline({{5, 0}, {10, 5}, {5, 10}, {0, 5}, {5, 0}});
         }},
        {QStringLiteral("Hexagon"),
         [] {
             return polyline(
                 {{0, 5}, {2.5, 9.33}, {7.5, 9.33}, {10, 5}, {7.5, 0}, {2.5, 0}, {0, 5}});
         }},
        {QStringLiteral("Octagon"),
         [] {
             return polyline({{0, 2.93},
                              {0, 7.071},
                              {2.93, 10},
                              {7.071, 10},
                              {10, 7.071},
                              {10, 2.93},
                              {7.071, 0},
                              {2.93, 0},
                              {0, 2.93}});
         }},
        {QStringLiteral("HorizontalLine"),
         [] {
             // Open lines have two vertices and no closing repeat.
             return polyline({{0, 0}, {10, 0}});
         }},
        {QStringLiteral("VerticalLine"),
         [] {
             return polyline({{0, 0}, {0, 10}});
         }},
        {QStringLiteral("Pentagon"),
         [] {
             return polyline(
                 {{5, 0}, {0.24, 3.45}, {2.06, 9.05}, {7.94, 9.05}, {9.76, 3.45}, {5, 0}});
         }},
        {QStringLiteral("RightTriangle"),
         [] {
             // The right angle sits at the bottom left corner (0, 10).
             return polyline({{0, 0}, {0, 10}, {10, 10}, {0, 0}});
         }},
        // The asymmetric inner vertex (6.82, 5.54) is part of the stock star.
        {QStringLiteral("Star"),
         [] {
             return polyline({{5, 0},
                              {3.88, 3.45},
                              {0.24, 3.45},
                              {3.18, 5.59},
                              {2.06, 9.05},
                              {5, 6.91},
                              {7.94, 9.05},
                              {6.82, 5.54},
                              {9.76, 3.45},
                              {6.12, 3.45},
                              {5, 0}});
         }},
        {QStringLiteral("Heptagon"),
         [] {
             return polyline({{5, 0},
                              {1.091, 1.883},
                              {0.125, 6.113},
                              {2.831, 9.505},
                              {7.17, 9.505},
                              {9.875, 6.113},
                              {8.909, 1.882},
                              {5, 0}});
         }},
        {QStringLiteral("Nonagon"),
         [] {
             return polyline({{5, 0},
                              {1.786, 1.17},
                              {0.08, 4.132},
                              {0.67, 7.5},
                              {3.29, 9.698},
                              {6.71, 9.698},
                              {9.33, 7.5},
                              {9.924, 4.132},
                              {8.214, 1.17},
                              {5, 0}});
         }},
        {QStringLiteral("Decagon"),
         [] {
             return polyline({{10, 5},
                              {9.045, 2.061},
                              {6.545, 0.245},
                              {3.455, 0.245},
                              {0.955, 2.061},
                              {0, 5},
                              {0.955, 7.939},
                              {3.455, 9.755},
                              {6.545, 9.755},
                              {9.045, 7.939},
                              {10, 5}});
         }},
        {QStringLiteral("HalfCircle"), halfCircle},
    };
    return shapes;
}

} // namespace

namespace StockShapes {

QStringList names()
{
    // Copies the names in table order.
    QStringList result;
    for (const auto &entry : table())
        result.append(entry.first);
    return result;
}

QPainterPath path(const QString &name)
{
    for (const auto &entry : table()) {
        // Exact, case-sensitive comparison; the first entry that matches wins.
        if (entry.first == name)
            return entry.second();
    }
    // An unknown name gives a path with no elements.
    return QPainterPath();
}

} // namespace StockShapes
