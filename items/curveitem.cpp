#include "items/curveitem.h"

#include <QDataStream>

CurveItem::CurveItem(Layer *layer)
    : PathItem(layer)
{}

CanvasItem *CurveItem::clone(Layer *layer) const
{
    auto *copy = new CurveItem(layer);
    copy->m_cubic = m_cubic;
    copy->m_points = m_points;
    copy->copyFrom(*this);
    return copy;
}

bool CurveItem::readBody(QDataStream &stream, uint version)
{
    if (!PathItem::readBody(stream, version))
        return false;
    bool cubic = false;
    stream >> cubic;
    QVector<QPointF> points;
    if (stream.status() != QDataStream::Ok || !readPoints(stream, points))
        return false;
    // The path is built now, before the common reading code places the item by its bounding
    // rectangle; placing it by an empty path would shift curves that do not start at the origin.
    setPoints(points, cubic);
    return true;
}

void CurveItem::write(QDataStream &stream) const
{
    PathItem::write(stream);
    stream << m_cubic;
    writePoints(stream, m_points);
}

void CurveItem::setPoints(const QVector<QPointF> &points, bool cubic)
{
    m_points = points;
    m_cubic = cubic;
    rebuild();
}

bool CurveItem::rebuild()
{
    const qsizetype count = m_points.size();
    if (count < 2)
        return false;
    // Points left over after the last whole segment are not drawn.
    QPainterPath curve(m_points.at(0));
    if (m_cubic) {
        for (qsizetype i = 3; i < count; i += 3)
            curve.cubicTo(m_points.at(i - 2), m_points.at(i - 1), m_points.at(i));
    } else {
        for (qsizetype i = 2; i < count; i += 2)
            curve.quadTo(m_points.at(i - 1), m_points.at(i));
    }
    setBasePath(curve);
    rebuildPath(false);
    return true;
}
