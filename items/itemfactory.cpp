/*
 * Turns a record's type code into a new empty item of that kind, and builds one from a stream. The
 * caller gets ownership only when the record reads in full and the item's transform can be
 * inverted.
 */
#include "items/itemfactory.h"

#include "document/canvasitem.h"
#include "items/barcodeitem.h"
#include "items/curveitem.h"
#include "items/drawingitem.h"
#include "items/textitem.h"
#include "items/group.h"
#include "items/pixmapitem.h"
#include "items/symbolitem.h"

#include <memory>

CanvasItem *createItem(int typeCode, Layer *layer)
{
    switch (typeCode) {
    case TextItemType:
        return new TextItem(layer);
    // Both barcode kinds are one item; its kind then follows the symbology it reads.
    case LinearBarcodeItemType:
    case TwoDBarcodeItemType:
        return new BarcodeItem(layer);
    case DrawingItemType:
        return new DrawingItem(layer);
    case CurveItemType:
        return new CurveItem(layer);
    case SymbolItemType:
        return new SymbolItem(layer);
    case PixmapItemType:
        return new PixmapItem(layer);
    case GroupItemType:
        return new Group(layer, false);
    default:
        return nullptr;
    }
}

CanvasItem *readItem(QDataStream &stream, int typeCode, uint version, Layer *layer)
{
    // The unique_ptr deletes the item on every early return, so a failed read leaks nothing. A
    // null from createItem is caught by the same test. release() hands the item over only at the
    // end.
    std::unique_ptr<CanvasItem> item(createItem(typeCode, layer));
    if (!item || !item->read(stream, version))
        return nullptr;
    if (!item->graphicsItem()->transform().isInvertible())
        return nullptr;
    return item.release();
}
