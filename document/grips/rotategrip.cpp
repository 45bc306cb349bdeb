/*
 * Turns an item about the scene position of its rectangle's centre. beginDrag fixes that pivot and
 * the whole-degree offset between the grip's direction from it and the item's rotation. Each
 * dragTo takes the pointer's direction from the pivot and subtracts that offset. applyAngle sets
 * the normalized result only when it differs from the current rotation rounded to a whole degree.
 */
#include "rotategrip.h"

#include "document/canvasitem.h"

#include <cmath>

namespace {

constexpr double degreesPerRadian = 57.29577951307855;
constexpr double axisTolerance = 1e-5;

double roundedHalfUp(double value)
{
    return std::floor(value + 0.5);
}

QPainterPath circleWithStem()
{
    QPainterPath outline;
    outline.addEllipse(QRectF(-5, -5, 10, 10));
    outline.moveTo(0, 5);
    outline.lineTo(0, 15);
    return outline;
}

} // namespace

RotateGrip::RotateGrip()
    : Grip(circleWithStem(), QColor(0, 255, 0, 128))
{}

QPointF RotateGrip::anchorPoint(const CanvasItem &item) const
{
    const QRectF r = item.itemRect();
    // pixelSize().y() converts pixels into item units, so the grip sits 20 screen pixels above the
    // top edge at any zoom.
    return QPointF(r.x() + 0.5 * r.width(), r.y() - 20.0 * item.pixelSize().y());
}

void RotateGrip::beginDrag()
{
    Grip::beginDrag();
    if (!m_target)
        return;
    const QRectF r = m_target->itemRect();
    const QGraphicsItem *item = m_target->graphicsItem();
    m_pivot = item->mapToScene(r.center());
    const double grabbed = angleFromPivot(item->mapToScene(anchorPoint(*m_target)));
    // Truncated toward zero: a grab at -90 on an item at 0.4 gives -90.4, which becomes -90.
    m_angleOffset = int(std::trunc(grabbed - m_target->rotation()));
}

double RotateGrip::angleFromPivot(const QPointF &scenePoint) const
{
    const double dx = scenePoint.x() - m_pivot.x();
    const double dy = scenePoint.y() - m_pivot.y();
    if (dx > -axisTolerance && dx < axisTolerance)
        return dy < 0.0 ? -90.0 : 90.0;
    if (dy > -axisTolerance && dy < axisTolerance)
        return dx < 0.0 ? 180.0 : 0.0;
    // Scene y grows downward, so a point at dx 1, dy 1 answers 45 and one straight below answers
    // 90.
    return roundedHalfUp(std::atan2(dy, dx) * degreesPerRadian);
}

bool RotateGrip::dragTo(const QPointF &scenePoint, bool)
{
    if (!m_target)
        return false;
    return applyAngle(angleFromPivot(scenePoint) - m_angleOffset);
}

bool RotateGrip::applyAngle(double angle)
{
    const double normalized = CanvasItem::normalizedAngle(angle);
    if (normalized == roundedHalfUp(m_target->rotation()))
        return false;
    m_target->setRotation(normalized);
    return true;
}
