/*
 * Draws a canvas item's path with an optional outline frame and drop shadow, and handles its
 * sizing, colours and stored records. setBasePath runs the geometric effects once on a source path
 * and keeps the result in m_basePath; rebuildPath hands that path to the graphics item and tells
 * the scene. The bounds are the path's rectangle, widened for the shadow and the frame, plus a
 * stroke reach divided by the scale. This is because paintPath draws in device coordinates, where
 * the pen does not scale with the item. Colours come from DisplaySettings and depend only on the
 * Invert and Shadow bits. readBody and write share one field order.
 */
#include "items/pathitem.h"

#include "document/displaysettings.h"
#include "document/scene.h"
#include "document/snapsuspension.h"
#include "items/pathstate.h"

#include <QDataStream>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QIODevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// True for an empty list, because all_of finds nothing to reject.
bool allFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(),
                       [](double value) { return std::isfinite(value); });
}

bool isFinite(const QPointF &point)
{
    return allFinite({point.x(), point.y()});
}

// Whether a two-element path is a vertical (x) or horizontal (y) line.
bool isTwoPointLine(const QPainterPath &path, bool vertical)
{
    // Only the element count and the two coordinates are checked, not the element types.
    if (path.elementCount() != 2)
        return false;
    const QPainterPath::Element first = path.elementAt(0);
    const QPainterPath::Element second = path.elementAt(1);
    // Equal x means the line has no width, and equal y means it has no height.
    return vertical ? first.x == second.x : first.y == second.y;
}

} // namespace

PathItem::PathItem(Layer *layer)
    : QGraphicsPathItem()
    , CanvasItem(this, layer)
{
    // The fill starts as Qt::NoBrush, and refreshColors leaves an unfilled brush's colour alone.
    setBrush(QBrush(DisplaySettings::instance().inkColor(), Qt::NoBrush));
    setPen(QPen(QBrush(DisplaySettings::instance().inkColor()), 1.0, Qt::SolidLine, Qt::SquareCap,
                Qt::BevelJoin));
    refreshColors();
}

QRectF PathItem::unscaledBounds() const
{
    const QPainterPath drawn = currentPath();
    // An empty path gives a null rectangle, and boundingRect passes that on without adding a
    // stroke reach.
    if (drawn.isEmpty())
        return QRectF();
    QRectF bounds = drawn.boundingRect();
    // A straight two-point line would have no width or height to grab.
    if (isTwoPointLine(drawn, true))
        bounds.adjust(-5.0, 0.0, 5.0, 0.0);
    if (isTwoPointLine(drawn, false))
        bounds.adjust(0.0, -5.0, 0.0, 5.0);
    // The shadow widens only the sides it falls towards: an offset of (3, −2) grows the rectangle
    // 3 to the right and 2 upwards.
    if (m_effects & Shadow) {
        const double dx = m_shadowOffset.x();
        const double dy = m_shadowOffset.y();
        bounds.adjust(dx < 0.0 ? dx : 0.0, dy < 0.0 ? dy : 0.0, dx > 0.0 ? dx : 0.0,
                      dy > 0.0 ? dy : 0.0);
    }
    if (m_effects & OutlineFrame)
        bounds.adjust(-m_frameWidth, -m_frameWidth, m_frameWidth, m_frameWidth);
    return bounds;
}

double PathItem::margin() const
{
    // With a frame, its width is added twice, the second time at least 1. Pen 2 with frame 0.5
    // gives 1 + 0.5 + 1 = 2.5.
    double result = penWidth() / 2.0;
    if (m_effects & OutlineFrame)
        result += m_frameWidth + std::max(m_frameWidth, 1.0);
    return result;
}

double PathItem::strokeReach() const
{
    const double reach = margin();
    // Miter joins can reach past the half width. Pen 2 with miter limit 3 gives a reach of at
    // least 6.
    if (joinStyle() == Qt::MiterJoin)
        return std::max(reach, penWidth() * miterLimit());
    return reach;
}

