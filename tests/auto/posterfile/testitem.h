#pragma once

#include "document/canvasitem.h"

#include <QGraphicsRectItem>

// A canvas item of the smallest kind for poster file tests: a 10 x 10 mm square whose record body
// is one int32 value. It reports the shape item's type code.
class TestItem : public QGraphicsRectItem, public CanvasItem
{
public:
    static constexpr int Type = ShapeItemType;

    explicit TestItem(Layer *layer);

    int type() const override { return Type; }
    qint32 value() const { return m_value; }
    void setValue(qint32 value) { m_value = value; }

    CanvasItem *clone(Layer *layer) const override;
    bool readBody(QDataStream &stream, uint version) override;
    void write(QDataStream &stream) const override;
    bool rebuild() override { return true; }

    // The item creator handed to the poster reader: a TestItem for its code, null otherwise.
    static CanvasItem *create(int typeCode, Layer *layer);
    // The program's own kinds where the item factory builds them, else a TestItem for its code.
    static CanvasItem *createWithProgramKinds(int typeCode, Layer *layer);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    qint32 m_value = 0;
};
