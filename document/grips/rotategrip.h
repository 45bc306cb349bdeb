#pragma once

#include "document/grips/grip.h"

// The handle above the item's top edge. Dragging it turns the item about the centre of its
// rectangle in whole degrees.
class RotateGrip : public Grip
{
public:
    RotateGrip();

    QPointF anchorPoint(const CanvasItem &item) const override;
    void beginDrag() override;
    bool dragTo(const QPointF &scenePoint, bool constrain) override;

    // The direction in whole degrees (halves rounded up) from the pivot to a scene point; the
    // axes are recognised within 1e-5.
    double angleFromPivot(const QPointF &scenePoint) const;

private:
    bool applyAngle(double angle);

    QPointF m_pivot;
    int m_angleOffset = 0;
};
