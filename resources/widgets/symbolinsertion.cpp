#include "symbolinsertion.h"

#include "platform/dialogs.h"
#include "resources/resourcemodel.h"
#include "resources/symboldrawing.h"

#include <QCoreApplication>

QGraphicsItem *SymbolInsertion::create(const ResourceModel &model, int row)
{
    if (!model.itemAt(row))
        return nullptr;
    const QByteArray drawing = model.drawingAt(row);
    if (SymbolDrawing::naturalSize(drawing).isEmpty()) {
        Dialogs::critical(nullptr, QCoreApplication::translate("SymbolItem", "SVG File Load"),
                          QCoreApplication::translate("SymbolItem", "Could not load image data"));
        return nullptr;
    }
    // The symbol item that carries the drawing onto the poster is not part of the program yet.
    return nullptr;
}
