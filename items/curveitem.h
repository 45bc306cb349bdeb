#pragma once

#include "items/pathitem.h"

// A smooth curve of quadratic or cubic segments through stored points: the start point, then the
// control points and the end point of each segment, in item coordinates.
class CurveItem : public PathItem
{
public:
    explicit CurveItem(Layer *layer);

    int type() const override { return CurveItemType; }
    CanvasItem *clone(Layer *layer) const override;
    bool readBody(QDataStream &stream, uint version) override;
    void write(QDataStream &stream) const override;
    bool rebuild() override;

    bool isCubic() const { return m_cubic; }
    QVector<QPointF> points() const { return m_points; }
    // Sets the points and draws them.
    void setPoints(const QVector<QPointF> &points, bool cubic);

private:
    bool m_cubic = false;
    QVector<QPointF> m_points;
};
