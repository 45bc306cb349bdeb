/*
 * Swaps each path item's stroke and fill state with the stored one, applying only the recorded
 * fields, so that one undo also serves as redo.
 */
#include "items/undo/oppathstate.h"

#include "document/scene.h"
#include "items/pathitem.h"

OpPathState::OpPathState(uint fields, const QList<ItemState> &items)
    : m_fields(fields)
    , m_items(items)
{}

void OpPathState::undo()
{
    for (ItemState &entry : m_items) {
        ::PathState current;
        entry.item->getPathState(current);
        entry.item->applyPathState(entry.state, m_fields);
        entry.state = current;
    }
    if (scene())
        scene()->sendDimensionSignals();
}
