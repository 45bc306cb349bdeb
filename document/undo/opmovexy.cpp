/*
 * Swaps each item's absolute position with its stored one under a snap suspension, then restores
 * the scene's moving-locked flag and announces the new dimensions.
 */
#include "document/undo/opmovexy.h"

#include "document/canvasitem.h"
#include "document/scene.h"
#include "document/snapsuspension.h"

OpMoveXY::OpMoveXY(const QList<ItemPosition> &positions)
    : m_positions(positions)
{}

void OpMoveXY::undo()
{
    if (!scene())
        return;
    // Stored positions are applied exactly, and locked items follow their recorded moves.
    SnapSuspension suspension(scene());
    const bool wasMovingLocked = scene()->isMovingLocked();
    scene()->setMovingLocked(true);
    for (ItemPosition &entry : m_positions) {
        const QPointF current = entry.first->absolutePosition();
        entry.first->setAbsolutePosition(entry.second);
        entry.second = current;
    }
    // Restoring the saved flag, not a fixed value, leaves a lock that was already on still on.
    scene()->setMovingLocked(wasMovingLocked);
    scene()->sendDimensionSignals();
}