QRectF PathItem::boundingRect() const
{
    QRectF bounds = unscaledBounds();
    if (bounds.isNull())
        return bounds;
    // The stroke is drawn in device units, so it keeps its width whatever the item's scale.
    const double reach = strokeReach();
    const QPointF factors = scale();
    // The reach is divided by the scale so that it comes back at full size once the item is
    // scaled. Reach 3 at scale 2 adds 1.5 here. An axis whose scale is not positive gets no reach.
    if (reach != 0.0 && factors.x() > 0.0)
        bounds.adjust(-reach / factors.x(), 0.0, reach / factors.x(), 0.0);
    if (reach != 0.0 && factors.y() > 0.0)
        bounds.adjust(0.0, -reach / factors.y(), 0.0, reach / factors.y());
    return bounds;
}

QPainterPath PathItem::shape() const
{
    QPainterPath whole;
    // The whole rectangle is the shape, so a click anywhere inside hits the item, even where the
    // path is unfilled.
    whole.addRect(boundingRect());
    return whole;
}

void PathItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // The frame is drawn first, with the bounding rectangle shrunk by the frame width. The shadow
    // comes next, then the path, then the highlight, so each one paints over the ones before it.
    if (m_effects & OutlineFrame) {
        const QRectF frame
            = boundingRect().adjusted(m_frameWidth, m_frameWidth, -m_frameWidth, -m_frameWidth);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(QBrush(strokeColor()), m_frameWidth, Qt::PenStyle(m_frameStyle),
                             Qt::SquareCap, Qt::BevelJoin));
        painter->drawRect(frame);
    }
    if (m_effects & Shadow) {
        const DisplaySettings &config = DisplaySettings::instance();
        // The shadow uses the stroke colour: ink, or paper when Invert is set.
        const QBrush shadowBrush((m_effects & Invert) ? config.paperColor() : config.inkColor());
        painter->setBrush(shadowBrush);
        // A pen of width 0 is Qt's cosmetic one-pixel pen, so the shadow's outline stays thin at
        // any zoom.
        painter->setPen(QPen(shadowBrush, 0.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->translate(m_shadowOffset);
        paintPath(painter, currentPath());
        // Translating back restores the transform that setupPen reads for the main path's width.
        painter->translate(-m_shadowOffset);
    }
    // The colours are taken afresh, so that the item follows the settings and an attached
    // printer even before its stored colours are refreshed.
    setupPen(painter);
    QBrush filled = brush();
    filled.setColor(fillColor());
    painter->setBrush(filled);
    paintPath(painter, currentPath());
    paintHighlight(painter);
}

double PathItem::deviceStrokeWidth(double width, bool outputMode, double pixelsPerMillimetre)
{
    // Off output mode, widths under 2 become 0, so thin strokes show as Qt's one-pixel cosmetic
    // line on screen. Otherwise the width is scaled: 3 at a factor of 4 gives 12.
    if (width == 0.0)
        return 0.0;
    if (!outputMode && width < 2.0)
        return 0.0;
    return width * pixelsPerMillimetre;
}

double PathItem::pixelsPerMillimetre(const QPainter *painter) const
{
    // The painter maps item coordinates to the device; without the item's own transform that is
    // the view's zoom on screen and the device resolution when rendering for output.
    QTransform toDevice = painter->worldTransform();
    bool invertible = false;
    const QTransform fromScene = sceneTransform().inverted(&invertible);
    // Taking away the item's own scene transform leaves the scene-to-device mapping. Without this,
    // the item's scale would count twice, because paintPath maps the path through it already.
    if (invertible)
        toDevice = fromScene * toDevice;
    // The square root of the determinant is the mean linear scale: a zoom of 2 on both axes gives
    // a determinant of 4 and a factor of 2. A zero or non-finite result falls back to 1.
    const double factor = std::sqrt(std::abs(toDevice.determinant()));
    return std::isfinite(factor) && factor > 0.0 ? factor : 1.0;
}

void PathItem::setupPen(QPainter *painter)
{
    QPen devicePen = pen();
    devicePen.setColor(strokeColor());
    devicePen.setWidthF(
        deviceStrokeWidth(devicePen.widthF(), isOutputMode(), pixelsPerMillimetre(painter)));
    painter->setPen(devicePen);
}

void PathItem::paintPath(QPainter *painter, const QPainterPath &path)
{
    const QTransform world = painter->worldTransform();
    // With a world transform, the path is mapped by hand and drawn under the identity. The pen
    // width then counts in device pixels and is not stretched by the item's scale.
    if (world.isIdentity()) {
        painter->drawPath(path);
        return;
    }
    const QPainterPath mapped = world.map(path);
    painter->save();
    painter->setWorldTransform(QTransform());
    painter->drawPath(mapped);
    painter->restore();
}

bool PathItem::readBody(QDataStream &stream, uint version)
{
    // Only the two known record versions are read.
    if (version != firstRecordVersion && version != recordVersion)
        return false;
    qint32 brushStyle = 0, penStyle = 0, capStyle = 0, joinStyle = 0, effectCode = 0,
           frameStyle = 0;
    double penWidth = 0.0, miterLimit = 0.0, frameWidth = 0.0;
    QPointF shadowOffset;
    PathEffectParameters parameters;
    // This order must match write field by field.
    stream >> brushStyle >> penWidth >> penStyle >> capStyle >> joinStyle >> miterLimit
        >> effectCode >> frameWidth >> frameStyle >> shadowOffset >> parameters.perspectivePoint
        >> parameters.archCentre >> parameters.deflateAmount >> parameters.deformStrength
        >> parameters.deformOffset >> parameters.deformCentre >> parameters.deformRadius;
    if (stream.status() != QDataStream::Ok)
        return false;
    if (!allFinite({penWidth, miterLimit, frameWidth}) || !isFinite(shadowOffset)
        || !parameters.isFinite())
        return false;
    // A code above 0xffff would not fit the 16-bit effect code.
    if (penWidth < 0.0 || frameWidth < 0.0 || effectCode < 0 || effectCode > 0xffff)
        return false;

    // The style setters clamp any stored style to a valid one, so out-of-range styles are not
    // rejected here.
    setBrushStyle(brushStyle);
    // A stored width is taken as it is: the item's size is not known before the body is read.
    QPen storedPen = pen();
    storedPen.setWidthF(penWidth);
    setPen(storedPen);
    setPenStyle(penStyle);
    setCapStyle(capStyle);
    setJoinStyle(joinStyle);
    setMiterLimit(miterLimit);
    setFrameWidth(frameWidth);
    setFrameStyle(frameStyle);
    // The shadow offset and the parameters are set directly, without their setters' rebuilds.
    // setEffects comes last so that its single rebuild sees all of them.
    prepareGeometryChange();
    m_shadowOffset = shadowOffset;
    m_effectParameters = parameters;
    setEffects(quint16(effectCode));
    refreshColors();
    return true;
}

void PathItem::write(QDataStream &stream) const
{
    CanvasItem::write(stream);
    // The effect code is written as qint32, which readBody then checks against the 16-bit range.
    stream << qint32(brushStyle()) << penWidth() << qint32(penStyle()) << qint32(capStyle())
           << qint32(joinStyle()) << miterLimit() << qint32(m_effects) << m_frameWidth
           << qint32(m_frameStyle) << m_shadowOffset << m_effectParameters.perspectivePoint
           << m_effectParameters.archCentre << m_effectParameters.deflateAmount
           << m_effectParameters.deformStrength << m_effectParameters.deformOffset
           << m_effectParameters.deformCentre << m_effectParameters.deformRadius;
}

bool PathItem::readPoints(QDataStream &stream, QVector<QPointF> &points)
{
    qint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok || count < 0)
        return false;
    // A point is two coordinates of 8 bytes in double precision, or of 4 bytes otherwise.
    const qint64 bytesPerPoint
        = stream.floatingPointPrecision() == QDataStream::DoublePrecision ? 16 : 8;
    const QIODevice *device = stream.device();
    if (!device)
        return false;
    qint64 reservable = count;
    // On a random-access device, a count larger than the bytes left allows is refused at once.
    // With 100 bytes in double precision, that limit is 6 points. A sequential device may still be
    // receiving data, so it only limits how much is reserved up front.
    if (!device->isSequential()) {
        if (count > device->bytesAvailable() / bytesPerPoint)
            return false;
    } else {
        reservable = std::min<qint64>(count, device->bytesAvailable() / bytesPerPoint);
    }
    QVector<QPointF> result;
    result.reserve(reservable);
    for (qint32 i = 0; i < count; ++i) {
        QPointF point;
        stream >> point;
        // One unreadable or non-finite point fails the whole read, and `points` is left as it was.
        if (stream.status() != QDataStream::Ok || !isFinite(point))
            return false;
        result.append(point);
    }
    points = result;
    return true;
}

