#pragma once

#include "document/canvasitem.h"

#include <QGraphicsPixmapItem>
#include <QTransform>

#include <optional>

class QIODevice;

// A bitmap picture, one pixel per millimetre before scaling. Unless colour graphics are on, a
// loaded picture becomes a two-colour bitmap with transparency, since the printer prints one ink.
class PixmapItem : public QGraphicsPixmapItem, public CanvasItem
{
public:
    // The most pixels a picture may have, loaded or read from a poster: 64 million, an
    // 8000 x 8000 photo.
    static constexpr qint64 maximumPixels = 64'000'000;

    explicit PixmapItem(Layer *layer);

    using CanvasItem::rotation;
    using CanvasItem::scale;
    using CanvasItem::setRotation;
    using CanvasItem::setScale;

    int type() const override { return PixmapItemType; }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Reads a picture and, when a component of `maxSize` is not negative, scales it down to fit.
    // Tells the user when nothing can be read.
    bool loadImage(QIODevice *device, const QSizeF *maxSize);
    // As loadImage; false without a message when the file cannot be opened.
    bool loadImageFile(const QString &fileName, const QSizeF *maxSize);

    CanvasItem *clone(Layer *layer) const override;
    bool readBody(QDataStream &stream, uint version) override;
    void write(QDataStream &stream) const override;
    QSizeF size() const override;
    void setSize(const QSizeF &size) override;
    void fitAsNewItem(const QSizeF &) override {}
    void setOutputMode(bool) override {}
    bool rebuild() override;
    void normalizeTransform() override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    struct Placement
    {
        double rotation;
        QTransform transform;
    };

    // The rotation and transform of the record body, applied after the common prefix.
    std::optional<Placement> m_readPlacement;
};
