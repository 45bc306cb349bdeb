/*
 * Removes pasted items from the scene on undo and adds them back to their own layers on redo;
 * neither step runs without a scene.
 */
#include "document/undo/oppaste.h"

#include "document/canvasitem.h"
#include "document/scene.h"

OpPaste::OpPaste(const QList<CanvasItem *> &items)
    : m_items(items)
{}

OpPaste::~OpPaste()
{
    if (!isDiscarded())
        return;
    for (CanvasItem *item : std::as_const(m_items)) {
        // Items still in a graphics scene are not deleted here.
        if (!item->graphicsItem()->scene())
            delete item;
    }
}

void OpPaste::undo()
{
    if (!scene())
        return;
    for (CanvasItem *item : std::as_const(m_items))
        scene()->removeCanvasItem(item);
}

void OpPaste::redo()
{
    if (!scene())
        return;
    scene()->clearSelection();
    for (CanvasItem *item : std::as_const(m_items))
        scene()->addCanvasItem(item, item->layerId());
}
