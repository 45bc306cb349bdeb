#pragma once

#include "document/undo/op.h"

#include <QList>

class PathItem;

// The effect codes of path items changed; undo and redo swap each item's code with the stored
// one. Effect parameters are not recorded.
class OpPathEffect : public Op
{
public:
    struct ItemEffects
    {
        PathItem *item;
        quint16 effects;
    };

    explicit OpPathEffect(const QList<ItemEffects> &items);

    int type() const override { return PathEffect; }
    void undo() override;

private:
    QList<ItemEffects> m_items;
};
