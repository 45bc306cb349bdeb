/*
 * Holds canvas items as child graphics items so that they move, scale and stack together.
 * Membership is kept twice, as children in the graphics tree and as a list of serial numbers,
 * which is what gets saved. readBody fills only the serials, and resolveMembers later links them
 * to items of the scene. Membership changes are wrapped in a MembershipChange on the scene, and
 * stacking is kept by tiny z steps, so a temporary group sits just below its members and a
 * released permanent group's members take its place.
 */
#include "group.h"

#include "document/displaysettings.h"
#include "document/file/boundedread.h"
#include "document/layer.h"
#include "document/membershipchange.h"
#include "document/scene.h"
#include "document/snapsuspension.h"

#include <QDataStream>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QSet>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>

namespace {

// The z gap used to place an item just below another.
constexpr double stackingStep = 1e-6;

} // namespace

Group::Group(Layer *layer, bool temporary)
    : QGraphicsItemGroup()
    , CanvasItem(this, layer)
    , m_temporary(temporary)
{
    // Presses on members reach the group, so the group moves as one.
    setHandlesChildEvents(false);
}

Group::~Group()
{
    // Inside a live scene the members stay on the poster; elsewhere (an operation's or the
    // clipboard's copy, a scene being torn down) they go with the group.
    Scene *scene = canvasScene();
    if (!scene || scene->isTearingDown())
        return;
    const QList<CanvasItem *> held = members();
    // One MembershipChange covers the whole loop rather than one per member.
    MembershipChange change(scene);
    for (CanvasItem *member : held)
        removeMember(member);
}

QRectF Group::boundingRect() const
{
    QRectF united;
    const QList<QGraphicsItem *> children = childItems();
    for (const QGraphicsItem *child : children) {
        // Only canvas items count, so attached grips do not widen the box; a group without members
        // gives a null rectangle.
        if (CanvasItem::isCanvasItemType(child->type()))
            united |= child->mapRectToParent(child->boundingRect());
    }
    return united;
}

void Group::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    if (!isSelected() || isOutputMode()) {
        QGraphicsItemGroup::paint(painter, option, widget);
        return;
    }
    QStyleOptionGraphicsItem unselected(*option);
    // The selected state is cleared for the base painting, and the selection colour is then laid
    // over the whole box instead.
    unselected.state &= ~QStyle::State_Selected;
    QGraphicsItemGroup::paint(painter, &unselected, widget);
    const DisplaySettings &config = DisplaySettings::instance();
    painter->fillRect(boundingRect(),
                      m_temporary ? config.multipleSelectionColor() : config.groupSelectionColor());
}

QList<CanvasItem *> Group::members() const
{
    QList<CanvasItem *> result;
    const QList<QGraphicsItem *> children = childItems();
    for (QGraphicsItem *child : children) {
        if (CanvasItem *item = CanvasItem::asCanvasItem(child))
            result.append(item);
    }
    return result;
}

bool Group::canHold(const CanvasItem *item) const
{
    const QGraphicsItem *graphicsItem = item->graphicsItem();
    // Taking the group itself or an ancestor would make a cycle in the item tree.
    if (graphicsItem == this || graphicsItem->isAncestorOf(this))
        return false;
    const QGraphicsItem *parent = graphicsItem->parentItem();
    // Only free items or members of another group may join; items held by any other kind of parent
    // are refused.
    return !parent || parent->type() == GroupItemType;
}

bool Group::addMember(CanvasItem *item)
{
    if (!item || m_memberSerials.contains(item->serialNumber()) || !canHold(item))
        return false;
    QGraphicsItem *graphicsItem = item->graphicsItem();
    // Leaving through the other group's removeMember keeps that group's serial list in step.
    if (auto *other = dynamic_cast<Group *>(graphicsItem->parentItem()))
        other->removeMember(item);
    MembershipChange change(canvasScene());
    // boundingRect is derived from the children, so the scene must be told before a child is
    // added.
    prepareGeometryChange();
    addToGroup(graphicsItem);
    m_memberSerials.append(item->serialNumber());
    return true;
}