void PathItem::writePoints(QDataStream &stream, const QVector<QPointF> &points)
{
    stream << qint32(points.size());
    for (const QPointF &point : points)
        stream << point;
}

void PathItem::setScale(const QPointF &factors)
{
    CanvasItem::setScale(factors);
    // A scale change moves the bounds, so the scene is told and the rotation origin is updated.
    rebuildPath(true);
}

QPointF PathItem::position() const
{
    // The position is the top left of the bounds, including the stroke and effect margins, not the
    // item's pos().
    return strokeOrigin() + boundingRect().topLeft();
}

void PathItem::setPosition(const QPointF &position)
{
    setStrokeOrigin(position - boundingRect().topLeft());
}

QSizeF PathItem::size() const
{
    const QSizeF bounds = boundingRect().size();
    const QPointF factors = scale();
    return QSizeF(bounds.width() * factors.x(), bounds.height() * factors.y());
}

void PathItem::setSize(const QSizeF &target)
{
    // The outer size along an axis is extent × scale + 2 × reach, because the stroke does not
    // scale with the item. Solving for the scale gives exactly the size asked for.
    const QRectF bounds = unscaledBounds();
    const double reach = strokeReach();
    const double least = 2.0 * margin();
    const QPointF current = scale();
    // Example: a wanted width of 100, a reach of 2 and an extent of 48 give (100 − 4) / 48 = 2.
    // The wanted size is raised to at least twice the margin. A path with no extent on an axis
    // scales that axis by the wanted size directly.
    auto scaleFor = [&](double wanted, double extent, double currentScale) {
        wanted = std::max(wanted, least);
        if (!(extent > 0.0))
            return currentScale * wanted;
        const double solved = (wanted - 2.0 * reach) / extent;
        return std::isfinite(solved) && solved > 0.0 ? solved : currentScale;
    };
    const QPointF wanted(scaleFor(target.width(), bounds.width(), current.x()),
                         scaleFor(target.height(), bounds.height(), current.y()));
    // setScale is skipped when nothing changes, which spares a rebuild and a scene notification.
    if (wanted != current && std::isfinite(wanted.x()) && std::isfinite(wanted.y()))
        setScale(wanted);
}

