#pragma once

#include "document/itemgeometry.h"

#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <memory>

class Layer;
class Op;
class QDataStream;
class QGraphicsRotation;
class Scene;

// Type codes of the canvas items. LayerRecord is no item: it marks a layer record in a poster
// stream.
enum CanvasItemType : int {
    TextItemType = QGraphicsItem::UserType + 1,
    LinearBarcodeItemType = QGraphicsItem::UserType + 2,
    TwoDBarcodeItemType = QGraphicsItem::UserType + 3,
    SymbolItemType = QGraphicsItem::UserType + 4,
    ShapeItemType = QGraphicsItem::UserType + 5,
    PixmapItemType = QGraphicsItem::UserType + 6,
    DrawingItemType = QGraphicsItem::UserType + 7,
    CurveItemType = QGraphicsItem::UserType + 8,
    ChartItemType = QGraphicsItem::UserType + 9,
    SmartShapeType = QGraphicsItem::UserType + 10,
    GroupItemType = QGraphicsItem::UserType + 11,
    LayerRecordType = QGraphicsItem::UserType + 12,
    CalendarItemType = QGraphicsItem::UserType + 13,
};

// What every item on a poster has in common. Each item kind derives from one Qt graphics item
// class and from this mixin, and passes itself as `item`. The mixin keeps the lock, the layer
// membership, the stacking value and the serial number, defines the geometry in poster terms
// (top-left corner, size, scale, rotation about the centre, shear) and reads and writes the
// common record prefix.
class CanvasItem
{
public:
    // Poster record versions this code reads.
    static constexpr quint32 firstRecordVersion = 1000000;
    static constexpr quint32 recordVersion = 1000001;

    CanvasItem(QGraphicsItem *item, Layer *layer);
    virtual ~CanvasItem();
    CanvasItem(const CanvasItem &) = delete;
    CanvasItem &operator=(const CanvasItem &) = delete;

    QGraphicsItem *graphicsItem() const { return m_item; }
    Scene *canvasScene() const;

    virtual QRectF itemRect() const;
    virtual CanvasItem *clone(Layer *layer) const = 0;
    virtual bool readBody(QDataStream &stream, uint version) = 0;
    // Writes the common record prefix; kinds write it first, then their body.
    virtual void write(QDataStream &stream) const;
    virtual QSizeF size() const;
    virtual void setSize(const QSizeF &size);
    virtual QPointF pixelSize() const;
    virtual QPointF scale() const;
    virtual void setScale(const QPointF &scale);
    virtual double rotation() const;
    virtual void setRotation(double angle);
    virtual QPointF shear() const;
    virtual void setShear(double horizontal, double vertical);
    virtual QPointF position() const;
    virtual void setPosition(const QPointF &position);
    virtual QPointF absolutePosition() const;
    virtual void setAbsolutePosition(const QPointF &position);
    virtual void setOutputMode(bool on);
    virtual bool rebuild() = 0;
    virtual QString geometryText() const;
    virtual void normalizeTransform() {}
    virtual bool isTemporary() const { return false; }
    virtual bool hasStrokeFill() const { return false; }
    virtual bool isMergeItem() const { return false; }
    virtual bool hasFont() const { return false; }
    virtual QFont font() const { return QFont(); }
    virtual void setFont(const QFont &) {}
    virtual bool hasWidth() const { return true; }
    virtual bool hasHeight() const { return true; }
    virtual void align(Qt::Alignment alignment, const CanvasItem *reference);
    virtual void setLayer(int layerId, double layerZ);
    virtual bool updateRotationOrigin();
    // Links the items a group record lists once the whole poster is read; other kinds hold no
    // members.
    virtual void resolveMembers() {}
    // Whether the item is a part of its parent item that the user may delete on its own (a
    // chart's titles and legend); undoing that puts it back through rejoinOwner().
    virtual bool isDetachablePart() const { return false; }
    // Gives a deleted part back to the item it belongs to; false when it has none to go to.
    virtual bool rejoinOwner() { return false; }
    // End points that smart grips drag directly (a smart shape has two), in scene coordinates.
    virtual int endPointCount() const { return 0; }
    virtual QPointF endPointScene(int) const { return QPointF(); }
    virtual bool moveEndPoint(int, const QPointF &) { return false; }
    // The undo step that puts end point `index` back at the scene point `point`.
    virtual Op *endPointOperation(int, const QPointF &) { return nullptr; }

