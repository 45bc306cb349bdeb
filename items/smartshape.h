#pragma once

#include "items/pathitem.h"

// A straight line between two end points, with an optional head (arrow, large arrow, double
// arrow, dimension bar) at each end. The line lies on the local x axis from end point 1 at the
// origin to end point 0 at (lineLength, 0); the item's rotation gives its direction. Heads are
// outlines pointing along +x with their tip at the origin, scaled by the pen width (at least 1),
// so they keep their size whatever the length.
class SmartShape : public PathItem
{
public:
    static constexpr double defaultLength = 25.4;
    static constexpr double minimumPenWidth = 2.0;

    SmartShape(Layer *layer, double angle = 0.0, double length = defaultLength,
               const QPainterPath &startHead = QPainterPath(),
               const QPainterPath &endHead = QPainterPath());

    int type() const override { return SmartShapeType; }
    CanvasItem *clone(Layer *layer) const override;
    bool readBody(QDataStream &stream, uint version) override;
    void write(QDataStream &stream) const override;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void setBasePath(const QPainterPath &path) override;
    void setPenWidth(double width) override;
    QSizeF size() const override;
    void setSize(const QSizeF &size) override;
    // A new line is a quarter of the poster's shorter side long, in its own direction.
    void fitAsNewItem(const QSizeF &posterSize) override;
    QPointF position() const override;
    void setPosition(const QPointF &position) override;
    void normalizeTransform() override;

    virtual QPainterPath linePath() const { return m_linePath; }
    virtual double lineLength() const;
    // A length above 0 moves end point 0 to (length, 0); the angle is normalised into [0, 360).
    virtual void setLengthAndAngle(double length, double angle);
    virtual void setStartHead(const QPainterPath &head);
    virtual void setEndHead(const QPainterPath &head);

    QPainterPath startHead() const { return m_startHead; }
    QPainterPath endHead() const { return m_endHead; }
    int endPointCount() const override { return m_linePath.elementCount(); }
    QPointF endPointScene(int index) const override;
    // Moves end point `index` to the scene point `point`, keeping the other end point where it
    // is. Refuses (false) a move that changes nothing, makes the end points meet, or names no end
    // point.
    bool moveEndPoint(int index, const QPointF &point) override;
    Op *endPointOperation(int index, const QPointF &point) override;

    static QPainterPath arrowHead();
    static QPainterPath largeArrowHead();
    static QPainterPath doubleArrowHead();
    static QPainterPath dimensionBar();

private:
    static bool isPresent(const QPainterPath &head) { return head.elementCount() > 1; }
    double headFactor() const;
    void paintHead(QPainter *painter, const QPainterPath &head, bool atStart) const;

    QPainterPath m_startHead;
    QPainterPath m_endHead;
    QPainterPath m_linePath;
};