void PathItem::setOutputMode(bool on)
{
    // The colours are refreshed before the base class switches the mode.
    refreshColors();
    CanvasItem::setOutputMode(on);
}

void PathItem::normalizeTransform()
{
    const QTransform current = transform();
    // Only the translation part of the transform is cleared. The stroke origin then moves by the
    // shift this caused, so the item's scene top left stays where it was. Snapping is suspended
    // during that move.
    if (current.isIdentity() || (current.dx() == 0.0 && current.dy() == 0.0))
        return;
    const QPointF before = sceneBoundingRect().topLeft();
    setTransform(QTransform(current.m11(), current.m12(), current.m13(), current.m21(),
                            current.m22(), current.m23(), 0.0, 0.0, current.m33()));
    const QPointF after = sceneBoundingRect().topLeft();
    SnapSuspension suspension(canvasScene());
    setStrokeOrigin(strokeOrigin() + before - after);
}

bool PathItem::rebuild()
{
    rebuildPath(false);
    return true;
}

bool PathItem::hasWidth() const
{
    // A vertical two-point line counts as having no width, even though unscaledBounds pads it for
    // grabbing.
    return !isTwoPointLine(currentPath(), true);
}

bool PathItem::hasHeight() const
{
    return !isTwoPointLine(currentPath(), false);
}

