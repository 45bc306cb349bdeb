/*
 * Draws a straight line of a given length along +x, turned by the item's rotation, with an
 * optional head at each end. The line lives in m_linePath as two points, point 0 at (length, 0)
 * and point 1 at the origin; setLengthAndAngle moves point 0, hands the line to setBasePath and
 * sets the rotation. setBasePath shortens the line behind each head before PathItem builds the
 * drawn path, and paint fills the heads, scaled by headFactor, before PathItem paints the line.
 * moveEndPoint turns scene points back into length and angle; readBody and write store heads,
 * length and rotation after the PathItem record.
 */
#include "smartshape.h"

#include "document/file/boundedread.h"
#include "document/file/posterreader.h"
#include "document/scene.h"
#include "document/snapsuspension.h"
#include "items/storedpath.h"
#include "items/undo/oppoint.h"

#include <QDataStream>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// 180 divided by pi, to turn atan2 radians into degrees.
constexpr double degreesPerRadian = 57.29577951308232;
// Points closer than this on both axes count as the same point.
constexpr double pointTolerance = 1e-12;

// Joins the points in order and back to the first; it needs at least one point, since constFirst
// on an empty list is undefined.
QPainterPath closedOutline(std::initializer_list<QPointF> points)
{
    const QVector<QPointF> vertices(points);
    QPainterPath outline(vertices.constFirst());
    for (qsizetype i = 1; i < vertices.size(); ++i)
        outline.lineTo(vertices.at(i));
    outline.lineTo(vertices.constFirst());
    return outline;
}

// A head whose outline reaches further than any poster is damage, not a drawing.
bool isPlausibleHead(const QPainterPath &head)
{
    // The control-point rectangle contains every curve, so it bounds the head without working out
    // exact curve extremes.
    const QRectF bounds = head.controlPointRect();
    const double limit = PosterReader::maximumLength;
    return bounds.left() >= -limit && bounds.right() <= limit && bounds.top() >= -limit
           && bounds.bottom() <= limit;
}

// Directions along an axis give exactly 0, 90, 180 or -90 without atan2's rounding; a zero vector
// gives 0. Example: (0, -3) gives -90 and (-2, 0) gives 180.
double angleOf(const QPointF &d)
{
    if (d.y() != 0.0 && d.x() != 0.0)
        return std::atan2(d.y(), d.x()) * degreesPerRadian;
    if (d.y() != 0.0)
        return d.y() < 0.0 ? -90.0 : 90.0;
    return d.x() < 0.0 ? 180.0 : 0.0;
}

bool differs(const QPointF &a, const QPointF &b)
{
    return std::abs(a.x() - b.x()) > pointTolerance || std::abs(a.y() - b.y()) > pointTolerance;
}

} // namespace

SmartShape::SmartShape(Layer *layer, double angle, double length, const QPainterPath &startHead,
                       const QPainterPath &endHead)
    : PathItem(layer)
{
    // Point 0 is the far end at (length, 0) and point 1 the origin; lineLength reads point 0's x.
    m_linePath.moveTo(defaultLength, 0.0);
    m_linePath.lineTo(0.0, 0.0);
    setBrushStyle(Qt::SolidPattern);
    setPenWidth(minimumPenWidth);
    setCapStyle(Qt::FlatCap);
    if (isPresent(startHead))
        m_startHead = startHead;
    if (isPresent(endHead))
        m_endHead = endHead;
    // A length of 0 or less falls back to defaultLength.
    setLengthAndAngle(length > 0.0 ? length : defaultLength, angle);
    setOutputMode(false);
}

QPainterPath SmartShape::arrowHead()
{
    // Tip at the origin, body toward -x; paintHead places and scales it at either end.
    return closedOutline({{0, 0}, {-1.5, 1.5}, {-1.5, -1.5}});
}

QPainterPath SmartShape::largeArrowHead()
{
    return closedOutline({{0, 0}, {-3, 1.5}, {-3, -1.5}});
}

QPainterPath SmartShape::doubleArrowHead()
{
    return closedOutline(
        {{0, 0}, {-1.5, 1.5}, {-1.5, 0.5}, {-2.5, 1.5}, {-2.5, -1.5}, {-1.5, -0.5}, {-1.5, -1.5}});
}

QPainterPath SmartShape::dimensionBar()
{
    return closedOutline({{0, 0}, {0, 2.5}, {-1, 2.5}, {-1, -2.5}, {0, -2.5}});
}

CanvasItem *SmartShape::clone(Layer *layer) const
{
    auto *copy = new SmartShape(layer);
    copy->copyFrom(*this);
    // Heads are copied after copyFrom; setLengthAndAngle then rebuilds the base path with them at
    // the copied length and rotation.
    copy->m_startHead = m_startHead;
    copy->m_endHead = m_endHead;
    copy->setLengthAndAngle(lineLength(), rotation());
    return copy;
}

