#include "document/undo/opinsert.h"

#include "document/canvasitem.h"
#include "document/scene.h"

OpInsert::OpInsert(CanvasItem *item)
    : m_item(item)
{}

OpInsert::~OpInsert()
{
    if (m_item && isDiscarded() && !m_item->graphicsItem()->scene())
        delete m_item;
}

void OpInsert::undo()
{
    if (m_item && scene())
        scene()->removeCanvasItem(m_item);
}

void OpInsert::redo()
{
    if (!m_item || !scene())
        return;
    scene()->clearSelection();
    // Back on the layer it was inserted on; the scene falls back to the current layer when that
    // layer is gone.
    scene()->addCanvasItem(m_item, m_item->layerId());
}
