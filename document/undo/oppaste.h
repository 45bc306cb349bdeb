#pragma once

#include "document/undo/op.h"

#include <QList>

class CanvasItem;

// Items were pasted onto the poster. Undone, the operation holds them out of the scene and
// deletes them if it is dropped in that state.
class OpPaste : public Op
{
public:
    explicit OpPaste(const QList<CanvasItem *> &items);
    ~OpPaste() override;

    int type() const override { return Paste; }
    void undo() override;
    void redo() override;
    void release() override { m_items.clear(); }

private:
    QList<CanvasItem *> m_items;
};
