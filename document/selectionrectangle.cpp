/*
 * Fills the rectangle with translucent red, but only while the item is selected. It starts hidden,
 * with no outline, and above other items.
 */
#include "document/selectionrectangle.h"

#include <QPainter>

SelectionRectangle::SelectionRectangle(QGraphicsItem *parent)
    : QGraphicsRectItem(parent)
{
    setPen(Qt::NoPen);
    setBrush(Qt::NoBrush);
    setFlag(QGraphicsItem::ItemIsSelectable);
    setZValue(999999999.0);
    hide();
}

void SelectionRectangle::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // While shown but unselected, nothing is painted.
    if (!isSelected())
        return;
    QColor highlight(Qt::red);
    highlight.setAlpha(64);
    painter->fillRect(rect(), highlight);
}
