/*
 * Swaps a smart shape's end point with the stored one; the current point is read first, so each
 * call reverses the previous one.
 */
#include "oppoint.h"

#include "document/scene.h"
#include "items/smartshape.h"

OpPoint::OpPoint(SmartShape *shape, int index, const QPointF &point)
    : m_shape(shape)
    , m_index(index)
    , m_point(point)
{}

void OpPoint::undo()
{
    const QPointF current = m_shape->endPointScene(m_index);
    m_shape->moveEndPoint(m_index, m_point);
    m_point = current;
    if (scene())
        scene()->sendDimensionSignals();
}