void PathItem::copyFrom(const PathItem &other)
{
    copyCommonFrom(other);
    prepareGeometryChange();
    setBrush(other.brush());
    setPen(other.pen());
    m_frameWidth = other.m_frameWidth;
    m_frameStyle = other.m_frameStyle;
    m_shadowOffset = other.m_shadowOffset;
    m_effectParameters = other.m_effectParameters;
    // setEffects comes last, so the rebuild it runs sees the copied parameters. On a locked item
    // it keeps the old code.
    setEffects(other.m_effects);
}

QPointF PathItem::strokeOrigin() const
{
    const double half = penWidth() / 2.0;
    // The stroke origin lies half a pen width above and left of pos(), and setStrokeOrigin is the
    // exact inverse.
    return pos() - QPointF(half, half);
}

void PathItem::setStrokeOrigin(const QPointF &origin)
{
    const double half = penWidth() / 2.0;
    setPos(origin + QPointF(half, half));
}

int PathItem::brushStyle() const
{
    return int(brush().style());
}

void PathItem::setBrushStyle(int style)
{
    QBrush changed = brush();
    changed.setStyle(Qt::BrushStyle(validBrushStyle(style)));
    setBrush(changed);
    // A fill given to an unfilled item takes its colour from the effects at once.
    refreshColors();
}

double PathItem::penWidth() const
{
    return pen().widthF();
}

void PathItem::setPenWidth(double width)
{
    if (!std::isfinite(width))
        return;
    const QSizeF before = size();
    // The width is clamped to half the smaller side: a 10 × 6 item takes at most 3. A negative
    // width becomes 0.
    width = std::clamp(width, 0.0, std::max(0.0, std::min(before.width(), before.height()) / 2.0));
    if (width == penWidth())
        return;
    const QPointF at = position();
    QPen wider = pen();
    wider.setWidthF(width);
    setPen(wider);
    // A wider pen changes the reach, so the scale is solved again to keep the outer size. The
    // position is then restored, with snapping suspended.
    setSize(before);
    SnapSuspension suspension(canvasScene());
    setPosition(at);
}

int PathItem::penStyle() const
{
    return int(pen().style());
}

void PathItem::setPenStyle(int style)
{
    QPen changed = pen();
    changed.setStyle(Qt::PenStyle(validPenStyle(style)));
    setPen(changed);
}

int PathItem::capStyle() const
{
    return int(pen().capStyle());
}

void PathItem::setCapStyle(int style)
{
    QPen changed = pen();
    changed.setCapStyle(Qt::PenCapStyle(validCapStyle(style)));
    setPen(changed);
}

int PathItem::joinStyle() const
{
    return int(pen().joinStyle());
}

void PathItem::setJoinStyle(int style)
{
    QPen changed = pen();
    changed.setJoinStyle(Qt::PenJoinStyle(validJoinStyle(style)));
    setPen(changed);
    // The join style and the miter limit change strokeReach and so the bounds, hence the rebuild.
    rebuildPath(false);
}

double PathItem::miterLimit() const
{
    return pen().miterLimit();
}

void PathItem::setMiterLimit(double limit)
{
    if (!std::isfinite(limit))
        return;
    QPen changed = pen();
    changed.setMiterLimit(limit);
    setPen(changed);
    rebuildPath(false);
}

