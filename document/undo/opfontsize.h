#pragma once

#include "document/undo/op.h"

#include <QList>

#include <utility>

class CanvasItem;

// The font size of items changed; undo and redo swap each item's point size with the stored one,
// skipping items without a font and locked items.
class OpFontSize : public Op
{
public:
    using ItemSize = std::pair<CanvasItem *, double>;

    explicit OpFontSize(const QList<ItemSize> &sizes);

    int type() const override { return FontSize; }
    void undo() override;

private:
    QList<ItemSize> m_sizes;
};
