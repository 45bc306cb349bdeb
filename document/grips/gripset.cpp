/*
 * Owns the eleven grips of one scene and drives them as a group. The constructor makes eight
 * resize grips, a rotate grip and smart grips for end points 0 and 1, and adds them all to the
 * scene; the destructor detaches and deletes them. attachTo hands the item and mode to every grip,
 * and each grip decides for itself whether it shows. dragTo forwards pointer moves to the grips
 * under a drag, and endDrags lets them record their undo steps. While suppressed, attachTo
 * detaches every grip.
 */
#include "gripset.h"

#include "document/canvasitem.h"
#include "document/grips/resizegrip.h"
#include "document/grips/rotategrip.h"
#include "document/grips/smartgrip.h"

#include <QGraphicsScene>

#include <algorithm>

namespace {

// The resize grips' pointer never goes left of or above this, in scene millimetres.
constexpr double leastPointer = 25.4;

} // namespace

GripSet::GripSet(QGraphicsScene *scene)
{
    for (ResizeGrip::Handle handle : {ResizeGrip::BottomRight, ResizeGrip::BottomLeft,
                                      ResizeGrip::TopRight, ResizeGrip::TopLeft, ResizeGrip::Right,
                                      ResizeGrip::Bottom, ResizeGrip::Left, ResizeGrip::Top})
        m_grips.append(new ResizeGrip(handle));
    m_grips.append(new RotateGrip);
    m_grips.append(new SmartGrip(0));
    m_grips.append(new SmartGrip(1));
    for (Grip *grip : std::as_const(m_grips))
        scene->addItem(grip);
}

GripSet::~GripSet()
{
    // Detached first, so that no grip is deleted along with an item or twice.
    detachAll();
    qDeleteAll(m_grips);
}

void GripSet::attachTo(CanvasItem *item, int mode)
{
    // A null item makes each Grip::attachTo detach, so nothing shows while suppressed.
    if (m_suppressed)
        item = nullptr;
    for (Grip *grip : std::as_const(m_grips))
        grip->attachTo(item, mode);
}

void GripSet::detachAll()
{
    for (Grip *grip : std::as_const(m_grips))
        grip->detach();
}

void GripSet::detachFrom(const QGraphicsItem *item, bool itemAlive)
{
    for (Grip *grip : std::as_const(m_grips)) {
        // Only grips whose parent chain leads to the item are touched; with itemAlive false the
        // dying target's lock is left alone.
        if (grip->parentItem() && item->isAncestorOf(grip))
            grip->detach(itemAlive);
    }
}

void GripSet::reposition()
{
    for (Grip *grip : std::as_const(m_grips)) {
        if (grip->target())
            grip->reposition();
    }
}

void GripSet::setSuppressed(bool suppressed)
{
    m_suppressed = suppressed;
    if (suppressed)
        detachAll();
}

Grip *GripSet::gripOf(const QGraphicsItem *item) const
{
    for (Grip *grip : m_grips) {
        // Matches by identity; a hidden or unattached grip is not reported.
        if (grip == item && grip->isVisible() && grip->target())
            return grip;
    }
    return nullptr;
}

bool GripSet::isDragging() const
{
    return std::any_of(m_grips.cbegin(), m_grips.cend(),
                       [](const Grip *grip) { return grip->isDragging(); });
}

CanvasItem *GripSet::dragTo(const QPointF &scenePoint, bool constrain)
{
    CanvasItem *changed = nullptr;
    for (Grip *grip : std::as_const(m_grips)) {
        if (!grip->isVisible() || !grip->isDragging())
            continue;
        QPointF pointer = scenePoint;
        // Only resize grips get the clamped pointer: (10, 40) becomes (25.4, 40), while rotate and
        // smart grips see the raw point.
        if (grip->isResizeGrip())
            pointer
                = QPointF(std::max(pointer.x(), leastPointer), std::max(pointer.y(), leastPointer));
        // If several grips report a change, the target of the last one in list order is answered.
        if (grip->dragTo(pointer, constrain))
            changed = grip->target();
    }
    return changed;
}

void GripSet::endDrags()
{
    for (Grip *grip : std::as_const(m_grips)) {
        if (grip->isDragging())
            grip->endDrag();
    }
}
