#pragma once

#include "document/undo/op.h"

#include <QList>
#include <QPointF>

#include <utility>

class CanvasItem;

// Items were moved; each is stored with the position it had before. Undo and redo swap the
// stored and the current positions.
class OpMoveXY : public Op
{
public:
    using ItemPosition = std::pair<CanvasItem *, QPointF>;

    explicit OpMoveXY(const QList<ItemPosition> &positions);

    int type() const override { return MoveXY; }
    void undo() override;

    const QList<ItemPosition> &positions() const { return m_positions; }

private:
    QList<ItemPosition> m_positions;
};
