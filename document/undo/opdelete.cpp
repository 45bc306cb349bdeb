#include "document/undo/opdelete.h"

#include "document/canvasitem.h"
#include "document/scene.h"

OpDelete::OpDelete(const QList<CanvasItem *> &items)
    : m_items(items)
{}

OpDelete::~OpDelete()
{
    if (isDiscarded())
        return;
    for (CanvasItem *item : std::as_const(m_items)) {
        if (!item->graphicsItem()->scene())
            delete item;
    }
}

void OpDelete::undo()
{
    if (!scene())
        return;
    scene()->clearSelection();
    // Each item goes back to the layer it was deleted from, not to whichever layer is current;
    // a part of another item goes back into that item.
    for (CanvasItem *item : std::as_const(m_items)) {
        if (!item->rejoinOwner())
            scene()->addCanvasItem(item, item->layerId());
    }
}

void OpDelete::redo()
{
    if (!scene())
        return;
    for (CanvasItem *item : std::as_const(m_items))
        scene()->removeCanvasItem(item);
}
