#pragma once

#include "document/undo/op.h"
#include "items/textstate.h"

#include <QList>

class TextItem;

// The text settings of text items changed; undo and redo swap each item's state with the stored
// one, applying only the recorded fields.
class OpText : public Op
{
public:
    struct ItemState
    {
        TextItem *item;
        TextState state;
    };

    OpText(uint fields, const QList<ItemState> &items);

    int type() const override { return Text; }
    void undo() override;

private:
    uint m_fields;
    QList<ItemState> m_items;
};
