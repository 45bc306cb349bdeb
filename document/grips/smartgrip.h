#pragma once

#include "document/grips/grip.h"

// The handle on one end point of a smart shape. Dragging it moves that end point on the grid;
// with the constrain flag the point only slides along the line's current direction.
class SmartGrip : public Grip
{
public:
    explicit SmartGrip(int pointIndex);

    int pointIndex() const { return m_pointIndex; }
    int gripMode() const override { return 2; }
    QPointF anchorPoint(const CanvasItem &item) const override;
    bool attachTo(CanvasItem *item, int mode) override;
    bool dragTo(const QPointF &scenePoint, bool constrain) override;

    // Where a constrained drag puts the end point for the snapped pointer `pointer`: on the line
    // through both end points, the coordinate that changes most snapped to the grid.
    QPointF constrainedPoint(const QPointF &pointer) const;

protected:
    int draggedPointIndex() const override { return m_pointIndex; }

private:
    int m_pointIndex;
};
