#pragma once

#include "document/undo/op.h"
#include "items/barcode/barcodeproperties.h"

#include <QPointF>

class BarcodeItem;

// A barcode was edited; undo and redo swap its properties, scale and position with the stored
// ones. Its kind follows the symbology it held when the change was made.
class OpBarcode : public Op
{
public:
    OpBarcode(BarcodeItem *item, const BarcodeProperties &properties, const QPointF &scale,
              const QPointF &position);

    int type() const override { return m_type; }
    void undo() override;

private:
    BarcodeItem *m_item;
    BarcodeProperties m_properties;
    QPointF m_scale;
    QPointF m_position;
    int m_type;
};
