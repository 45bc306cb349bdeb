#include "opcut.h"

#include "document/canvasitem.h"
#include "document/pastelist.h"
#include "document/scene.h"

OpCut::OpCut(const QList<CanvasItem *> &items, const QList<CanvasItem *> &stacking,
             const QList<CanvasItem *> &prior, PasteList *clipboard)
    : m_items(items)
    , m_stacking(stacking)
    , m_prior(prior)
    , m_clipboard(clipboard)
{}

OpCut::~OpCut()
{
    // Done, every cut item is out of the scene and owned here. Undone, the items are back in the
    // scene, except those a hidden layer refused, which nothing else holds.
    for (CanvasItem *item : std::as_const(m_items)) {
        if (!item->graphicsItem()->scene())
            delete item;
    }
    qDeleteAll(m_prior);
}

void OpCut::undo()
{
    if (scene()) {
        scene()->clearSelection();
        // Items of equal z stack in the order they entered the scene. Every change made after
        // the cut is undone by now, so the items that lay above the cut ones are in the scene
        // again; they enter it once more after the cut items below them.
        for (CanvasItem *item : std::as_const(m_stacking)) {
            QGraphicsItem *graphicsItem = item->graphicsItem();
            if (m_items.contains(item)) {
                scene()->addCanvasItem(item, item->layerId());
            } else if (graphicsItem->scene() == scene() && !graphicsItem->parentItem()) {
                scene()->removeItem(graphicsItem);
                scene()->addItem(graphicsItem);
            }
        }
        for (CanvasItem *item : std::as_const(m_items)) {
            if (!m_stacking.contains(item))
                scene()->addCanvasItem(item, item->layerId());
        }
    }
    if (m_clipboard)
        m_clipboard->setItems(PasteList::cloneItems(m_prior));
}

void OpCut::redo()
{
    if (scene()) {
        for (CanvasItem *item : std::as_const(m_items))
            scene()->removeCanvasItem(item);
    }
    if (m_clipboard)
        m_clipboard->setItems(PasteList::cloneItems(m_items));
}
