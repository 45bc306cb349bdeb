/*
 * Wraps a QGraphicsItem with the state a poster item keeps beside it: a stacking value and layer,
 * a lock, a serial number, a help text, selection stamps, and a rotation held in a
 * QGraphicsRotation about the scaled centre. Scale and shear live in the item's transform, and
 * position means the top-left of the bounding rectangle. Scale and rotation changes reach the
 * Scene through notifyGeometryChanged(), while applyGeometry() and applyLock() also push undo
 * operations onto it. write() stores a record prefix, and read() restores it in a fixed order:
 * prefix, body, transform, rotation, position, rebuild, lock. Two file-wide counters hand out
 * serial numbers and the order of selection.
 */
#include "document/canvasitem.h"

#include "document/displaysettings.h"
#include "document/tolerance.h"
#include "document/units.h"

#include "document/file/itemrecordprefix.h"
#include "document/layer.h"
#include "document/scene.h"
#include "document/snapsuspension.h"
#include "document/undo/opdim.h"
#include "document/undo/oplock.h"
#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGraphicsRotation>
#include <QGraphicsView>
#include <QPainter>
#include <QVector3D>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// All five fields must be finite; NaN or infinity in any one of them makes applyGeometry() refuse
// the whole change.
bool isFiniteGeometry(const ItemGeometry &geometry)
{
    return std::isfinite(geometry.rotation) && std::isfinite(geometry.x)
           && std::isfinite(geometry.y) && std::isfinite(geometry.width)
           && std::isfinite(geometry.height);
}

// Shared by every item: the next serial number to hand out, and the last selection order given.
qint32 s_nextSerialNumber = 0;
quint64 s_lastSelectionSequence = 0;

double roundedToThousandth(double value)
{
    // Rounds to three decimals, so 12.3456 gives 12.346; applyGeometry() rounds the current values
    // this way before comparing requests with them.
    return std::round(value * 1000.0) / 1000.0;
}

// The factor that makes the extent of a rotated w × h rectangle along one axis equal to
// `target`. `along` is the side that lies on that axis when unrotated. The extent is
// |along·cos a| + |across·sin a| in every quadrant; when it nearly vanishes the diagonal is
// fitted instead. Computed without dividing by either side, so that a line of zero width or
// height stays finite.
std::optional<double> fitFactor(double target, double along, double across, double degrees)
{
    const double diagonal = std::hypot(along, across);
    // A zero or non-finite diagonal, or a target that is not positive (NaN included), gives no
    // factor.
    if (!(diagonal > 0.0) || !std::isfinite(diagonal) || !(target > 0.0))
        return std::nullopt;
    const double radians = qDegreesToRadians(degrees);
    // For a 100 × 20 item at 30° the extent is 100·0.866 + 20·0.5 = 96.6, so a target of 193.2
    // gives a factor of 2.
    const double extent
        = std::abs(along * std::cos(radians)) + std::abs(across * std::sin(radians));
    // Below a thousandth of the diagonal the extent counts as vanished, and the diagonal is scaled
    // to the target instead, which avoids a huge factor.
    const double factor = extent / diagonal < 0.001 ? target / diagonal : target / extent;
    if (!std::isfinite(factor))
        return std::nullopt;
    return factor;
}

} // namespace

CanvasItem::CanvasItem(QGraphicsItem *item, Layer *layer)
    : m_item(item)
    , m_rotation(std::make_unique<QGraphicsRotation>())
    , m_highlightColor(DisplaySettings::instance().primarySelectionColor())
    , m_serialNumber(nextSerialNumber())
{
    // The rotation starts about the origin; updateRotationOrigin() moves it to the scaled centre.
    m_rotation->setOrigin(QVector3D(0, 0, 0));
    // This rotation is the item's only transformation and is applied on top of its transform; the
    // item keeps a raw pointer to it, which the destructor clears.
    m_item->setTransformations({m_rotation.get()});
    // Without a layer the item keeps the default z and layer id.
    if (layer) {
        m_z = layer->z();
        m_layerId = layer->id();
    }
    m_item->setZValue(m_z);
    // New items start interactive: selectable, focusable, sending geometry changes, and movable
    // unless locked.
    setInteractive(true);
    m_item->setCacheMode(QGraphicsItem::NoCache);
}

