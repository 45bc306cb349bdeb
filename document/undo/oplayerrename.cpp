/*
 * Renames the layer through the scene to the stored name and keeps the previous name for the next
 * swap.
 */
#include "document/undo/oplayerrename.h"

#include "document/layer.h"
#include "document/scene.h"

OpLayerRename::OpLayerRename(Layer *layer, const QString &name)
    : m_layer(layer)
    , m_name(name)
{}

void OpLayerRename::undo()
{
    if (!scene())
        return;
    const QString current = m_layer->name();
    scene()->renameLayer(m_layer, m_name);
    m_name = current;
}
