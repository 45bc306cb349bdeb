/*
 * Builds and paints a grid item. setLines turns the offsets from lineOffsets into vertical lines
 * for columns and horizontal lines for rows across the area, and stores them along with the area
 * as the bounds. paint draws the stored lines with the zero-width cosmetic pen set in the
 * constructor, so they stay one pixel wide at any zoom.
 */
#include "document/grid.h"

#include <QPainter>

#include <cmath>

namespace {

// Offsets 0, step, 2·step, … up to `length`, thinned so that there are at most `maximum`.
QList<double> lineOffsets(double length, double spacing, int maximum)
{
    QList<double> offsets;
    if (!(spacing > 0.0) || !std::isfinite(spacing) || !(length >= 0.0) || !std::isfinite(length))
        return offsets;
    // A small tolerance keeps the last line when the length is a multiple of the spacing.
    const double tolerance = 1e-9 * std::max(1.0, length);
    const double count = std::floor((length + tolerance) / spacing) + 1.0;
    // Example: length 100, spacing 0.01 gives count 10001 and, with maximum 2000, every =
    // ceil(5.0005) = 6, so step is 0.06 and the loop yields 1667 offsets from 0 to 99.96.
    const double every = std::ceil(count / maximum);
    const double step = spacing * every;
    for (int index = 0; index * step <= length + tolerance && index < maximum + 1; ++index)
        offsets.append(index * step);
    return offsets;
}

} // namespace

Grid::Grid(QGraphicsItem *parent)
    : QGraphicsItem(parent)
{
    m_pen.setWidth(0);
    m_pen.setCosmetic(true);
}

void Grid::setColor(const QColor &color)
{
    m_pen.setColor(color);
    update();
}

void Grid::setLines(const QRectF &area, const QSizeF &spacing)
{
    // This must come before m_bounds changes, because boundingRect answers m_bounds and the scene
    // must learn the old bounds first.
    prepareGeometryChange();
    m_bounds = area;
    m_lines.clear();
    const QList<double> columns = lineOffsets(area.width(), spacing.width(), maximumLinesPerAxis);
    for (double offset : columns)
        m_lines.append(
            QLineF(area.left() + offset, area.top(), area.left() + offset, area.bottom()));
    const QList<double> rows = lineOffsets(area.height(), spacing.height(), maximumLinesPerAxis);
    for (double offset : rows)
        m_lines.append(QLineF(area.left(), area.top() + offset, area.right(), area.top() + offset));
}

void Grid::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setPen(m_pen);
    painter->drawLines(m_lines);
}
