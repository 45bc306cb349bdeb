#pragma once

class QAbstractItemView;
class QGraphicsItem;
class ResourceModel;

// Turns a row of a resource list into a new symbol item for the poster: the drawing is read
// again from the repository and loaded at its natural size, with the lock state that new items
// start with. A drawing that does not load, or whose size is zero or not finite, is reported with
// the "SVG File Load" box and gives no item.
class SymbolInsertion
{
public:
    static QGraphicsItem *create(const ResourceModel &model, int row);
    // The row of the resource list's selection, or -1 when nothing is selected.
    static int selectedRow(const QAbstractItemView *view);
};
