#pragma once

#include "document/canvasitem.h"

#include <QGraphicsItemGroup>
#include <QList>

// Canvas items held together so that they move, scale and stack as one. A permanent group is
// saved with the serial numbers of its members, which keep their own records; a temporary group
// holds a multiple selection and is never saved.
class Group : public QGraphicsItemGroup, public CanvasItem
{
public:
    Group(Layer *layer, bool temporary);
    ~Group() override;

    int type() const override { return GroupItemType; }
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // The canvas items among the children, in child order; attached grips are no members.
    QList<CanvasItem *> members() const;
    QList<qint32> memberSerials() const { return m_memberSerials; }
    // Refuses an item already listed, the group itself or one of its ancestors, and an item held
    // by another kind of item (a chart's text). An item in another group leaves that group first.
    bool addMember(CanvasItem *item);
    // Adds the items in order; an empty group first moves to their top-left corner. The group's
    // z goes just below its lowest member (temporary) or to its highest (permanent).
    void addMembers(const QList<CanvasItem *> &items);
    bool removeMember(CanvasItem *item);
    // Releases every member to the group's layer and appends it to `released`. A permanent
    // group's former members take its place in the stacking order, highest first, and the items
    // of the layer below the group move down beneath them.
    void releaseMembers(QList<CanvasItem *> &released);
    // Links the listed serial numbers to the items of the scene. Numbers that name no item, the
    // group or an ancestor, an item of another layer, an item held by a non-group, a member of
    // another group or an item already linked are dropped.
    void resolveMembers() override;
    void setTemporary(bool temporary);

    bool isTemporary() const override { return m_temporary; }
    QPointF position() const override;
    void setPosition(const QPointF &position) override;
    QSizeF size() const override;
    void setSize(const QSizeF &size) override;
    void fitAsNewItem(const QSizeF &) override {}
    bool rebuild() override;
    void setLayer(int layerId, double layerZ) override;
    void setOutputMode(bool on) override;
    CanvasItem *clone(Layer *layer) const override;
    bool readBody(QDataStream &stream, uint version) override;
    void write(QDataStream &stream) const override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    bool canHold(const CanvasItem *item) const;

    bool m_temporary;
    QList<qint32> m_memberSerials;
};
