#pragma once

#include <QtGlobal>

class CanvasItem;
class Layer;
class QDataStream;

// Builds an empty item of the kind a poster record names, ready for CanvasItem::read. Answers
// null for the layer record code and for kinds that cannot be built.
CanvasItem *createItem(int typeCode, Layer *layer);

// Builds an item of that kind and reads its record (common prefix and body) from the stream.
// Answers null, deleting the item, when the kind is unknown, the record is damaged, or its
// transform cannot be inverted (such an item could be neither drawn nor hit).
CanvasItem *readItem(QDataStream &stream, int typeCode, uint version, Layer *layer);
