/*
 * Test-only rectangle item that plugs into CanvasItem. Its rectangle is the only body data: write
 * puts it after the common record, and readBody reads it back. Item changes and painting pass
 * through CanvasItem's hooks. Each construction increments a live-instance counter.
 */
#include "testitem.h"

#include <QDataStream>
#include <QPen>

TestItem::TestItem(const QRectF &rect, Layer *layer)
    : QGraphicsRectItem(rect)
    , CanvasItem(this, layer)
{
    // Without a pen the bounding rectangle is exactly rect(), so size() is the rectangle's size
    // times the scale.
    setPen(Qt::NoPen);
    ++s_alive;
}

CanvasItem *TestItem::clone(Layer *layer) const
{
    auto *copy = new TestItem(rect(), layer);
    copy->copyCommonFrom(*this);
    return copy;
}

QSizeF TestItem::size() const
{
    const QSizeF bounds = boundingRect().size();
    return QSizeF(bounds.width() * scale().x(), bounds.height() * scale().y());
}

bool TestItem::readBody(QDataStream &stream, uint)
{
    QRectF body;
    stream >> body;
    // Any read failure, or the forced-failure flag, returns before setRect, so a refused body
    // leaves the rectangle unchanged.
    if (m_failReading || stream.status() != QDataStream::Ok)
        return false;
    setRect(body);
    return true;
}

void TestItem::write(QDataStream &stream) const
{
    CanvasItem::write(stream);
    stream << rect();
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
