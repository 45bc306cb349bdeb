/*
 * A minimal CanvasItem for tests: its constructors count live instances, its record body is one
 * int32 after the common prefix, and static creators hand it to readers either alone or after the
 * program's item factory.
 */
#include "tests/support/testitem.h"

#include "items/itemfactory.h"

#include <QDataStream>
#include <QPen>

TestItem::TestItem(const QRectF &rect, Layer *layer)
    : QGraphicsRectItem(rect)
    , CanvasItem(this, layer)
{
    setPen(Qt::NoPen);
    ++s_alive;
}

TestItem::TestItem(Layer *layer)
    : TestItem(QRectF(0, 0, 10, 10), layer)
{}

CanvasItem *TestItem::clone(Layer *layer) const
{
    auto *copy = new TestItem(rect(), layer);
    copy->copyCommonFrom(*this);
    copy->setValue(m_value);
    return copy;
}

QSizeF TestItem::size() const
{
    const QSizeF bounds = boundingRect().size();
    // Example: a 10 x 10 rectangle at scale (2, 0.5) reports 20 x 5.
    return QSizeF(bounds.width() * scale().x(), bounds.height() * scale().y());
}

bool TestItem::readBody(QDataStream &stream, uint)
{
    stream >> m_value;
    // The value is read before the failure flag is checked, so a forced failure still consumes the
    // int32.
    return !m_failReading && stream.status() == QDataStream::Ok;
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
    // Program kinds win; a TestItem is made only for codes the factory leaves null.
    if (CanvasItem *item = createItem(typeCode, layer))
        return item;
    return create(typeCode, layer);
}

QVariant TestItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    return QGraphicsRectItem::itemChange(change, filterItemChange(change, value));
}

void TestItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    QGraphicsRectItem::paint(painter, option, widget);
    paintHighlight(painter);
}
