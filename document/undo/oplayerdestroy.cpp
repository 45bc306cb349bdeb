#include "document/undo/oplayerdestroy.h"

#include "document/canvasitem.h"
#include "document/layer.h"
#include "document/scene.h"

OpLayerDestroy::OpLayerDestroy(Layer *layer, const QList<CanvasItem *> &items, int layerIndex)
    : m_layer(layer)
    , m_items(items)
    , m_layerIndex(layerIndex)
{}

OpLayerDestroy::~OpLayerDestroy()
{
    for (CanvasItem *item : std::as_const(m_items)) {
        if (!item->graphicsItem()->scene())
            delete item;
    }
    if (m_layer && !isDiscarded() && scene() && !scene()->hasLayer(m_layer))
        delete m_layer;
}

void OpLayerDestroy::release()
{
    m_layer = nullptr;
    m_items.clear();
}

void OpLayerDestroy::undo()
{
    if (!m_layer || !scene())
        return;
    scene()->restoreLayer(m_layer, m_layerIndex);
    for (CanvasItem *item : std::as_const(m_items)) {
        scene()->addItem(item->graphicsItem());
        // The layer may have been renumbered since the items left with it.
        item->setLayer(m_layer->id(), m_layer->z());
    }
    m_items.clear();
    scene()->applyLayerState();
}

void OpLayerDestroy::redo()
{
    if (!m_layer || !scene())
        return;
    const QList<CanvasItem *> leaving = scene()->topLevelItemsOfLayer(m_layer->id());
    const int index = scene()->layerIndex(m_layer);
    // Removing records a second destroy operation; the busy history refuses it and it releases
    // the layer and the items, which stay with this operation.
    if (!scene()->removeLayer(m_layer))
        return;
    m_items = leaving;
    m_layerIndex = index;
}
