/*
 * Moves the layer from its current index to the stored one and keeps the old index, so a second
 * call moves it back.
 */
#include "document/undo/oplayermove.h"

#include "document/scene.h"

OpLayerMove::OpLayerMove(Layer *layer, int layerIndex)
    : m_layer(layer)
    , m_layerIndex(layerIndex)
{}

void OpLayerMove::undo()
{
    if (!scene())
        return;
    const int current = scene()->layerIndex(m_layer);
    scene()->moveLayer(current, m_layerIndex);
    m_layerIndex = current;
}