CanvasItem::~CanvasItem()
{
    // The scene is told while the item still belongs to it.
    if (Scene *scene = canvasScene())
        scene->itemDestroyed(this);
    // The QGraphicsRotation is owned here through a unique_ptr and dies with this object, so the
    // item must stop pointing at it.
    m_item->setTransformations({});
}

Scene *CanvasItem::canvasScene() const
{
    // Null when the item is in no scene or its scene is not a Scene.
    return qobject_cast<Scene *>(m_item->scene());
}

qint32 CanvasItem::nextSerialNumber()
{
    // Returns the current counter and moves it on; after the largest qint32 the next number is 0,
    // so numbers repeat after wrapping.
    const qint32 serialNumber = s_nextSerialNumber;
    // At the end of the range the counter starts again from 0 instead of overflowing.
    s_nextSerialNumber = serialNumber == std::numeric_limits<qint32>::max() ? 0 : serialNumber + 1;
    return serialNumber;
}

void CanvasItem::keepSerialNumberAhead(qint32 serialNumber)
{
    // Used on serial numbers read from a file, so that new items get numbers above every loaded
    // one; a number below the counter changes nothing.
    if (serialNumber < s_nextSerialNumber)
        return;
    s_nextSerialNumber = serialNumber == std::numeric_limits<qint32>::max() ? 0 : serialNumber + 1;
}

bool CanvasItem::isCanvasItemType(int type)
{
    // Every type value from TextItemType to GroupItemType counts as a canvas item, and so does
    // CalendarItemType.
    return (type >= TextItemType && type <= GroupItemType) || type == CalendarItemType;
}

CanvasItem *CanvasItem::asCanvasItem(QGraphicsItem *item)
{
    // The type check comes before dynamic_cast, so plain graphics items are never cast; null gives
    // null.
    if (!item || !isCanvasItemType(item->type()))
        return nullptr;
    return dynamic_cast<CanvasItem *>(item);
}

double CanvasItem::normalizedAngle(double angle)
{
    // Maps any finite angle into [0, 360): -90 gives 270 and 725 gives 5; NaN and infinities give
    // 0.
    if (!std::isfinite(angle))
        return 0.0;
    double normalized = angle - 360.0 * std::trunc(angle / 360.0);
    if (normalized < 0.0)
        normalized += 360.0;
    // A tiny negative angle comes back as exactly 360 after the addition.
    return normalized >= 360.0 ? 0.0 : normalized;
}

QRectF CanvasItem::itemRect() const
{
    return m_item->boundingRect();
}

void CanvasItem::write(QDataStream &stream) const
{
    // The prefix position comes from position(), the top-left of the bounding rectangle, not from
    // the item's pos().
    ItemRecordPrefix prefix;
    prefix.locked = m_locked;
    prefix.x = position().x();
    prefix.y = position().y();
    prefix.z = m_z;
    prefix.transform = m_item->transform();
    prefix.rotation = rotation();
    prefix.serialNumber = m_serialNumber;
    prefix.layerId = m_layerId;
    prefix.helpText = m_helpText;
    prefix.write(stream);
}

