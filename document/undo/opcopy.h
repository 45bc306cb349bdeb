#pragma once

#include "document/undo/op.h"

#include <QList>
#include <QPointer>

class CanvasItem;
class PasteList;

// Items were copied to the clipboard. The operation keeps copies of the copied items and of the
// clipboard's previous contents, and hands out fresh copies of either on undo and redo.
class OpCopy : public Op
{
public:
    OpCopy(const QList<CanvasItem *> &copies, const QList<CanvasItem *> &prior,
           PasteList *clipboard);
    ~OpCopy() override;

    int type() const override { return Copy; }
    void undo() override;
    void redo() override;

private:
    QList<CanvasItem *> m_copies;
    QList<CanvasItem *> m_prior;
    QPointer<PasteList> m_clipboard;
};
