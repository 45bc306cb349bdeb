/*
 * Records a barcode edit and reverses it by swapping the stored properties, scale and position
 * with the item's current ones.
 */
#include "opbarcode.h"

#include "items/barcode/barcodesymbology.h"
#include "items/barcodeitem.h"

// The kind is fixed from the symbology at construction, so type() stays the same whatever the item
// holds later.
OpBarcode::OpBarcode(BarcodeItem *item, const BarcodeProperties &properties, const QPointF &scale,
                     const QPointF &position)
    : m_item(item)
    , m_properties(properties)
    , m_scale(scale)
    , m_position(position)
    , m_type(BarcodeSymbology::isTwoDimensional(item->symbology()) ? TwoD : Linear)
{}

// This also serves as redo: the current values are read before the stored ones are applied, and
// are kept for the next swap.
void OpBarcode::undo()
{
    const BarcodeProperties properties = m_item->properties();
    const QPointF scale = m_item->scale();
    const QPointF position = m_item->position();
    m_item->setProperties(m_properties);
    m_item->setScale(m_scale);
    m_item->setPosition(m_position);
    m_properties = properties;
    m_scale = scale;
    m_position = position;
}