void PathItem::setEffects(quint16 code)
{
    // A locked item or an unchanged code leaves the state alone, but the rebuild below still runs.
    if (!isLocked() && code != m_effects) {
        prepareGeometryChange();
        m_effects = code;
        refreshColors();
        notifySceneGeometry();
    }
    rebuild();
}

void PathItem::setFrameWidth(double width)
{
    if (!std::isfinite(width))
        return;
    // The frame widens the bounds, so Qt must be warned before the change.
    prepareGeometryChange();
    m_frameWidth = width;
}

void PathItem::setFrameStyle(int style)
{
    m_frameStyle = validFrameStyle(style);
    update();
}

void PathItem::setShadowOffset(const QPointF &offset)
{
    prepareGeometryChange();
    m_shadowOffset = offset;
    if (m_effects & Shadow)
        rebuild();
}

void PathItem::setPerspectivePoint(const QPointF &point)
{
    // This setter and the three below it store their values at once but rebuild only while their
    // own effect bit is set.
    m_effectParameters.perspectivePoint = point;
    if (m_effects & Perspective)
        rebuild();
}

void PathItem::setArchCentre(const QPointF &centre)
{
    m_effectParameters.archCentre = centre;
    if (m_effects & Arch)
        rebuild();
}

void PathItem::setDeform(double strength, const QPointF &offset, const QPointF &centre,
                         double radius)
{
    m_effectParameters.deformStrength = strength;
    m_effectParameters.deformOffset = offset;
    m_effectParameters.deformCentre = centre;
    m_effectParameters.deformRadius = radius;
    if (m_effects & Deform)
        rebuild();
}

void PathItem::setDeflateAmount(const QPointF &amount)
{
    m_effectParameters.deflateAmount = amount;
    if (m_effects & Deflate)
        rebuild();
}

void PathItem::setBasePath(const QPainterPath &source)
{
    // The effects are run once, here, on the given source. rebuildPath only installs the stored
    // result.
    m_basePath = withGeometricEffects(source);
    rebuildPath(true);
}

PathEffectParameters PathItem::shownEffectParameters() const
{
    // The getters are virtual: a kind may show parameters other than its own stored ones.
    PathEffectParameters parameters = m_effectParameters;
    // The deform strength, offset and centre always come from the stored values.
    parameters.perspectivePoint = perspectivePoint();
    parameters.archCentre = archCentre();
    parameters.deformRadius = deformRadius();
    parameters.deflateAmount = deflateAmount();
    return parameters;
}

QPainterPath PathItem::withGeometricEffects(const QPainterPath &source) const
{
    return PathEffects::applyEffects(source, effects(), shownEffectParameters());
}

void PathItem::rebuildPath(bool notify)
{
    // The bounding rectangle also depends on the stroke and the effects, so it may change even
    // when the path does not.
    prepareGeometryChange();
    setPath(m_basePath);
    if (notify) {
        updateRotationOrigin();
        notifySceneGeometry();
    }
    update();
}

// The state holds the stored effect parameters, not the shown ones.
void PathItem::getPathState(PathState &state) const
{
    state.locked = isLocked();
    state.brushStyle = brushStyle();
    state.penWidth = penWidth();
    state.penStyle = penStyle();
    state.capStyle = capStyle();
    state.joinStyle = joinStyle();
    state.miterLimit = miterLimit();
    state.effects = m_effects;
    state.frameWidth = m_frameWidth;
    state.frameStyle = m_frameStyle;
    state.shadowOffset = m_shadowOffset;
    state.effectParameters = m_effectParameters;
}

