/*
 * Owns the clipboard's items and deletes them when they are replaced or when the list goes.
 * setItems() deletes only old items missing from the new list, so passing the current list again
 * deletes nothing.
 */
#include "pastelist.h"

#include "document/canvasitem.h"

PasteList::PasteList(QObject *parent)
    : QObject(parent)
{}

PasteList::~PasteList()
{
    qDeleteAll(m_items);
}

void PasteList::setItems(const QList<CanvasItem *> &items)
{
    const bool wasEmpty = m_items.isEmpty();
    const QList<CanvasItem *> previous = m_items;
    m_items = items;
    for (CanvasItem *item : previous) {
        if (!m_items.contains(item))
            delete item;
    }
    // Only a change of emptiness is announced: going from two items to three sends nothing.
    if (wasEmpty != m_items.isEmpty())
        Q_EMIT pasteEnableSignal(!m_items.isEmpty());
}

QList<CanvasItem *> PasteList::cloneItems(const QList<CanvasItem *> &items)
{
    QList<CanvasItem *> copies;
    for (const CanvasItem *item : items) {
        if (CanvasItem *copy = item->clone(nullptr))
            copies.append(copy);
    }
    return copies;
}
