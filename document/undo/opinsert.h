#pragma once

#include "document/undo/op.h"

class CanvasItem;

// A new item was put on the poster. Undone, the operation holds the item out of the scene and
// deletes it if it is dropped in that state.
class OpInsert : public Op
{
public:
    explicit OpInsert(CanvasItem *item);
    ~OpInsert() override;

    int type() const override { return Insert; }
    void undo() override;
    void redo() override;
    void release() override { m_item = nullptr; }

private:
    CanvasItem *m_item;
};
