/*
 * A minimal canvas item for poster file tests that carries one int32 after the common record.
 * write appends it after the base record, readBody reads it back and fails on any stream error,
 * and clone copies the common state and the value.
 */
#include "testitem.h"

#include "items/itemfactory.h"

#include <QDataStream>

TestItem::TestItem(Layer *layer)
    : QGraphicsRectItem(0, 0, 10, 10)
    , CanvasItem(this, layer)
{}

CanvasItem *TestItem::clone(Layer *layer) const
{
    auto *copy = new TestItem(layer);
    copy->copyCommonFrom(*this);
    copy->setValue(m_value);
    return copy;
}

bool TestItem::readBody(QDataStream &stream, uint)
{
    stream >> m_value;
    return stream.status() == QDataStream::Ok;
}

void TestItem::write(QDataStream &stream) const
{
    CanvasItem::write(stream);
    stream << m_value;
}

CanvasItem *TestItem::create(int typeCode, Layer *layer)
{
    return typeCode == Type ? new TestItem(layer) : nullptr;
}

CanvasItem *TestItem::createWithProgramKinds(int typeCode, Layer *layer)
{
    // The factory is asked first, so a real shape record still yields the program's own item even
    // though TestItem shares its type code.
    if (CanvasItem *item = createItem(typeCode, layer))
        return item;
    return create(typeCode, layer);
}

QVariant TestItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    return QGraphicsRectItem::itemChange(change, filterItemChange(change, value));
}
