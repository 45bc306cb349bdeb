#pragma once

#include "document/itemgeometry.h"
#include "document/undo/op.h"

class CanvasItem;

// An item's rotation, position or size changed; undo and redo swap its geometry with the stored
// one.
class OpDim : public Op
{
public:
    OpDim(CanvasItem *item, const ItemGeometry &geometry);

    int type() const override { return Dim; }
    void undo() override;

private:
    CanvasItem *m_item;
    ItemGeometry m_geometry;
};
