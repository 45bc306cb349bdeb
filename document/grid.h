#pragma once

#include <QGraphicsItem>
#include <QLineF>
#include <QList>
#include <QPen>

// The grid lines over the margin rectangle, drawn with a cosmetic pen.
class Grid : public QGraphicsItem
{
public:
    // More lines than this along one axis are thinned out to every n-th line; a finer grid
    // cannot be seen anyway and would cost memory and painting time.
    static constexpr int maximumLinesPerAxis = 2000;

    explicit Grid(QGraphicsItem *parent = nullptr);

    void setColor(const QColor &color);
    // Lines at left, left + spacing x, … and top, top + spacing y, … within `area`. A spacing
    // that is not a positive finite number gives no lines along that axis.
    void setLines(const QRectF &area, const QSizeF &spacing);
    const QList<QLineF> &lines() const { return m_lines; }

    QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QPen m_pen;
    QRectF m_bounds;
    QList<QLineF> m_lines;
};