void Group::addMembers(const QList<CanvasItem *> &items)
{
    MembershipChange change(canvasScene());
    // Only a group without members moves, and before any are added, so each member keeps its place
    // on the poster. Positions (10, 30) and (20, 5) put the group at (10, 5).
    if (members().isEmpty() && !items.isEmpty()) {
        QPointF corner(1e99, 1e99);
        for (const CanvasItem *item : items) {
            const QPointF position = item->position();
            corner
                = QPointF(std::min(corner.x(), position.x()), std::min(corner.y(), position.y()));
        }
        setPos(corner);
    }
    double groupZ = z();
    for (CanvasItem *item : items) {
        const double itemZ = item->z();
        // Temporary: with the group at z 5 and items at 3 and 4, the group goes to 3 − 1e-6 and
        // stays there. Permanent: from z 0 it rises to 3, then 4.
        if (m_temporary && groupZ >= itemZ) {
            groupZ = itemZ - stackingStep;
            setZ(groupZ);
        } else if (!m_temporary && groupZ < itemZ) {
            groupZ = itemZ;
            setZ(groupZ);
        }
        addMember(item);
    }
}

bool Group::removeMember(CanvasItem *item)
{
    if (!item || !m_memberSerials.contains(item->serialNumber()))
        return false;
    // The serial goes even when the item is no longer a child, which clears a stale listing.
    m_memberSerials.removeAll(item->serialNumber());
    if (item->graphicsItem()->parentItem() != this)
        return true;
    MembershipChange change(canvasScene());
    prepareGeometryChange();
    removeFromGroup(item->graphicsItem());
    item->normalizeTransform();
    return true;
}

void Group::releaseMembers(QList<CanvasItem *> &released)
{
    MembershipChange change(canvasScene());
    const QList<CanvasItem *> held = members();
    // Temporary members are released with their z values unchanged.
    if (m_temporary) {
        for (CanvasItem *member : held) {
            removeMember(member);
            released.append(member);
        }
        return;
    }
    auto higherFirst = [](const CanvasItem *a, const CanvasItem *b) {
        return a->z() > b->z();
    };
    QList<CanvasItem *> formerMembers = held;
    // The stable sort keeps child order among members of equal z.
    std::stable_sort(formerMembers.begin(), formerMembers.end(), higherFirst);
    const double groupZ = z();
    QList<CanvasItem *> below;
    if (const Scene *scene = canvasScene()) {
        const QList<CanvasItem *> layerItems = scene->topLevelItemsOfLayer(layerId());
        for (CanvasItem *item : layerItems) {
            if (item != this && item->z() <= groupZ)
                below.append(item);
        }
        std::stable_sort(below.begin(), below.end(), higherFirst);
    }
    for (CanvasItem *member : std::as_const(formerMembers))
        removeMember(member);
    double next = groupZ;
    // Members come first from the group's own z downwards, then the layer's items at or below it.
    // With the group at z 10, members at 3 and 2 become 10 and 10 − 1e-6, and the layer's items
    // follow below them.
    for (CanvasItem *item : std::as_const(formerMembers) + std::as_const(below)) {
        if (item->z() != next)
            item->setZ(next);
        next -= stackingStep;
    }
    released.append(formerMembers);
}

void Group::resolveMembers()
{
    const Scene *scene = canvasScene();
    if (!scene)
        return;
    QHash<qint32, CanvasItem *> bySerial;
    const QList<CanvasItem *> layerItems = scene->itemsOfLayer(layerId());
    for (CanvasItem *item : layerItems)
        bySerial.insert(item->serialNumber(), item);
    MembershipChange change(canvasScene());
    QList<qint32> listed;
    // The swap empties the list so it is rebuilt; the contains test then drops duplicates.
    listed.swap(m_memberSerials);
    for (qint32 serial : std::as_const(listed)) {
        CanvasItem *item = bySerial.value(serial);
        if (!item || m_memberSerials.contains(serial) || !canHold(item))
            continue;
        QGraphicsItem *parent = item->graphicsItem()->parentItem();
        // A member of another group stays where it is.
        if (parent && parent != this)
            continue;
        // An item already a child is only listed again.
        if (parent == this) {
            m_memberSerials.append(serial);
            continue;
        }
        prepareGeometryChange();
        addToGroup(item->graphicsItem());
        m_memberSerials.append(serial);
    }
}

void Group::setTemporary(bool temporary)
{
    if (temporary == m_temporary)
        return;
    m_temporary = temporary;
    const QList<CanvasItem *> held = members();
    // A temporary group's members show as selected and a permanent group's as deselected.
    for (CanvasItem *member : held)
        member->graphicsItem()->setSelected(temporary);
    update();
}