void PathItem::applyPathState(const PathState &state, uint fields)
{
    // On a locked item, only the lock field is applied.
    if (!isLocked()) {
        if (fields & PathState::PenWidth)
            setPenWidth(state.penWidth);
        if (fields & PathState::PenStyle)
            setPenStyle(state.penStyle);
        if (fields & PathState::CapStyle)
            setCapStyle(state.capStyle);
        if (fields & PathState::JoinStyle)
            setJoinStyle(state.joinStyle);
        if (fields & PathState::MiterLimit)
            setMiterLimit(state.miterLimit);
        if (fields & PathState::BrushStyle)
            setBrushStyle(state.brushStyle);
        if (fields & PathState::Effects) {
            setFrameStyle(state.frameStyle);
            setFrameWidth(state.frameWidth);
            setShadowOffset(state.shadowOffset);
            setPerspectivePoint(state.effectParameters.perspectivePoint);
            setArchCentre(state.effectParameters.archCentre);
            setDeflateAmount(state.effectParameters.deflateAmount);
            const PathEffectParameters &deform = state.effectParameters;
            // The deform fields are assigned without setDeform, because setEffects below rebuilds
            // once for all of them.
            m_effectParameters.deformStrength = deform.deformStrength;
            m_effectParameters.deformOffset = deform.deformOffset;
            m_effectParameters.deformCentre = deform.deformCentre;
            m_effectParameters.deformRadius = deform.deformRadius;
            setEffects(state.effects);
        }
    }
    applyLock(&state.locked, fields);
}

int PathItem::validCapStyle(int style)
{
    // Flat 0x00, square 0x10, round 0x20: the nearest of the three.
    return (std::clamp(style, 0x00, 0x20) + 0x08) / 0x10 * 0x10;
}

int PathItem::validJoinStyle(int style)
{
    // Miter 0x00, bevel 0x40, round 0x80: the nearest of the three.
    return (std::clamp(style, 0x00, 0x80) + 0x20) / 0x40 * 0x40;
}

int PathItem::validPenStyle(int style)
{
    // Qt::NoPen and custom dash patterns are not allowed: 0 becomes solid, and anything above
    // becomes DashDotDotLine.
    return std::clamp(style, int(Qt::SolidLine), int(Qt::DashDotDotLine));
}

int PathItem::validFrameStyle(int style)
{
    // Unlike the pen, the frame may use Qt::NoPen.
    return std::clamp(style, int(Qt::NoPen), int(Qt::DashDotDotLine));
}

int PathItem::validBrushStyle(int style)
{
    // Gradient and texture brush styles lie above the range and are clamped to DiagCrossPattern.
    return std::clamp(style, int(Qt::NoBrush), int(Qt::DiagCrossPattern));
}

QVariant PathItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // The value goes through the canvas filter before Qt's own handling.
    return QGraphicsPathItem::itemChange(change, filterItemChange(change, value));
}

void PathItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    // The context menu and a double click open the same menu at the event's screen position.
    requestMenu(event->screenPos());
    event->accept();
}

void PathItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    requestMenu(event->screenPos());
    event->accept();
}

void PathItem::refreshColors()
{
    QPen coloured = pen();
    coloured.setColor(strokeColor());
    setPen(coloured);
    // An unfilled brush keeps its colour, and only the pen is recoloured.
    if (brush().style() == Qt::NoBrush)
        return;
    QBrush filled = brush();
    filled.setColor(fillColor());
    setBrush(filled);
}

QColor PathItem::strokeColor() const
{
    const DisplaySettings &config = DisplaySettings::instance();
    return (m_effects & Invert) ? config.paperColor() : config.inkColor();
}

QColor PathItem::fillColor() const
{
    // A shadowed item is filled with the other colour, so that its shadow shows through.
    const DisplaySettings &config = DisplaySettings::instance();
    const bool inverted = m_effects & Invert;
    // Example: with Shadow set and no Invert, the stroke and the shadow are ink while the fill is
    // paper.
    if (m_effects & Shadow)
        return inverted ? config.inkColor() : config.paperColor();
    return inverted ? config.paperColor() : config.inkColor();
}

void PathItem::notifySceneGeometry()
{
    // Without a canvas scene, nobody is notified.
    if (Scene *scene = canvasScene())
        scene->itemGeometryChanged(this);
}
