#pragma once

#include "document/op.h"

#include <QList>
#include <QPointer>

class CanvasItem;
class PasteList;

// Items were cut to the clipboard. While done, the operation owns the cut items; it always owns
// its copies of the clipboard's previous contents.
class OpCut : public Op
{
public:
    OpCut(const QList<CanvasItem *> &items, const QList<CanvasItem *> &prior, PasteList *clipboard);
    ~OpCut() override;

    int type() const override { return Cut; }
    void undo() override;
    void redo() override;
    void release() override { m_items.clear(); }

private:
    QList<CanvasItem *> m_items;
    QList<CanvasItem *> m_prior;
    QPointer<PasteList> m_clipboard;
};
