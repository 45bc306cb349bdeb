#pragma once

#include "document/undo/op.h"
#include "items/pathstate.h"

#include <QList>

class PathItem;

// The stroke and fill of path items changed; undo and redo swap each item's state with the
// stored one, applying only the recorded fields.
class OpPathState : public Op
{
public:
    struct ItemState
    {
        PathItem *item;
        ::PathState state;
    };

    OpPathState(uint fields, const QList<ItemState> &items);

    int type() const override { return PathState; }
    void undo() override;

private:
    uint m_fields;
    QList<ItemState> m_items;
};
