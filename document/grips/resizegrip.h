#pragma once

#include "document/grips/grip.h"

#include <QRectF>

#include <optional>

// One of the eight handles on the corners and edge centres of the item's rectangle. Dragging it
// resizes the item while the opposite corner or edge centre stays where it was; with the
// constrain flag the item keeps its aspect.
class ResizeGrip : public Grip
{
public:
    enum Handle { Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

    // Items are never made smaller than this along either side (in the units of size()).
    static constexpr double minimumSide = 2.0;

    explicit ResizeGrip(Handle handle);

    Handle handle() const { return m_handle; }
    bool isResizeGrip() const override { return true; }
    QPointF anchorPoint(const CanvasItem &item) const override;
    QPointF fixedPoint(const CanvasItem &item) const;
    void beginDrag() override;
    bool dragTo(const QPointF &scenePoint, bool constrain) override;

    // The rectangle the handle makes of the item rectangle `rect` with the pointer at `pointer`
    // (item coordinates); none when nothing is to change.
    std::optional<QRectF> resizeTo(const QRectF &rect, const QPointF &pointer,
                                   bool keepAspect) const;

private:
    bool applyRectangle(const QRectF &rect, bool keepAspect);

    Handle m_handle;
    double m_aspectRatio = 1.0;
};
