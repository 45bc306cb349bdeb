/*
 * Swaps each path item's effect code with the stored one, so the same undo serves as redo, then
 * has the scene send its dimension signals.
 */
#include "items/undo/oppatheffect.h"

#include "document/scene.h"
#include "items/pathitem.h"

OpPathEffect::OpPathEffect(const QList<ItemEffects> &items)
    : m_items(items)
{}

void OpPathEffect::undo()
{
    for (ItemEffects &entry : m_items) {
        const quint16 current = entry.item->effects();
        entry.item->setEffects(entry.effects);
        entry.effects = current;
    }
    if (scene())
        scene()->sendDimensionSignals();
}