bool CanvasItem::read(QDataStream &stream, uint version)
{
    // Only the first and the current record versions are accepted; any other version shows a
    // warning and fails before anything is read.
    if (version != firstRecordVersion && version != recordVersion) {
        Dialogs::warning(
            nullptr, QCoreApplication::translate("CanvasItem", "Warning"),
            QCoreApplication::translate("CanvasItem", "Invalid poster file version (%1 != %2)")
                .arg(version)
                .arg(recordVersion));
        return false;
    }
    ItemRecordPrefix prefix;
    if (!prefix.read(stream))
        return false;
    m_z = prefix.z;
    // A raised item keeps Scene::raisedZ on screen, while m_z holds the value that was read.
    m_item->setZValue(isRaised() ? Scene::raisedZ : m_z);
    m_serialNumber = prefix.serialNumber;
    keepSerialNumberAhead(prefix.serialNumber);
    m_layerId = prefix.layerId;
    m_helpText = prefix.helpText;
    // A loaded item starts outside output mode.
    setOutputMode(false);

    // The body is read before the transform, rotation and position are set, because position and
    // rotation origin depend on the bounding rectangle the body may change.
    if (!readBody(stream, version))
        return false;

    m_item->setTransform(prefix.transform);
    setRotation(prefix.rotation);
    // Snapping is suspended, so the item lands exactly on the stored position.
    setPositionUnsnapped(QPointF(prefix.x, prefix.y));
    rebuild();
    // The lock comes last, and setLocked() also sets the movable flag to match it.
    setLocked(prefix.locked);
    return true;
}

QSizeF CanvasItem::size() const
{
    // The unscaled size in item coordinates; scale() gives the factors drawn on top of it.
    return m_item->boundingRect().size();
}

void CanvasItem::setSize(const QSizeF &size)
{
    const QRectF bounds = m_item->boundingRect();
    // The scale makes the rectangle show at the requested size: 200 wide over a 50-wide rectangle
    // gives a factor of 4. With a zero width or height, the requested size itself becomes the
    // factor.
    const double factorX = bounds.width() > 0.0 ? size.width() / bounds.width() : size.width();
    const double factorY = bounds.height() > 0.0 ? size.height() / bounds.height() : size.height();
    setScale(QPointF(factorX, factorY));
}

QPointF CanvasItem::pixelSize() const
{
    // The size of one screen pixel in item units: the first view's horizontal and vertical factors
    // times the item's scale, inverted. A view at zoom 2 on an item scaled 4 gives 0.125. Only m11
    // and m22 are read, so view rotation is ignored.
    QPointF viewScale(1.0, 1.0);
    if (m_item->scene() && !m_item->scene()->views().isEmpty()) {
        const QTransform viewTransform = m_item->scene()->views().constFirst()->transform();
        viewScale = QPointF(viewTransform.m11(), viewTransform.m22());
    }
    QPointF product(viewScale.x() * scale().x(), viewScale.y() * scale().y());
    // Text inside a chart also takes the chart's scale into account.
    if (m_item->type() == TextItemType && m_item->parentItem()
        && m_item->parentItem()->type() == ChartItemType) {
        if (const CanvasItem *chart = asCanvasItem(m_item->parentItem()))
            product = QPointF(product.x() * chart->scale().x(), product.y() * chart->scale().y());
    }
    // A zero product gives 1 instead of an infinite size.
    return QPointF(product.x() != 0.0 ? 1.0 / product.x() : 1.0,
                   product.y() != 0.0 ? 1.0 / product.y() : 1.0);
}

QPointF CanvasItem::scale() const
{
    const QTransform transform = m_item->transform();
    // Absolute values, so a mirrored transform still reports positive factors.
    return QPointF(std::abs(transform.m11()), std::abs(transform.m22()));
}

void CanvasItem::setScale(const QPointF &scale)
{
    // A non-finite scale is refused by the poster reader, so a saved poster would be lost.
    if (!std::isfinite(scale.x()) || !std::isfinite(scale.y()))
        return;
    const QTransform t = m_item->transform();
    // An unchanged scale causes no update or notification.
    if (t.m11() == scale.x() && t.m22() == scale.y())
        return;
    // Only m11 and m22 are replaced; shear, perspective and translation are kept.
    m_item->setTransform(QTransform(scale.x(), t.m12(), t.m13(), t.m21(), scale.y(), t.m23(),
                                    t.m31(), t.m32(), t.m33()));
    // The rotation origin is the centre multiplied by the scale, so it moves with every scale
    // change.
    updateRotationOrigin();
    notifyGeometryChanged();
}

