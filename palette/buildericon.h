#pragma once

#include <QIcon>

class CanvasItem;
class ItemBuilder;

// The entry's icon: its fixed icon, or else a 64 x 64 drawing of a sample item, made once and
// kept. An entry without a drawable sample gets an empty icon that is not kept.
QIcon builderIcon(ItemBuilder &builder);

// A drawing of the item fitted into 64 x 64 pixels, transparent around it; empty for an item
// without extent.
QPixmap sampleThumbnail(CanvasItem *sample);
