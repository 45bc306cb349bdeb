/*
 * Builds a symbol item from a resource model row, and finds the selected row of a view; both
 * browsers use these for their insert paths.
 */
#include "symbolinsertion.h"

#include "app/config.h"
#include "items/symbolitem.h"
#include "platform/dialogs.h"
#include "resources/resourcemodel.h"
#include "resources/symboldrawing.h"

#include <QAbstractItemView>
#include <QCoreApplication>

#include <memory>

QGraphicsItem *SymbolInsertion::create(const ResourceModel &model, int row)
{
    // A row with no item in the model gives no symbol and no message.
    if (!model.itemAt(row))
        return nullptr;
    const QByteArray drawing = model.drawingAt(row);
    // An empty or oversized drawing never reaches the symbol, which would report nothing for it.
    if (drawing.isEmpty() || SymbolDrawing::naturalSize(drawing).isEmpty()) {
        Dialogs::critical(nullptr, QCoreApplication::translate("SymbolItem", "SVG File Load"),
                          QCoreApplication::translate("SymbolItem", "Could not load image data"));
        return nullptr;
    }
    auto symbol = std::make_unique<SymbolItem>(nullptr);
    // If loading fails, unique_ptr deletes the half-built symbol; only a fully set up item is
    // released to the caller, who then owns it.
    if (!symbol->setSvgBytes(drawing, nullptr))
        return nullptr;
    // New symbols take the lock state configured for the symbol kind.
    const bool locked = Config::instance().defaultPathState(Config::DefaultKind::Symbol).locked;
    symbol->applyLock(&locked, ~0u);
    return symbol.release();
}

int SymbolInsertion::selectedRow(const QAbstractItemView *view)
{
    // With several indexes selected, the row of the first valid one in this list is returned.
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    for (const QModelIndex &index : selected) {
        if (index.isValid())
            return index.row();
    }
    return -1;
}
