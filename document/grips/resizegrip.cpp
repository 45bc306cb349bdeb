/*
 * Resizes an item through one of eight handles. beginDrag records the height-to-width ratio of the
 * item rectangle. Each dragTo maps the snapped pointer into item coordinates and lets resizeTo
 * move the handle's edges to it, optionally keeping that ratio. applyRectangle then sets the new
 * size with a floor of minimumSide, and the item is shifted so the point opposite the handle is
 * back at its scene position from before the change.
 */
#include "resizegrip.h"

#include "document/canvasitem.h"
#include "document/snapsuspension.h"

#include <cmath>

namespace {

// Size changes smaller than this count as none, so applyRectangle answers false and nothing is
// set.
constexpr double sizeTolerance = 1e-5;

bool isPositiveFinite(double value)
{
    return std::isfinite(value) && value > 0.0;
}

QPointF scaledBy(const QPointF &point, const QPointF &factors)
{
    return QPointF(point.x() * factors.x(), point.y() * factors.y());
}

} // namespace

ResizeGrip::ResizeGrip(Handle handle)
    : Grip(square(), QColor(0, 255, 255, 128))
    , m_handle(handle)
{}

QPointF ResizeGrip::anchorPoint(const CanvasItem &item) const
{
    // Edge handles sit at the middle of their edge and corner handles on the corner; fixedPoint
    // gives the mirrored point.
    const QRectF r = item.itemRect();
    switch (m_handle) {
    case Left:
        return QPointF(r.x(), r.y() + 0.5 * r.height());
    case Right:
        return QPointF(r.right(), r.y() + 0.5 * r.height());
    case Top:
        return QPointF(r.x() + 0.5 * r.width(), r.y());
    case Bottom:
        return QPointF(r.x() + 0.5 * r.width(), r.bottom());
    case TopLeft:
        return r.topLeft();
    case TopRight:
        return r.topRight();
    case BottomLeft:
        return r.bottomLeft();
    case BottomRight:
        return r.bottomRight();
    }
    // Reached only for a value outside Handle.
    return QPointF();
}

QPointF ResizeGrip::fixedPoint(const CanvasItem &item) const
{
    const QRectF r = item.itemRect();
    switch (m_handle) {
    case Left:
        return QPointF(r.right(), r.y() + 0.5 * r.height());
    case Right:
        return QPointF(r.x(), r.y() + 0.5 * r.height());
    case Top:
        return QPointF(r.x() + 0.5 * r.width(), r.bottom());
    case Bottom:
        return QPointF(r.x() + 0.5 * r.width(), r.y());
    case TopLeft:
        return r.bottomRight();
    case TopRight:
        return r.bottomLeft();
    case BottomLeft:
        return r.topRight();
    case BottomRight:
        return r.topLeft();
    }
    return QPointF();
}

void ResizeGrip::beginDrag()
{
    Grip::beginDrag();
    if (!m_target)
        return;
    const QRectF r = m_target->itemRect();
    // Without a width there is no aspect to keep; dragTo then resizes freely.
    m_aspectRatio = r.width() != 0.0 ? r.height() / r.width() : 0.0;
}