void CanvasItem::setScaleX(double factor)
{
    setScale(QPointF(factor, scale().y()));
}

void CanvasItem::setScaleY(double factor)
{
    setScale(QPointF(scale().x(), factor));
}

double CanvasItem::rotation() const
{
    return m_rotation->angle();
}

void CanvasItem::setRotation(double angle)
{
    const double normalized = normalizedAngle(angle);
    // The normalized angles are compared, so setting 370 on an item at 10 changes nothing.
    if (normalized == m_rotation->angle())
        return;
    updateRotationOrigin();
    m_rotation->setAngle(normalized);
    notifyGeometryChanged();
}

QPointF CanvasItem::shear() const
{
    const QTransform transform = m_item->transform();
    // Horizontal shear is m21 and vertical shear m12, the order setShear() takes.
    return QPointF(transform.m21(), transform.m12());
}

void CanvasItem::setShear(double horizontal, double vertical)
{
    const QTransform t = m_item->transform();
    // Unlike setScale(), a shear change neither moves the rotation origin nor notifies the scene.
    if (t.m21() == horizontal && t.m12() == vertical)
        return;
    m_item->setTransform(QTransform(t.m11(), vertical, t.m13(), horizontal, t.m22(), t.m23(),
                                    t.m31(), t.m32(), t.m33()));
}

QPointF CanvasItem::position() const
{
    // The position is the bounding rectangle's top-left in parent coordinates: a rectangle
    // starting at (-5, -5) with pos (10, 10) is at (5, 5).
    return m_item->pos() + m_item->boundingRect().topLeft();
}

void CanvasItem::setPosition(const QPointF &position)
{
    m_item->setPos(position - m_item->boundingRect().topLeft());
}

void CanvasItem::setPositionUnsnapped(const QPointF &position)
{
    // Snapping stays suspended for the lifetime of the SnapSuspension object.
    SnapSuspension suspension(canvasScene());
    setPosition(position);
}

QPointF CanvasItem::absolutePosition() const
{
    // In a temporary group the group's pos is added, giving coordinates in the group's parent; a
    // permanent group is not added in.
    if (inTemporaryGroup())
        return position() + m_item->parentItem()->pos();
    return position();
}

void CanvasItem::setAbsolutePosition(const QPointF &position)
{
    if (inTemporaryGroup())
        setPosition(position - m_item->parentItem()->pos());
    else
        setPosition(position);
}

void CanvasItem::setOutputMode(bool on)
{
    // Turning output mode on deselects the item, even when the mode is already on;
    // paintHighlight() draws nothing in output mode.
    if (on && m_item->isSelected())
        m_item->setSelected(false);
    if (on == m_outputMode)
        return;
    m_outputMode = on;
    m_item->update();
}

QString CanvasItem::geometryText() const
{
    const int units = DisplaySettings::instance().units();
    // Uses the scene bounding rectangle, scale and rotation included, converted from millimetres
    // into the display units and their decimals; the angle shows one decimal and a degree sign.
    const QRectF bounds = m_item->sceneBoundingRect();
    const int decimals = unitDecimals(units);
    auto shown = [&](double millimetres) {
        return QString::number(fromMillimeters(units, millimetres), 'f', decimals);
    };
    return QStringLiteral("w:%1 h:%2 x:%3 y:%4 r:%5%6")
        .arg(shown(bounds.width()), shown(bounds.height()), shown(bounds.x()), shown(bounds.y()),
             QString::number(rotation(), 'f', 1), QString(QChar(0x00B0)));
}

