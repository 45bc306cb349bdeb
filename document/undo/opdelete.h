#pragma once

#include "document/undo/op.h"

#include <QList>

class CanvasItem;

// Items were deleted from the poster. While done, the operation owns the deleted items.
class OpDelete : public Op
{
public:
    explicit OpDelete(const QList<CanvasItem *> &items);
    ~OpDelete() override;

    int type() const override { return Delete; }
    void undo() override;
    void redo() override;
    void release() override { m_items.clear(); }

    const QList<CanvasItem *> &items() const { return m_items; }

private:
    QList<CanvasItem *> m_items;
};
