#pragma once

#include "document/undo/op.h"

#include <QList>
#include <QPointer>

class CanvasItem;
class PasteList;

// Items were cut to the clipboard. While done, the operation owns the cut items; it always owns
// its copies of the clipboard's previous contents.
class OpCut : public Op
{
public:
    // `stacking` lists the top-level items from the lowest cut item upwards as they were stacked
    // before the cut, so that undo puts the cut items back in their places among items of equal
    // z.
    OpCut(const QList<CanvasItem *> &items, const QList<CanvasItem *> &stacking,
          const QList<CanvasItem *> &prior, PasteList *clipboard);
    ~OpCut() override;

    int type() const override { return Cut; }
    void undo() override;
    void redo() override;
    void release() override
    {
        m_items.clear();
        m_stacking.clear();
    }

private:
    QList<CanvasItem *> m_items;
    QList<CanvasItem *> m_stacking;
    QList<CanvasItem *> m_prior;
    QPointer<PasteList> m_clipboard;
};