void CanvasItem::align(Qt::Alignment alignment, const CanvasItem *reference)
{
    if (!reference)
        return;
    const QRectF own = m_item->sceneBoundingRect();
    const QRectF target = reference->graphicsItem()->sceneBoundingRect();
    QPointF delta;
    // When several flags are set, left beats right and right beats centre; the vertical checks
    // rank top, bottom, then centre the same way.
    if (alignment & Qt::AlignLeft)
        delta.rx() = target.left() - own.left();
    else if (alignment & Qt::AlignRight)
        delta.rx() = target.right() - own.right();
    else if (alignment & Qt::AlignHCenter)
        delta.rx() = target.center().x() - own.center().x();
    if (alignment & Qt::AlignTop)
        delta.ry() = target.top() - own.top();
    else if (alignment & Qt::AlignBottom)
        delta.ry() = target.bottom() - own.bottom();
    else if (alignment & Qt::AlignVCenter)
        delta.ry() = target.center().y() - own.center().y();
    // A move within moveTolerance on both axes is dropped.
    if (std::abs(delta.x()) <= moveTolerance && std::abs(delta.y()) <= moveTolerance)
        return;
    setPositionUnsnapped(position() + delta);
}

void CanvasItem::setLayer(int layerId, double layerZ)
{
    // The fraction of z keeps the order within the layer, and the whole part comes from the new
    // layer: z 3.25 moved to a layer at 7 becomes 7.25.
    const double fraction = m_z - std::trunc(m_z);
    setZ(std::trunc(layerZ) + fraction);
    m_layerId = layerId;
}

bool CanvasItem::updateRotationOrigin()
{
    const QPointF centre = m_item->boundingRect().center();
    const QPointF factors = scale();
    // QVector3D holds floats, so the origin is rounded to float precision, and the comparison uses
    // those rounded values.
    const QVector3D origin(float(centre.x() * factors.x()), float(centre.y() * factors.y()), 0);
    const bool changed = m_rotation->origin() != origin;
    if (changed)
        m_rotation->setOrigin(origin);
    // The item is repainted even when the origin did not move.
    m_item->update();
    return changed;
}

void CanvasItem::paintHighlight(QPainter *painter) const
{
    if (!m_item->isSelected() || m_outputMode)
        return;
    // Fills the whole bounding rectangle, only while selected and outside output mode.
    painter->fillRect(m_item->boundingRect(), m_highlightColor);
}

void CanvasItem::setInteractive(bool on)
{
    if (!on) {
        if (m_item->isSelected())
            m_item->setSelected(false);
        // Clearing every flag also makes the item unselectable and immovable, after it has been
        // deselected.
        m_item->setFlags({});
        return;
    }
    QGraphicsItem::GraphicsItemFlags flags = QGraphicsItem::ItemIsSelectable
                                             | QGraphicsItem::ItemIsFocusable
                                             | QGraphicsItem::ItemSendsGeometryChanges;
    // Locked items stay selectable but are not movable.
    if (!m_locked)
        flags |= QGraphicsItem::ItemIsMovable;
    m_item->setFlags(flags);
}

void CanvasItem::setLocked(bool locked)
{
    // Temporary items never change their lock.
    if (locked == m_locked || isTemporary())
        return;
    m_locked = locked;
    const bool selectable = m_item->flags() & QGraphicsItem::ItemIsSelectable;
    // Unlocking makes the item movable only if it is selectable, so a non-interactive item stays
    // immovable.
    m_item->setFlag(QGraphicsItem::ItemIsMovable, selectable && !locked);
}

void CanvasItem::setZ(double z)
{
    m_z = z;
    // m_z always holds the item's own value; while raised the item shows Scene::raisedZ instead,
    // and setRaised(false) brings back m_z.
    m_item->setZValue(m_raised ? Scene::raisedZ : z);
}

void CanvasItem::setRaised(bool raised)
{
    m_raised = raised;
    m_item->setZValue(raised ? Scene::raisedZ : m_z);
}

