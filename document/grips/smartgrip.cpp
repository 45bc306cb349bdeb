#include "smartgrip.h"

#include "document/canvasitem.h"

#include <cmath>

namespace {

// Rotated lines are not exactly horizontal or vertical (single-precision rotation), so the axes
// are recognised with this tolerance relative to the line's length.
constexpr double relativeAxisTolerance = 1e-6;

} // namespace

SmartGrip::SmartGrip(int pointIndex)
    : Grip(square(), QColor(0, 63, 255, 128))
    , m_pointIndex(pointIndex)
{}

QPointF SmartGrip::anchorPoint(const CanvasItem &item) const
{
    return item.graphicsItem()->mapFromScene(item.endPointScene(m_pointIndex));
}

bool SmartGrip::attachTo(CanvasItem *item, int mode)
{
    if (item && m_pointIndex >= item->endPointCount()) {
        detach();
        return false;
    }
    return Grip::attachTo(item, mode);
}

QPointF SmartGrip::constrainedPoint(const QPointF &pointer) const
{
    const QPointF p0 = m_target->endPointScene(0);
    const QPointF p1 = m_target->endPointScene(1);
    const QPointF own = m_target->endPointScene(m_pointIndex);
    const double dx = p1.x() - p0.x();
    const double dy = p1.y() - p0.y();
    const double length = std::hypot(dx, dy);
    if (std::abs(dy) <= relativeAxisTolerance * length)
        return QPointF(pointer.x(), own.y());
    if (std::abs(dx) <= relativeAxisTolerance * length)
        return QPointF(own.x(), pointer.y());
    // The pointer projected onto the line; the coordinate that changes most along the line is
    // snapped and the other follows, so a steep line never multiplies the snap by its slope.
    const double d = dy / dx;
    const double x = (p0.x() * d * d + d * (pointer.y() - p0.y()) + pointer.x()) / (d * d + 1.0);
    const double y = (x - p0.x()) * d + p0.y();
    if (std::abs(d) <= 1.0) {
        const double snappedX = m_target->snapPoint(QPointF(x, y)).x();
        return QPointF(snappedX, (snappedX - p0.x()) * d + p0.y());
    }
    const double snappedY = m_target->snapPoint(QPointF(x, y)).y();
    return QPointF(p0.x() + (snappedY - p0.y()) / d, snappedY);
}

bool SmartGrip::dragTo(const QPointF &scenePoint, bool constrain)
{
    if (!m_target)
        return false;
    QPointF wanted = m_target->snapPoint(scenePoint);
    if (constrain)
        wanted = constrainedPoint(wanted);
    const QPointF current = m_target->endPointScene(m_pointIndex);
    if (std::abs(wanted.x() - current.x()) <= pointTolerance
        && std::abs(wanted.y() - current.y()) <= pointTolerance)
        return false;
    const bool moved = m_target->moveEndPoint(m_pointIndex, wanted);
    reposition();
    return moved;
}
