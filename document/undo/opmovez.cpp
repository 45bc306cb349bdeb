/*
 * Swaps an item's stacking value with the stored one, so repeating the call toggles it back.
 */
#include "document/undo/opmovez.h"

#include "document/canvasitem.h"

OpMoveZ::OpMoveZ(CanvasItem *item, double z)
    : m_item(item)
    , m_z(z)
{}

void OpMoveZ::undo()
{
    const double current = m_item->z();
    m_item->setZ(m_z);
    m_z = current;
}
