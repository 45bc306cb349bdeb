/*
 * Paints the margin rectangle as an unfilled outline with a zero-width, cosmetic pen; the bounding
 * rectangle adds half the pen width, which is nothing at width zero.
 */
#include "document/margins.h"

#include <QPainter>

Margins::Margins(QGraphicsItem *parent)
    : QGraphicsItem(parent)
{
    m_pen.setWidth(0);
}

void Margins::setColor(const QColor &color)
{
    m_pen.setColor(color);
    update();
}

void Margins::setRect(const QRectF &rect)
{
    // Announced before m_rect changes, since boundingRect() is derived from it.
    prepareGeometryChange();
    m_rect = rect;
}

QRectF Margins::boundingRect() const
{
    const double half = m_pen.widthF() / 2;
    return m_rect.adjusted(-half, -half, half, half);
}

void Margins::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setPen(m_pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(m_rect);
}
