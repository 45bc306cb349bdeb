/*
 * Swaps each item's point size with the stored one in place, so a second call reverses the first.
 */
#include "document/undo/opfontsize.h"

#include "document/canvasitem.h"

OpFontSize::OpFontSize(const QList<ItemSize> &sizes)
    : m_sizes(sizes)
{}

void OpFontSize::undo()
{
    for (ItemSize &entry : m_sizes) {
        CanvasItem *item = entry.first;
        // A skipped item keeps its stored size unchanged through this pass.
        if (!item->hasFont() || item->isLocked())
            continue;
        QFont font = item->font();
        const double current = font.pointSizeF();
        font.setPointSizeF(entry.second);
        item->setFont(font);
        entry.second = current;
    }
}
