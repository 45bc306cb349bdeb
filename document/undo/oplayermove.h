#pragma once

#include "document/undo/op.h"

class Layer;

// A layer moved in the layer order; undo and redo swap its place in the list with the stored
// one.
class OpLayerMove : public Op
{
public:
    OpLayerMove(Layer *layer, int layerIndex);

    int type() const override { return LayerMove; }
    void undo() override;

private:
    Layer *m_layer;
    int m_layerIndex;
};
