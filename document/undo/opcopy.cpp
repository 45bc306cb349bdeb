/*
 * Keeps the copied items and the clipboard's previous contents, and fills the clipboard with fresh
 * clones of one or the other. Both lists are deleted on destruction.
 */
#include "opcopy.h"

#include "document/canvasitem.h"
#include "document/pastelist.h"

OpCopy::OpCopy(const QList<CanvasItem *> &copies, const QList<CanvasItem *> &prior,
               PasteList *clipboard)
    : m_copies(copies)
    , m_prior(prior)
    , m_clipboard(clipboard)
{}

OpCopy::~OpCopy()
{
    qDeleteAll(m_copies);
    qDeleteAll(m_prior);
}

void OpCopy::undo()
{
    if (m_clipboard)
        m_clipboard->setItems(PasteList::cloneItems(m_prior));
}

void OpCopy::redo()
{
    if (m_clipboard)
        m_clipboard->setItems(PasteList::cloneItems(m_copies));
}
