#pragma once

#include "document/undo/op.h"

#include <QString>

class Layer;

// A layer was renamed; undo and redo swap its name with the stored one.
class OpLayerRename : public Op
{
public:
    OpLayerRename(Layer *layer, const QString &name);

    int type() const override { return LayerRename; }
    void undo() override;

private:
    Layer *m_layer;
    QString m_name;
};