std::optional<QRectF> ResizeGrip::resizeTo(const QRectF &r, const QPointF &q, bool keepAspect) const
{
    double x0 = r.left(), y0 = r.top(), x1 = r.right(), y1 = r.bottom();
    const double k0 = m_aspectRatio;
    switch (m_handle) {
    case Top:
        y0 = q.y();
        // The new height sets the width: for rectangle (0, 0, 40, 20) and pointer y -10, the
        // height becomes 30 and x1 = 0 + 2 · 30 = 60.
        if (keepAspect)
            x1 = r.left() + (r.width() / r.height()) * (r.bottom() - q.y());
        break;
    case Bottom:
        y1 = q.y();
        if (keepAspect)
            x1 = r.left() + (r.width() / r.height()) * (q.y() - r.top());
        break;
    case Left:
        x0 = q.x();
        if (keepAspect)
            y1 = r.top() + (r.height() / r.width()) * (r.right() - q.x());
        break;
    case Right:
        x1 = q.x();
        if (keepAspect)
            y1 = r.top() + (r.height() / r.width()) * (q.x() - r.left());
        break;
    case TopLeft:
        x0 = q.x();
        y0 = q.y();
        if (keepAspect) {
            // g is the left edge that matches the height the pointer asks for, and h is the top
            // edge that matches the width; the larger result wins. For (0, 0, 40, 20) with k0 0.5
            // and pointer (-20, 10), g is 20, h is -10, and the result is 60 by 30.
            const double g = r.right() + (q.y() - r.bottom()) / k0;
            if (q.x() > g) {
                x0 = g;
            } else {
                const double h = r.bottom() + k0 * (q.x() - r.right());
                if (q.y() > h)
                    y0 = h;
            }
        }
        break;
    case TopRight:
        x1 = q.x();
        y0 = q.y();
        if (keepAspect) {
            const double g = r.left() + (r.bottom() - q.y()) / k0;
            if (q.x() < g) {
                x1 = g;
            } else {
                const double h = r.bottom() + k0 * (r.left() - q.x());
                if (q.y() > h)
                    y0 = h;
            }
        }
        break;
    case BottomRight:
        // A pointer resting on the handle's own corner changes nothing, and dragTo answers false.
        if (std::abs(q.x() - r.right()) <= pointTolerance
            && std::abs(q.y() - r.bottom()) <= pointTolerance)
            return std::nullopt;
        x1 = q.x();
        y1 = q.y();
        if (keepAspect) {
            const double g = r.left() + (q.y() - r.top()) / k0;
            if (q.x() < g) {
                x1 = g;
            } else {
                const double h = r.top() + k0 * (q.x() - r.left());
                if (q.y() < h)
                    y1 = h;
            }
        }
        break;
    case BottomLeft:
        x0 = q.x();
        y1 = q.y();
        if (keepAspect) {
            // Below the top edge the width always follows from the height.
            const double g = r.right() + (r.top() - q.y()) / k0;
            if (r.right() > g) {
                x0 = g;
            } else {
                const double h = r.top() + k0 * (r.right() - q.x());
                if (h > q.y())
                    y1 = h;
            }
        }
        break;
    }
    // A pointer past the opposite edge gives a negative side, which applyRectangle raises to
    // minimumSide.
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

bool ResizeGrip::dragTo(const QPointF &scenePoint, bool constrain)
{
    if (!m_target)
        return false;
    const QGraphicsItem *item = m_target->graphicsItem();
    // Taken before the resize, because fixedPoint afterwards reflects the new rectangle.
    const QPointF fixedBefore = item->mapToScene(fixedPoint(*m_target));
    QPointF q = item->mapFromScene(m_target->snapPoint(scenePoint));
    QRectF r = m_target->itemRect();
    const bool isGroup = item->type() == GroupItemType;
    if (isGroup) {
        // For groups the pointer and rectangle are multiplied by the group's scale here, and
        // applyRectangle uses the result directly as the size; for other items the scale is
        // applied there instead.
        const QPointF factors = m_target->scale();
        q = scaledBy(q, factors);
        r = QRectF(scaledBy(r.topLeft(), factors), scaledBy(r.bottomRight(), factors));
    }
    // Shapes are stretched freely. Keeping the aspect of a rectangle without width or height
    // would divide by zero, so such a rectangle is stretched freely too.
    bool keepAspect = constrain && item->type() != ShapeItemType && isPositiveFinite(r.width())
                      && isPositiveFinite(r.height()) && isPositiveFinite(m_aspectRatio);
    const std::optional<QRectF> proposed = resizeTo(r, q, keepAspect);
    if (!proposed || !applyRectangle(*proposed, keepAspect))
        return false;

    const QPointF fixedAfter = item->mapToScene(fixedPoint(*m_target));
    // Example: a fixed point at scene (10, 10) before and (12, 10) after gives moveBy(-2, 0).
    const QPointF shift = fixedBefore - fixedAfter;
    if (std::abs(shift.x()) > pointTolerance || std::abs(shift.y()) > pointTolerance) {
        // beginDrag locked the target, so the lock is lifted only for this correcting move and
        // then restored.
        SnapSuspension suspension(m_target->canvasScene());
        const bool wasLocked = m_target->isLocked();
        m_target->setLocked(false);
        m_target->graphicsItem()->moveBy(shift.x(), shift.y());
        m_target->setLocked(wasLocked);
    }
    return true;
}

bool ResizeGrip::applyRectangle(const QRectF &rect, bool keepAspect)
{
    const double width = rect.width();
    const double height = rect.height();
    QSizeF wanted;
    double k = m_aspectRatio;
    if (m_target->graphicsItem()->type() == GroupItemType) {
        wanted = QSizeF(width, height);
    } else {
        const QPointF factors = m_target->scale();
        wanted = QSizeF(factors.x() * width, factors.y() * height);
        // The ratio in size units: scale factors (2, 1) with m_aspectRatio 0.5 give k = 0.25.
        k = factors.x() != 0.0 ? factors.y() * m_aspectRatio / factors.x() : 0.0;
    }
    if (keepAspect && isPositiveFinite(k)
        && (wanted.width() < minimumSide || wanted.height() < minimumSide)) {
        // The short side becomes minimumSide and the other keeps the ratio: k 0.25 gives (8, 2)
        // and k 2 gives (2, 4).
        wanted
            = k < 1.0 ? QSizeF(minimumSide / k, minimumSide) : QSizeF(minimumSide, minimumSide * k);
    } else {
        wanted
            = QSizeF(std::max(wanted.width(), minimumSide), std::max(wanted.height(), minimumSide));
    }
    if (!std::isfinite(wanted.width()) || !std::isfinite(wanted.height()))
        return false;
    const QSizeF current = m_target->size();
    // An unchanged size answers false, so dragTo reports no change.
    if (std::abs(wanted.width() - current.width()) < sizeTolerance
        && std::abs(wanted.height() - current.height()) < sizeTolerance)
        return false;
    m_target->setSize(wanted);
    return true;
}
