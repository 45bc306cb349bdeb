#pragma once

#include "document/undo/op.h"

class Layer;

// A layer was shown or hidden; undo and redo swap its visibility with the stored one.
class OpLayerVisible : public Op
{
public:
    OpLayerVisible(Layer *layer, bool visible);

    int type() const override { return LayerVisible; }
    void undo() override;

private:
    Layer *m_layer;
    bool m_visible;
};