void CanvasItem::scaleBy(double factorX, double factorY)
{
    // A factor of 0 (or one that is not a number) leaves its axis as it is.
    const QPointF current = scale();
    QPointF scaled = current;
    // A factor of 1 is skipped too, and when nothing changes setScale() is not called.
    if (factorX != 0.0 && factorX != 1.0 && std::isfinite(factorX))
        scaled.rx() *= factorX;
    if (factorY != 0.0 && factorY != 1.0 && std::isfinite(factorY))
        scaled.ry() *= factorY;
    if (scaled != current)
        setScale(scaled);
}

void CanvasItem::translateBy(double dx, double dy)
{
    // A zero or non-finite offset is ignored; the move goes through setPosition(), so the scene's
    // position handling still applies.
    if ((dx == 0.0 && dy == 0.0) || !std::isfinite(dx) || !std::isfinite(dy))
        return;
    setPosition(position() + QPointF(dx, dy));
}

void CanvasItem::rotateBy(double angle)
{
    // Non-finite angles are refused here, since normalizedAngle() would turn them into 0.
    if (angle == 0.0 || !std::isfinite(angle))
        return;
    setRotation(normalizedAngle(rotation() + angle));
}

bool CanvasItem::centerOnPoster(int flags)
{
    const Scene *scene = canvasScene();
    // Bit 1 of flags centres horizontally, bit 2 vertically, and bit 4 lets a locked item move;
    // without a scene nothing happens.
    if (!scene || (m_locked && !(flags & 4)))
        return false;
    const QRectF bounds = m_item->sceneBoundingRect();
    const QSizeF poster = scene->posterSize();
    QPointF delta;
    // A 100-wide item at x 50 on a 400-wide poster moves by (400 - 100) / 2 - 50 = 100.
    if (flags & 1)
        delta.rx() = (poster.width() - bounds.width()) / 2 - bounds.x();
    if (flags & 2)
        delta.ry() = (poster.height() - bounds.height()) / 2 - bounds.y();
    if (delta.isNull())
        return false;
    const QPointF before = position();
    const bool wasLocked = m_locked;
    // The item is unlocked only for the move, and its lock is put back afterwards.
    setLocked(false);
    setPosition(before + delta);
    setLocked(wasLocked);
    // The final position is compared with the one before, so a move that ends where it started
    // reports false.
    return position() != before;
}

QPointF CanvasItem::snapPoint(const QPointF &point) const
{
    const Scene *scene = canvasScene();
    // The point comes back unchanged unless the item is in a Scene with snapping on.
    if (!scene || !scene->isSnapping())
        return point;
    return scene->snapToGrid(point);
}

void CanvasItem::markSelected(bool selected)
{
    Scene *scene = canvasScene();
    if (selected) {
        QElapsedTimer clock;
        clock.start();
        // The stamp is the low 32 bits of the monotonic clock in milliseconds; 0 means not
        // selected, so a stamp that wraps to 0 becomes 1.
        m_selectionStamp = quint32(clock.msecsSinceReference());
        if (m_selectionStamp == 0)
            m_selectionStamp = 1;
        // The sequence gives a strict order even for items selected within the same millisecond.
        m_selectionSequence = ++s_lastSelectionSequence;
        if (scene)
            scene->itemSelected(this);
    } else {
        m_selectionStamp = 0;
        m_selectionSequence = 0;
        if (scene)
            scene->itemDeselected(this);
    }
}

ItemGeometry CanvasItem::geometry() const
{
    const QPointF topLeft = position();
    const QSizeF extent = size();
    return ItemGeometry{rotation(), topLeft.x(), topLeft.y(), extent.width(), extent.height()};
}

