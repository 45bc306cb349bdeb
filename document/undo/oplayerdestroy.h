#pragma once

#include "document/undo/op.h"

#include <QList>

class CanvasItem;
class Layer;

// A layer was removed with its items. While done, the operation owns the layer and the items;
// undo puts the layer back at its place in the list and its items back on it.
class OpLayerDestroy : public Op
{
public:
    OpLayerDestroy(Layer *layer, const QList<CanvasItem *> &items, int layerIndex);
    ~OpLayerDestroy() override;

    int type() const override { return LayerDestroy; }
    void undo() override;
    void redo() override;
    void release() override;

    Layer *layer() const { return m_layer; }
    const QList<CanvasItem *> &items() const { return m_items; }

private:
    Layer *m_layer;
    QList<CanvasItem *> m_items;
    int m_layerIndex;
};