double SmartShape::lineLength() const
{
    return m_linePath.elementAt(0).x;
}

double SmartShape::headFactor() const
{
    // Heads grow with the pen but never shrink below unit size, so thin lines keep visible heads.
    return std::max(penWidth(), 1.0);
}

void SmartShape::fitAsNewItem(const QSizeF &posterSize)
{
    // A new line is a quarter of the poster's shorter side, e.g. 100 on a 400 × 600 poster.
    const double length = 0.25 * std::min(posterSize.width(), posterSize.height());
    if (length != lineLength())
        setLengthAndAngle(length, rotation());
}

void SmartShape::setLengthAndAngle(double length, double angle)
{
    // Lengths of 0 or less, NaN or beyond the poster limit keep the current length; the base path
    // and a finite angle are still applied.
    if (length > 0.0 && length <= PosterReader::maximumLength)
        m_linePath.setElementPositionAt(0, length, 0.0);
    setBasePath(m_linePath);
    if (std::isfinite(angle))
        setRotation(angle);
}

void SmartShape::setStartHead(const QPainterPath &head)
{
    m_startHead = head;
    setBasePath(m_linePath);
}

void SmartShape::setEndHead(const QPainterPath &head)
{
    m_endHead = head;
    setBasePath(m_linePath);
}

void SmartShape::setBasePath(const QPainterPath &path)
{
    // Without heads, or for any path other than the two-point line, the path passes through
    // unchanged.
    if ((!isPresent(m_startHead) && !isPresent(m_endHead)) || path.elementCount() != 2) {
        PathItem::setBasePath(path);
        return;
    }
    // The line stops at the back of each head, so a thick stroke does not blunt the tips.
    const double a = headFactor();
    QPainterPath shortened = path;
    if (isPresent(m_startHead)) {
        const QPainterPath::Element start = shortened.elementAt(0);
        // The head's left edge is negative for heads drawn toward -x, so adding it pulls point 0
        // back. Example: arrowHead's left is -1.5; at pen width 4 the factor is 4, so point 0 at
        // 100 moves to 94.
        shortened.setElementPositionAt(0, start.x + a * m_startHead.boundingRect().x(), 0.0);
    }
    if (isPresent(m_endHead)) {
        const QPainterPath::Element end = shortened.elementAt(1);
        // The end head is mirrored, so subtracting its scaled left edge pushes point 1 inward: 0 −
        // 4 × (−1.5) = 6.
        shortened.setElementPositionAt(1, end.x - a * m_endHead.boundingRect().x(), 0.0);
    }
    PathItem::setBasePath(shortened);
}

void SmartShape::setPenWidth(double width)
{
    // NaN or infinity leaves the pen unchanged.
    if (!std::isfinite(width))
        return;
    // Only half the length limits the width: the item's height is the line's own stroke, so
    // capping by the smaller side would never let a line grow thicker than about 4.
    width = std::max(width, minimumPenWidth);
    width = std::min(width, std::max(minimumPenWidth, lineLength() / 2.0));
    if (width != penWidth()) {
        prepareGeometryChange();
        QPen wider = pen();
        wider.setWidthF(width);
        setPen(wider);
    }
    // The shortening behind the heads depends on the width, so the base path is rebuilt.
    setBasePath(m_linePath);
}

QRectF SmartShape::boundingRect() const
{
    // A band of the stroke plus 2 on each side, widened to any head at the head factor, from 0 to
    // lineLength along x. Example: pen 1 without heads gives top -2.5 and height 5.
    const double a = headFactor();
    double top = -a / 2.0 - 2.0;
    double bottom = a / 2.0 + 2.0;
    for (const QPainterPath *head : {&m_startHead, &m_endHead}) {
        if (!isPresent(*head))
            continue;
        const QRectF bounds = head->boundingRect();
        top = std::min(top, a * bounds.top());
        bottom = std::max(bottom, a * bounds.bottom());
    }
    return QRectF(0.0, top, lineLength(), bottom - top);
}

void SmartShape::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    if (isPresent(m_startHead) || isPresent(m_endHead)) {
        const QPen keptPen = painter->pen();
        const QBrush keptBrush = painter->brush();
        const QColor color = strokeColor();
        // Heads are filled with the item's brush style in the stroke colour the effects call for.
        painter->setBrush(QBrush(color, Qt::BrushStyle(brushStyle())));
        // Width 0 is the cosmetic one-pixel outline.
        painter->setPen(QPen(QBrush(color), 0.0));
        // Replaces any clip with the bounding rectangle, so heads paint only inside the item's
        // area; the clip still holds while the line is painted.
        painter->setClipRect(boundingRect(), Qt::ReplaceClip);
        if (isPresent(m_endHead))
            paintHead(painter, m_endHead, false);
        if (isPresent(m_startHead))
            paintHead(painter, m_startHead, true);
        painter->setPen(keptPen);
        painter->setBrush(keptBrush);
    }
    PathItem::paint(painter, option, widget);
}