bool CanvasItem::applyGeometry(const ItemGeometry &geometry, uint mask)
{
    // A locked item, or any non-finite value, refuses the whole change.
    if (m_locked || !isFiniteGeometry(geometry))
        return false;
    // Position and size, but not rotation, are rounded before comparing, so a request equal to the
    // current value to three decimals changes nothing; OpDim receives these rounded values as the
    // state to go back to.
    ItemGeometry before = this->geometry();
    before.x = roundedToThousandth(before.x);
    before.y = roundedToThousandth(before.y);
    before.width = roundedToThousandth(before.width);
    before.height = roundedToThousandth(before.height);

    bool changed = false;
    if ((mask & ItemGeometry::Rotation) && geometry.rotation != before.rotation) {
        setRotation(geometry.rotation);
        changed = true;
    }
    // The size goes first: the scene checks a new position against the item's extent, which
    // must already be the new one.
    const bool resizeWidth = (mask & ItemGeometry::Width) && geometry.width != before.width;
    const bool resizeHeight = (mask & ItemGeometry::Height) && geometry.height != before.height;
    if (resizeWidth || resizeHeight) {
        const QSizeF current = size();
        setSize(QSizeF(resizeWidth ? geometry.width : current.width(),
                       resizeHeight ? geometry.height : current.height()));
        changed = true;
    }
    const bool moveX = (mask & ItemGeometry::X) && geometry.x != before.x;
    const bool moveY = (mask & ItemGeometry::Y) && geometry.y != before.y;
    if (moveX || moveY) {
        const QPointF current = position();
        setPosition(QPointF(moveX ? geometry.x : current.x(), moveY ? geometry.y : current.y()));
        changed = true;
    }
    // An undo operation is pushed only after an actual change, and only while the item is in a
    // Scene.
    if (changed) {
        if (Scene *scene = canvasScene())
            scene->pushOperation(new OpDim(this, before));
    }
    return changed;
}

bool CanvasItem::applyLock(const bool *lock, uint mask)
{
    // Only bit 1 of mask selects the lock; a null pointer, a clear bit or an unchanged value does
    // nothing.
    if (!lock || !(mask & 1) || *lock == m_locked)
        return false;
    const bool before = m_locked;
    setLocked(*lock);
    if (Scene *scene = canvasScene()) {
        scene->pushOperation(new OpLock(this, before));
        scene->sendDimensionSignals();
    }
    return true;
}

void CanvasItem::copyCommonFrom(const CanvasItem &other)
{
    {
        SnapSuspension suspension(canvasScene());
        m_item->setPos(other.m_item->pos());
    }
    setZ(other.m_z);
    m_item->setTransform(other.m_item->transform());
    setRotation(other.rotation());
    // The help text is part of the item's record, so a copy keeps it too.
    m_helpText = other.m_helpText;
}

void CanvasItem::fitAsNewItem(const QSizeF &posterSize)
{
    // An empty item has no size to scale from; a factor from it would be infinite and make the
    // saved poster unreadable.
    const QSizeF current = size();
    if (!(current.width() > 0.0) || !(current.height() > 0.0) || !(posterSize.width() > 0.0)
        || !(posterSize.height() > 0.0)) {
        return;
    }
    // Scales evenly so the tighter side takes a quarter of the poster: a 100 × 50 item on a 400 ×
    // 400 poster gets 0.25 · min(4, 8) = 1 and stays as it is.
    const double factor
        = 0.25
          * std::min(posterSize.width() / current.width(), posterSize.height() / current.height());
    if (std::isfinite(factor) && factor > 0.0)
        scaleBy(factor, factor);
}

