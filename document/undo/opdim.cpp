/*
 * Swaps the item's whole geometry with the stored one, so one step serves undo and redo, then has
 * the scene signal dimensions.
 */
#include "document/undo/opdim.h"

#include "document/canvasitem.h"
#include "document/scene.h"

OpDim::OpDim(CanvasItem *item, const ItemGeometry &geometry)
    : m_item(item)
    , m_geometry(geometry)
{}

void OpDim::undo()
{
    const ItemGeometry current = m_item->geometry();
    m_item->applyGeometry(m_geometry, ItemGeometry::All);
    m_geometry = current;
    if (scene())
        scene()->sendDimensionSignals();
}
