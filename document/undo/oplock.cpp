/*
 * Swaps the item's lock state with the stored one through applyLock, then has the scene, if any,
 * signal dimensions.
 */
#include "document/undo/oplock.h"

#include "document/canvasitem.h"
#include "document/itemgeometry.h"
#include "document/scene.h"

OpLock::OpLock(CanvasItem *item, bool locked)
    : m_item(item)
    , m_locked(locked)
{}

void OpLock::undo()
{
    const bool current = m_item->isLocked();
    m_item->applyLock(&m_locked, ItemGeometry::All);
    m_locked = current;
    if (scene())
        scene()->sendDimensionSignals();
}
