#pragma once

#include "items/pathitem.h"

// A polyline through stored vertices in item coordinates.
class DrawingItem : public PathItem
{
public:
    explicit DrawingItem(Layer *layer);

    int type() const override { return DrawingItemType; }
    CanvasItem *clone(Layer *layer) const override;
    bool readBody(QDataStream &stream, uint version) override;
    void write(QDataStream &stream) const override;
    bool rebuild() override;

    QVector<QPointF> points() const { return m_points; }
    // Sets the vertices and draws them.
    void setPoints(const QVector<QPointF> &points);

private:
    QVector<QPointF> m_points;
};
