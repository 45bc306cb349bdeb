/*
 * A polyline item that stores its vertices, rebuilds its path from them and saves them after
 * PathItem's data. setPoints and readBody both go through rebuild, which hands the polyline to the
 * base path.
 */
#include "items/drawingitem.h"

#include <QDataStream>

DrawingItem::DrawingItem(Layer *layer)
    : PathItem(layer)
{}

CanvasItem *DrawingItem::clone(Layer *layer) const
{
    auto *copy = new DrawingItem(layer);
    copy->m_points = m_points;
    copy->copyFrom(*this);
    return copy;
}

bool DrawingItem::readBody(QDataStream &stream, uint version)
{
    if (!PathItem::readBody(stream, version))
        return false;
    QVector<QPointF> points;
    if (!readPoints(stream, points))
        return false;
    // Built before the common reading code places the item by its bounding rectangle.
    setPoints(points);
    return true;
}

void DrawingItem::write(QDataStream &stream) const
{
    PathItem::write(stream);
    writePoints(stream, m_points);
}

void DrawingItem::setPoints(const QVector<QPointF> &points)
{
    m_points = points;
    rebuild();
}

bool DrawingItem::rebuild()
{
    // Fewer than two vertices draw no line: the previous path is kept and false is returned.
    if (m_points.size() < 2)
        return false;
    QPainterPath polyline(m_points.at(0));
    for (qsizetype i = 1; i < m_points.size(); ++i)
        polyline.lineTo(m_points.at(i));
    setBasePath(polyline);
    rebuildPath(false);
    return true;
}
