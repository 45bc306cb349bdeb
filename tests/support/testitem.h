#pragma once

#include "document/canvasitem.h"

#include <QGraphicsRectItem>

// The smallest canvas item: a rectangle without pen, so its bounding rectangle is its rectangle.
// It reports the shape item's type code and its record body is one int32 value.
class TestItem : public QGraphicsRectItem, public CanvasItem
{
public:
    static constexpr int Type = ShapeItemType;

    // The poster geometry of CanvasItem, not Qt's own rotation and scale properties.
    using CanvasItem::rotation;
    using CanvasItem::scale;
    using CanvasItem::setRotation;
    using CanvasItem::setScale;

    explicit TestItem(const QRectF &rect = QRectF(0, 0, 20, 10), Layer *layer = nullptr);
    // A 10 x 10 mm square on that layer, as the poster file tests use it.
    explicit TestItem(Layer *layer);
    ~TestItem() override { --s_alive; }

    // How many test items exist, so tests can tell which ones an operation deleted.
    static int alive() { return s_alive; }

    int type() const override { return Type; }
    qint32 value() const { return m_value; }
    void setValue(qint32 value) { m_value = value; }

    CanvasItem *clone(Layer *layer) const override;
    bool readBody(QDataStream &stream, uint version) override;
    void write(QDataStream &stream) const override;
    bool rebuild() override { return true; }
    // Like the path items, the size includes the scale.
    QSizeF size() const override;

    bool hasFont() const override { return m_hasFont; }
    QFont font() const override { return m_font; }
    void setFont(const QFont &font) override { m_font = font; }
    void setHasFont(bool hasFont) { m_hasFont = hasFont; }

    // Makes readBody fail, as a damaged body would.
    void setFailReading(bool fail) { m_failReading = fail; }

    // The item creator handed to the poster reader: a TestItem for its code, null otherwise.
    static CanvasItem *create(int typeCode, Layer *layer);
    // The program's own kinds where the item factory builds them, else a TestItem for its code.
    static CanvasItem *createWithProgramKinds(int typeCode, Layer *layer);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    qint32 m_value = 0;
    bool m_hasFont = false;
    bool m_failReading = false;
    QFont m_font;
    static inline int s_alive = 0;
};