    // Reads the common prefix, the kind's body, then applies the geometry. Shows a warning and
    // fails on an unknown record version.
    bool read(QDataStream &stream, uint version);

    void setInteractive(bool on);
    bool isLocked() const { return m_locked; }
    void setLocked(bool locked);
    qint32 serialNumber() const { return m_serialNumber; }
    int layerId() const { return m_layerId; }
    double z() const { return m_z; }
    void setZ(double z);
    QString helpText() const { return m_helpText; }
    void setHelpText(const QString &text) { m_helpText = text; }
    QColor highlightColor() const { return m_highlightColor; }
    bool isOutputMode() const { return m_outputMode; }

    // Fills the item's bounding rectangle with the highlight colour while it is selected; kinds
    // call it at the end of their paint().
    void paintHighlight(QPainter *painter) const;

    // Raised while the item is the scene's primary item: drawn above everything, own z kept.
    void setRaised(bool raised);
    bool isRaised() const { return m_raised; }

    double scaleX() const { return scale().x(); }
    double scaleY() const { return scale().y(); }
    void setScaleX(double factor);
    void setScaleY(double factor);
    void scaleBy(double factorX, double factorY);
    void translateBy(double dx, double dy);
    void rotateBy(double angle);
    // Flags: 1 horizontally, 2 vertically, 4 also when locked. Returns whether the item moved.
    bool centerOnPoster(int flags);
    QPointF snapPoint(const QPointF &point) const;

    // Called from the kind's itemChange when its selection changed.
    void markSelected(bool selected);
    quint32 selectionStamp() const { return m_selectionStamp; }
    // Orders selections that fall within the same millisecond; 0 when not selected.
    quint64 selectionSequence() const { return m_selectionSequence; }

    ItemGeometry geometry() const;
    bool applyGeometry(const ItemGeometry &geometry, uint mask);
    bool applyLock(const bool *lock, uint mask);
    void copyCommonFrom(const CanvasItem &other);
    // Moves the translation of the item's transform into its position, keeping its place on the
    // poster, so that the transform holds only scale, shear and rotation.
    void moveTranslationIntoPosition();
    // Scales the item to fill the poster's height (Qt::Vertical) or width, centred across.
    void fitToPoster(Qt::Orientation direction, double length);
    // Gives a newly inserted item its first size on a poster of `posterSize`: by default a
    // quarter of the poster's shorter side, scaled uniformly; kinds with a size of their own
    // (text, pictures, groups) keep it.
    virtual void fitAsNewItem(const QSizeF &posterSize);
    bool inTemporaryGroup() const;
    bool inPermanentGroup() const;

    // The item change filter every kind calls from its itemChange before its base class: keeps
    // positions on the poster and on the grid, and follows selection changes.
    QVariant filterItemChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value);
    // Asks the scene for the item menu at a screen position.
    void requestMenu(const QPoint &screenPos);

    static double normalizedAngle(double angle);
    // Treats a graphics item as a canvas item when its type code is one of the item kinds.
    static CanvasItem *asCanvasItem(QGraphicsItem *item);
    static bool isCanvasItemType(int type);
    static qint32 nextSerialNumber();

private:
    void notifyGeometryChanged();
    void setPositionUnsnapped(const QPointF &position);
    static void keepSerialNumberAhead(qint32 serialNumber);

    QGraphicsItem *m_item;
    std::unique_ptr<QGraphicsRotation> m_rotation;
    bool m_outputMode = false;
    bool m_locked = false;
    quint32 m_selectionStamp = 0;
    quint64 m_selectionSequence = 0;
    QColor m_highlightColor;
    double m_z = 0.5;
    qint32 m_serialNumber;
    qint32 m_layerId = 0;
    QString m_helpText;
    bool m_raised = false;
};
