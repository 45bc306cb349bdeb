#include "grip.h"

#include "document/canvasitem.h"
#include "document/displaysettings.h"
#include "document/scene.h"
#include "document/undo/opdim.h"

#include <QBrush>
#include <QPen>

#include <cmath>

namespace {

bool geometryDiffers(const ItemGeometry &a, const ItemGeometry &b)
{
    constexpr double tolerance = 1e-9;
    return std::abs(a.rotation - b.rotation) > tolerance || std::abs(a.x - b.x) > tolerance
           || std::abs(a.y - b.y) > tolerance || std::abs(a.width - b.width) > tolerance
           || std::abs(a.height - b.height) > tolerance;
}

bool pointDiffers(const QPointF &a, const QPointF &b, double tolerance)
{
    return std::abs(a.x() - b.x()) > tolerance || std::abs(a.y() - b.y()) > tolerance;
}

} // namespace

Grip::Grip(const QPainterPath &outline, const QColor &fill)
    : QGraphicsPathItem(outline)
{
    setBrush(QBrush(fill));
    setPen(QPen());
    setZValue(idleZ);
    hide();
}

QPainterPath Grip::square()
{
    QPainterPath outline;
    outline.addRect(-5, -5, 10, 10);
    return outline;
}

void Grip::reposition()
{
    if (!m_target)
        return;
    setPos(anchorPoint(*m_target));
    const QPointF pixel = m_target->pixelSize();
    const QTransform current = transform();
    if (current.m11() == pixel.x() && current.m22() == pixel.y())
        return;
    setTransform(QTransform(pixel.x(), current.m12(), current.m13(), current.m21(), pixel.y(),
                            current.m23(), current.m31(), current.m32(), current.m33()));
}

bool Grip::attachTo(CanvasItem *item, int mode)
{
    // Groups are resized and turned as a whole only when the settings allow it.
    if (item && item->graphicsItem()->type() == GroupItemType
        && !DisplaySettings::instance().isGroupRotate())
        mode = 1;
    QGraphicsItem *graphicsItem = item ? item->graphicsItem() : nullptr;
    // A grip only joins an item of its own scene; one outside every scene would take the grip
    // out of the scene that owns it.
    if (!item || mode != gripMode() || !graphicsItem->scene() || graphicsItem->scene() != scene()) {
        detach();
        return false;
    }
    if (m_target != item && m_dragging)
        endDrag();
    m_target = item;
    setParentItem(graphicsItem);
    reposition();
    show();
    return true;
}

void Grip::detach(bool targetAlive)
{
    if (m_dragging && m_target && targetAlive)
        m_target->setLocked(m_wasLocked);
    m_target = nullptr;
    m_dragging = false;
    setZValue(idleZ);
    hide();
    if (parentItem()) {
        QGraphicsScene *owner = scene();
        setParentItem(nullptr);
        if (owner && scene() != owner)
            owner->addItem(this);
    }
}

void Grip::beginDrag()
{
    if (!m_target)
        return;
    setZValue(draggingZ);
    m_dragging = true;
    if (m_target->endPointCount() >= 2) {
        m_startPoints[0] = m_target->endPointScene(0);
        m_startPoints[1] = m_target->endPointScene(1);
    } else {
        m_startGeometry = m_target->geometry();
    }
    m_wasLocked = m_target->isLocked();
    // Locked, the item does not move with the pointer while the grip changes it.
    m_target->setLocked(true);
}

void Grip::endDrag()
{
    if (!m_dragging || !m_target)
        return;
    QList<Op *> steps;
    if (m_target->endPointCount() >= 2) {
        // A smart grip moves only its own point; a resize or rotate grip may move both, which
        // still makes one step.
        for (int index = 0; index < 2; ++index) {
            const int own = draggedPointIndex();
            if (own >= 0 && index != own)
                continue;
            if (pointDiffers(m_target->endPointScene(index), m_startPoints[index], pointTolerance))
                steps.append(m_target->endPointOperation(index, m_startPoints[index]));
        }
    } else if (geometryDiffers(m_target->geometry(), m_startGeometry)) {
        steps.append(new OpDim(m_target, m_startGeometry));
    }
    m_target->setLocked(m_wasLocked);
    m_dragging = false;
    setZValue(idleZ);
    if (Scene *owner = m_target->canvasScene())
        owner->pushOperations(steps);
    else
        qDeleteAll(steps);
}