void SmartShape::paintHead(QPainter *painter, const QPainterPath &head, bool atStart) const
{
    const double a = headFactor();
    // The start head points along +x with its tip on end point 0; the end head is mirrored to
    // point along -x with its tip on end point 1.
    const QTransform placement
        = atStart ? QTransform(a, 0, 0, a, lineLength(), 0) : QTransform(-a, 0, 0, a, 0, 0);
    // Example with factor 2: the corner (-1.5, 1.5) lands at (lineLength − 3, 3) for the start
    // head and at (3, 3) for the end head.
    painter->drawPath(placement.map(head));
}

QSizeF SmartShape::size() const
{
    // As wide as the line is long and as high as the stroke-and-head band.
    return boundingRect().size();
}

void SmartShape::setSize(const QSizeF &size)
{
    // Only the width counts, as the new length; the height follows from pen and heads.
    if (std::isfinite(size.width()))
        setLengthAndAngle(size.width(), rotation());
}

QPointF SmartShape::position() const
{
    return pos();
}

void SmartShape::setPosition(const QPointF &position)
{
    SnapSuspension suspension(canvasScene());
    setPos(position);
}

void SmartShape::normalizeTransform()
{
    // Any transform is folded into length and rotation: both scene end points are taken first, the
    // transform is cleared, then each end is moved back.
    if (transform().isIdentity())
        return;
    const QPointF start = endPointScene(0);
    const QPointF end = endPointScene(1);
    setTransform(QTransform());
    moveEndPoint(0, start);
    moveEndPoint(1, end);
}

QPointF SmartShape::endPointScene(int index) const
{
    // Any index other than 0 reads point 1.
    const QPainterPath::Element element = m_linePath.elementAt(index == 0 ? 0 : 1);
    return mapToScene(QPointF(element.x, element.y));
}

bool SmartShape::moveEndPoint(int index, const QPointF &point)
{
    if ((index != 0 && index != 1) || !std::isfinite(point.x()) || !std::isfinite(point.y()))
        return false;
    const QPointF first = endPointScene(0);
    const QPointF second = endPointScene(1);
    // A point that does not move is refused, so nothing changes.
    if (!differs(point, index == 0 ? first : second))
        return false;
    const QPointF start = index == 0 ? point : first;
    const QPointF end = index == 0 ? second : point;
    // Runs from point 1 to point 0, the direction the unrotated line points along +x. Example:
    // point 0 at (0, 10) and point 1 at the origin give length 10 and angle 90.
    const QPointF d = start - end;
    const double length = std::hypot(d.x(), d.y());
    // A zero length leaves no direction; a longer one exceeds the poster limit.
    if (length == 0.0 || length > PosterReader::maximumLength)
        return false;
    setLengthAndAngle(length, angleOf(d));

    // The rotation turns about the centre of the rectangle, which moved with the length: put end
    // point 1 back where it belongs.
    const QPointF placed = endPointScene(1);
    if (differs(placed, end)) {
        // The lock is lifted only for this correction and restored right after.
        const bool wasLocked = isLocked();
        setLocked(false);
        setPosition(position() + (end - placed));
        setLocked(wasLocked);
    }
    // The scene hears once, after both length and position are final.
    if (Scene *scene = canvasScene())
        scene->itemGeometryChanged(this);
    return true;
}

Op *SmartShape::endPointOperation(int index, const QPointF &point)
{
    return new OpPoint(this, index, point);
}

bool SmartShape::readBody(QDataStream &stream, uint version)
{
    if (!PathItem::readBody(stream, version))
        return false;
    QPainterPath startHead;
    QPainterPath endHead;
    double length = 0.0;
    double angle = 0.0;
    // Both heads, then length and angle must read, the numbers finite, or the read fails.
    if (!readStoredPath(stream, startHead) || !readStoredPath(stream, endHead)
        || !BoundedRead::readFinite(stream, length) || !BoundedRead::readFinite(stream, angle))
        return false;
    // A head or length beyond the poster limit is damage and fails the read.
    if (!isPlausibleHead(startHead) || !isPlausibleHead(endHead)
        || length > PosterReader::maximumLength)
        return false;
    m_startHead = isPresent(startHead) ? startHead : QPainterPath();
    m_endHead = isPresent(endHead) ? endHead : QPainterPath();
    // A length of 0 or less keeps the current one, as setting it does.
    setLengthAndAngle(length, angle);
    return true;
}

void SmartShape::write(QDataStream &stream) const
{
    PathItem::write(stream);
    writeStoredPath(stream, m_startHead);
    writeStoredPath(stream, m_endHead);
    // Same order readBody reads: heads, then length and rotation.
    stream << lineLength() << rotation();
}
