/*
 * Undo takes the created layer out of the scene's list, and redo restores it.
 */
#include "document/undo/oplayercreate.h"

#include "document/layer.h"
#include "document/scene.h"

OpLayerCreate::OpLayerCreate(Layer *layer)
    : m_layer(layer)
{}

OpLayerCreate::~OpLayerCreate()
{
    // The layer is deleted only if the operation is dropped while undone and the layer is gone
    // from the list.
    if (m_layer && isDiscarded() && scene() && !scene()->hasLayer(m_layer))
        delete m_layer;
}

void OpLayerCreate::undo()
{
    if (m_layer && scene())
        scene()->removeLayer(m_layer);
}

void OpLayerCreate::redo()
{
    if (m_layer && scene())
        scene()->restoreLayer(m_layer);
}
