#pragma once

#include <QPointF>
#include <QTransform>

class CanvasItem;

// Where a group member was placed: its position and transform in its parent's coordinates, its
// rotation and its z. Taken before a membership change and given back on its undo.
struct MemberRecord
{
    CanvasItem *item = nullptr;
    QPointF position;
    QTransform transform;
    double rotation = 0.0;
    double z = 0.0;

    static MemberRecord of(CanvasItem *item);
    // Gives the item the recorded placement; snapping and the lock are suspended by the caller.
    void apply() const;
};
