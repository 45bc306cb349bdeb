#pragma once

#include "document/undo/op.h"

class CanvasItem;

// An item's stacking value changed; undo and redo swap it with the stored one.
class OpMoveZ : public Op
{
public:
    OpMoveZ(CanvasItem *item, double z);

    int type() const override { return MoveZ; }
    void undo() override;

private:
    CanvasItem *m_item;
    double m_z;
};