// The top-left corner of the members on the poster: the group's own scale applies to it, so that
// a scaled group read back from a file, which starts without members, keeps its place.
QPointF Group::position() const
{
    // With pos (10, 10), a scale of 2 and a members' top-left of (5, 0), the position is (20, 10).
    return pos() + transform().map(boundingRect().topLeft());
}

void Group::setPosition(const QPointF &position)
{
    // The inverse of position(): pos is chosen so that the scaled top-left lands on the given
    // point.
    setPos(position - transform().map(boundingRect().topLeft()));
}

QSizeF Group::size() const
{
    const QSizeF extent = boundingRect().size();
    const QTransform current = transform();
    // Absolute scale factors keep a mirrored group's size positive.
    return QSizeF(extent.width() * std::abs(current.m11()),
                  extent.height() * std::abs(current.m22()));
}

void Group::setSize(const QSizeF &size)
{
    SnapSuspension suspension(canvasScene());
    const QSizeF current = this->size();
    // A dimension of zero size keeps factor 1 on that axis.
    const double factorX = current.width() > 0.0 ? size.width() / current.width() : 1.0;
    const double factorY = current.height() > 0.0 ? size.height() / current.height() : 1.0;
    // NaN, infinite, zero and negative factors leave the group unchanged.
    if (!std::isfinite(factorX) || !std::isfinite(factorY) || !(factorX > 0.0) || !(factorY > 0.0))
        return;
    if (factorX == 1.0 && factorY == 1.0)
        return;
    // The factor is composed onto the present scale: a width of 40 asked to be 60 scales by a
    // further 1.5.
    setTransform(transform().scale(factorX, factorY));
    updateRotationOrigin();
    if (QGraphicsScene *scene = QGraphicsItemGroup::scene())
        scene->update();
}

bool Group::rebuild()
{
    const QList<CanvasItem *> held = members();
    for (CanvasItem *member : held)
        member->rebuild();
    return true;
}

void Group::setLayer(int layerId, double layerZ)
{
    CanvasItem::setLayer(layerId, layerZ);
    const QList<CanvasItem *> held = members();
    for (CanvasItem *member : held)
        member->setLayer(layerId, layerZ);
}

void Group::setOutputMode(bool on)
{
    CanvasItem::setOutputMode(on);
    const QList<CanvasItem *> held = members();
    for (CanvasItem *member : held)
        member->setOutputMode(on);
}

CanvasItem *Group::clone(Layer *layer) const
{
    // A copy is always a permanent group, even of a temporary one.
    auto *copy = new Group(layer, false);
    copy->copyCommonFrom(*this);
    // Each copy keeps its member's place inside the group, so the copied group looks exactly
    // like this one, at this one's scale.
    const QList<CanvasItem *> held = members();
    for (const CanvasItem *member : held) {
        CanvasItem *memberCopy = member->clone(layer);
        if (!memberCopy)
            continue;
        // Parenting directly keeps each member copy's local coordinates, unlike addMember's
        // addToGroup; a member whose clone failed is left out.
        memberCopy->graphicsItem()->setParentItem(copy);
        copy->m_memberSerials.append(memberCopy->serialNumber());
    }
    copy->updateRotationOrigin();
    return copy;
}

bool Group::readBody(QDataStream &stream, uint version)
{
    // Only the first and the current record versions are read.
    if (version != firstRecordVersion && version != recordVersion)
        return false;
    quint32 count = 0;
    stream >> count;
    // Every serial number takes four bytes, so the count cannot claim more than the bytes left.
    if (stream.status() != QDataStream::Ok || qint64(count) * 4 > BoundedRead::bytesLeft(stream))
        return false;
    QList<qint32> serials;
    serials.reserve(qsizetype(count));
    for (quint32 index = 0; index < count; ++index) {
        qint32 serial = 0;
        stream >> serial;
        serials.append(serial);
    }
    if (stream.status() != QDataStream::Ok)
        return false;
    // Only the serials are stored here; the items are linked later by resolveMembers.
    m_memberSerials = serials;
    return true;
}

void Group::write(QDataStream &stream) const
{
    CanvasItem::write(stream);
    stream << quint32(m_memberSerials.size());
    for (qint32 serial : m_memberSerials)
        stream << serial;
}

QVariant Group::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // filterItemChange adjusts the value before the base class sees it.
    return QGraphicsItemGroup::itemChange(change, filterItemChange(change, value));
}

void Group::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    // A context menu and a double click both request the item's menu at the screen position.
    requestMenu(event->screenPos());
    event->accept();
}

void Group::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    requestMenu(event->screenPos());
    event->accept();
}
