#pragma once

#include <QGraphicsRectItem>

// The rubber band the view draws while the user drags out a selection. Hidden until used.
class SelectionRectangle : public QGraphicsRectItem
{
public:
    explicit SelectionRectangle(QGraphicsItem *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};
