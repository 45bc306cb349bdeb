/*
 * For each recorded item, swaps its current text state with the stored one, applying only the
 * recorded fields, so repeated calls alternate.
 */
#include "optext.h"

#include "document/scene.h"
#include "items/textitem.h"

OpText::OpText(uint fields, const QList<ItemState> &items)
    : m_fields(fields)
    , m_items(items)
{}

void OpText::undo()
{
    for (ItemState &entry : m_items) {
        TextState current;
        entry.item->getTextState(current);
        entry.item->applyTextState(entry.state, m_fields);
        entry.state = current;
    }
    if (scene())
        scene()->sendDimensionSignals();
}
