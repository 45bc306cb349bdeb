#pragma once

#include "document/undo/op.h"

class CanvasItem;

// An item was locked or unlocked; undo and redo swap the lock with the stored one.
class OpLock : public Op
{
public:
    OpLock(CanvasItem *item, bool locked);

    int type() const override { return Lock; }
    void undo() override;

private:
    CanvasItem *m_item;
    bool m_locked;
};
