/*
 * Sets the layer's visibility through the scene to the stored value and keeps the previous one, so
 * each call reverses the last.
 */
#include "document/undo/oplayervisible.h"

#include "document/layer.h"
#include "document/scene.h"

OpLayerVisible::OpLayerVisible(Layer *layer, bool visible)
    : m_layer(layer)
    , m_visible(visible)
{}

void OpLayerVisible::undo()
{
    if (!scene())
        return;
    const bool current = m_layer->isVisible();
    scene()->setLayerVisible(m_layer, m_visible);
    m_visible = current;
}
