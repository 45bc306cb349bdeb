#pragma once

#include "document/undo/op.h"

class Layer;

// A layer was added. Undone, the layer is out of the scene's list; the operation then owns it and
// deletes it if it is dropped in that state.
class OpLayerCreate : public Op
{
public:
    explicit OpLayerCreate(Layer *layer);
    ~OpLayerCreate() override;

    int type() const override { return LayerCreate; }
    void undo() override;
    void redo() override;
    void release() override { m_layer = nullptr; }

private:
    Layer *m_layer;
};
