#pragma once

#include "document/itemgeometry.h"

#include <QGraphicsPathItem>
#include <QPointF>

class CanvasItem;

// A handle drawn on the scene's primary item. It is a child of its target, so it follows the
// item's moves and rotation, and its transform cancels the item's scale and the view's zoom, so
// one grip unit is one screen pixel. A drag changes the item live and records one undo step at
// the end.
class Grip : public QGraphicsPathItem
{
public:
    static constexpr double idleZ = 999999999.0;
    static constexpr double draggingZ = 1e9;

    Grip(const QPainterPath &outline, const QColor &fill);

    virtual bool isResizeGrip() const { return false; }
    // The grip mode the grip shows in: 0 resize and rotate, 2 smart.
    virtual int gripMode() const { return 0; }
    // The grip's place on the item, in item coordinates.
    virtual QPointF anchorPoint(const CanvasItem &item) const = 0;
    virtual void reposition();
    // Attaches to the item when the mode is the grip's own, else detaches. Answers whether the
    // grip is attached.
    virtual bool attachTo(CanvasItem *item, int mode);
    virtual void beginDrag();
    virtual void endDrag();
    // Follows the pointer at a scene point; answers whether the item changed.
    virtual bool dragTo(const QPointF &scenePoint, bool constrain) = 0;

    // Leaves the target. A drag under way ends unrecorded; the target's lock is restored unless
    // the target is being destroyed, in which case it is not touched at all.
    void detach(bool targetAlive = true);
    CanvasItem *target() const { return m_target; }
    bool isDragging() const { return m_dragging; }

    static QPainterPath square();

protected:
    // The end point the grip drags, or -1 when a drag may change every end point.
    virtual int draggedPointIndex() const { return -1; }

    // End points closer than this (scene millimetres) count as unmoved: rotations are applied in
    // single precision, which moves rotated points by up to about 2e-5.
    static constexpr double pointTolerance = 1e-4;

    CanvasItem *m_target = nullptr;
    bool m_dragging = false;
    bool m_wasLocked = false;
    ItemGeometry m_startGeometry;
    QPointF m_startPoints[2];
};
