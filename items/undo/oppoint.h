#pragma once

#include "document/undo/op.h"

#include <QPointF>

class SmartShape;

// An end point of a smart shape moved; undo and redo swap its scene position with the stored one.
class OpPoint : public Op
{
public:
    OpPoint(SmartShape *shape, int index, const QPointF &point);

    int type() const override { return Point; }
    void undo() override;

private:
    SmartShape *m_shape;
    int m_index;
    QPointF m_point;
};
