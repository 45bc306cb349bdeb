/*
 * Geometry comes only from setRect(), which reports the change to the scene; setColor() only
 * restyles the pen and repaints.
 */
#pragma once

#include <QGraphicsItem>
#include <QPen>

// The margin rectangle, drawn unfilled.
class Margins : public QGraphicsItem
{
public:
    explicit Margins(QGraphicsItem *parent = nullptr);

    void setColor(const QColor &color);
    void setRect(const QRectF &rect);
    QRectF rect() const { return m_rect; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QPen m_pen;
    QRectF m_rect;
};
