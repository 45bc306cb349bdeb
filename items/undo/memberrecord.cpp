/*
 * Takes and restores a group member's placement: position and transform come from its graphics
 * item, while rotation and z come from the canvas item.
 */
#include "memberrecord.h"

#include "document/canvasitem.h"

MemberRecord MemberRecord::of(CanvasItem *item)
{
    const QGraphicsItem *graphicsItem = item->graphicsItem();
    return MemberRecord{item, graphicsItem->pos(), graphicsItem->transform(), item->rotation(),
                        item->z()};
}

void MemberRecord::apply() const
{
    QGraphicsItem *graphicsItem = item->graphicsItem();
    graphicsItem->setTransform(transform);
    item->setRotation(rotation);
    graphicsItem->setPos(position);
    item->setZ(z);
    // This runs last, after the transform, rotation and position are all back.
    item->updateRotationOrigin();
}