void CanvasItem::fitToPoster(Qt::Orientation direction, double length)
{
    // "Along" is the item's extent in the direction filled, "across" the other one; at a quarter
    // turn the item's own width or height lies along the poster instead.
    const bool vertical = direction == Qt::Vertical;
    const double angle = normalizedAngle(rotation());
    // Rounding to tenths of a degree makes 0.04° count as unrotated and 89.96° as a quarter turn.
    const long tenths = std::lround(angle * 10.0);
    ItemGeometry target = geometry();
    double &alongPosition = vertical ? target.y : target.x;
    double &acrossPosition = vertical ? target.x : target.y;
    double &alongSize = vertical ? target.height : target.width;
    double &acrossSize = vertical ? target.width : target.height;
    const uint positions = ItemGeometry::X | ItemGeometry::Y;
    // Unrotated or upside down, the side along the direction becomes length and is moved to the
    // poster edge at 0.
    if (tenths == 0 || tenths == 1800) {
        alongSize = length;
        alongPosition = 0.0;
        applyGeometry(target, vertical ? ItemGeometry::Y | ItemGeometry::Height
                                       : ItemGeometry::X | ItemGeometry::Width);
        return;
    }
    if (tenths == 900 || tenths == 2700) {
        // An item lacking the side that would be stretched is left as it is.
        if (vertical ? !hasWidth() : !hasHeight())
            return;
        // The other side now lies along the poster. It becomes length and keeps its middle across,
        // while the item is centred at length / 2 along the poster.
        acrossPosition += (acrossSize - length) / 2;
        acrossSize = length;
        alongPosition = (length - alongSize) / 2;
        applyGeometry(target, positions | (vertical ? ItemGeometry::Width : ItemGeometry::Height));
        return;
    }
    // At other angles both sides scale by one factor, so the rotated extent fills length; the
    // centre goes to length / 2 along the poster and keeps its place across.
    const auto factor = fitFactor(length, alongSize, acrossSize, angle);
    if (!factor)
        return;
    const double fittedAlong = *factor * alongSize;
    const double fittedAcross = *factor * acrossSize;
    acrossPosition += (acrossSize - fittedAcross) / 2;
    alongPosition = (length - fittedAlong) / 2;
    alongSize = fittedAlong;
    acrossSize = fittedAcross;
    applyGeometry(target, positions | ItemGeometry::Width | ItemGeometry::Height);
}

bool CanvasItem::inTemporaryGroup() const
{
    const CanvasItem *parent = asCanvasItem(m_item->parentItem());
    return parent && parent->isTemporary();
}

bool CanvasItem::inPermanentGroup() const
{
    const CanvasItem *parent = asCanvasItem(m_item->parentItem());
    // A permanent group is a parent of GroupItemType that is not temporary.
    return parent && parent->graphicsItem()->type() == GroupItemType && !parent->isTemporary();
}

QVariant CanvasItem::filterItemChange(QGraphicsItem::GraphicsItemChange change,
                                      const QVariant &value)
{
    switch (change) {
    case QGraphicsItem::ItemPositionChange:
        // The scene decides the position: the point it returns replaces the requested one.
        if (Scene *scene = canvasScene())
            return scene->itemPositionChange(this, value.toPointF());
        break;
    case QGraphicsItem::ItemSelectedHasChanged:
        // Selection stamps are updated after the change has happened.
        markSelected(value.toBool());
        break;
    default:
        break;
    }
    return value;
}

void CanvasItem::requestMenu(const QPoint &screenPos)
{
    if (Scene *scene = canvasScene())
        scene->requestItemMenu(this, screenPos);
}

void CanvasItem::notifyGeometryChanged()
{
    if (Scene *scene = canvasScene())
        scene->itemGeometryChanged(this);
}

void CanvasItem::moveTranslationIntoPosition()
{
    const QTransform current = m_item->transform();
    // Moves the transform's translation into pos. A transform without one is left alone.
    if (current.isIdentity() || (current.dx() == 0.0 && current.dy() == 0.0))
        return;
    // The translation is cleared, then pos shifts by how far the scene top-left moved, so the item
    // stays where it was on screen.
    const QPointF before = m_item->sceneBoundingRect().topLeft();
    m_item->setTransform(QTransform(current.m11(), current.m12(), current.m13(), current.m21(),
                                    current.m22(), current.m23(), 0.0, 0.0, current.m33()));
    const QPointF after = m_item->sceneBoundingRect().topLeft();
    // Snapping is suspended so the correction stays exact.
    SnapSuspension suspension(canvasScene());
    m_item->setPos(m_item->pos() + before - after);
}
