#pragma once

#include "items/patheffects.h"

#include "document/canvasitem.h"

#include <QGraphicsPathItem>
#include <QVector>

struct PathState;

// The base of every vector item. It owns the pen and brush, the effect code with its parameters
// and the drawn path (the source path of the subclass after the geometric effects), and paints
// with the shared rules: ink and paper colours from the settings, the outline frame, the drop
// shadow and stroke widths in device units. Subclasses make a source path and hand it to
// setBasePath().
class PathItem : public QGraphicsPathItem, public CanvasItem
{
public:
    // Bits of the effect code, named as the commands and records use them.
    enum Effect : quint16 {
        Invert = PathEffects::Invert,
        MirrorHorizontally = PathEffects::MirrorHorizontally,
        MirrorVertically = PathEffects::MirrorVertically,
        OutlineFrame = PathEffects::OutlineFrame,
        Shadow = PathEffects::DropShadow,
        Perspective = PathEffects::Perspective,
        Arch = PathEffects::Arch,
        Deform = PathEffects::Deform,
        Deflate = PathEffects::Deflate,
    };

    explicit PathItem(Layer *layer);

    // The canvas item's scale and rotation are the ones meant, not the graphics item's.
    using CanvasItem::rotation;
    using CanvasItem::scale;
    using CanvasItem::setRotation;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    bool readBody(QDataStream &stream, uint version) override;
    void write(QDataStream &stream) const override;
    void setScale(const QPointF &scale) override;
    QPointF position() const override;
    void setPosition(const QPointF &position) override;
    QSizeF size() const override;
    void setSize(const QSizeF &size) override;
    void setOutputMode(bool on) override;
    void normalizeTransform() override;
    bool rebuild() override;
    bool hasStrokeFill() const override { return true; }
    bool hasWidth() const override;
    bool hasHeight() const override;

    virtual void copyFrom(const PathItem &other);
    virtual QPointF strokeOrigin() const;
    virtual void setStrokeOrigin(const QPointF &origin);
    virtual int brushStyle() const;
    virtual void setBrushStyle(int style);
    virtual double penWidth() const;
    virtual void setPenWidth(double width);
    virtual int penStyle() const;
    virtual void setPenStyle(int style);
    virtual int capStyle() const;
    virtual void setCapStyle(int style);
    virtual int joinStyle() const;
    virtual void setJoinStyle(int style);
    virtual double miterLimit() const;
    virtual void setMiterLimit(double limit);
    virtual quint16 effects() const { return m_effects; }
    virtual void setEffects(quint16 code);
    virtual double frameWidth() const { return m_frameWidth; }
    virtual void setFrameWidth(double width);
    virtual int frameStyle() const { return m_frameStyle; }
    virtual void setFrameStyle(int style);
    virtual QPointF shadowOffset() const { return m_shadowOffset; }
    virtual void setShadowOffset(const QPointF &offset);
    const PathEffectParameters &effectParameters() const { return m_effectParameters; }
    virtual QPointF perspectivePoint() const { return m_effectParameters.perspectivePoint; }
    virtual void setPerspectivePoint(const QPointF &point);
    virtual QPointF archCentre() const { return m_effectParameters.archCentre; }
    virtual void setArchCentre(const QPointF &centre);
    double deformStrength() const { return m_effectParameters.deformStrength; }
    QPointF deformOffset() const { return m_effectParameters.deformOffset; }
    QPointF deformCentre() const { return m_effectParameters.deformCentre; }
    virtual double deformRadius() const { return m_effectParameters.deformRadius; }
    virtual void setDeform(double strength, const QPointF &offset, const QPointF &centre,
                           double radius);
    virtual QPointF deflateAmount() const { return m_effectParameters.deflateAmount; }
    virtual void setDeflateAmount(const QPointF &amount);
    virtual QPainterPath currentPath() const { return path(); }
    virtual void setBasePath(const QPainterPath &path);
    virtual void setupPen(QPainter *painter);
    virtual void paintPath(QPainter *painter, const QPainterPath &path);
    virtual void rebuildPath(bool notify);

    void getPathState(PathState &state) const;
    void applyPathState(const PathState &state, uint fields);

    // The width in device pixels of a stroke `width` millimetres wide. `pixelsPerMillimetre` is
    // the scale from poster units to the device: the view's zoom on screen, the actual device
    // resolution in output mode. Thin strokes on screen become one-pixel cosmetic lines.
    static double deviceStrokeWidth(double width, bool outputMode, double pixelsPerMillimetre);

    // Valid values nearest to a stored style: cap and join styles have three valid values each,
    // pen styles 1 to 5, frame styles 0 to 5, brush styles 0 to 14.
    static int validCapStyle(int style);
    static int validJoinStyle(int style);
    static int validPenStyle(int style);
    static int validFrameStyle(int style);
    static int validBrushStyle(int style);

protected:
    // The effect parameters as the effects see them now, through the virtual getters.
    PathEffectParameters shownEffectParameters() const;

    // The colour the effects call for with the settings' ink and paper as they are now: the
    // paper when the item is inverted, else the ink.
    QColor strokeColor() const;

    // A point list as a count (int32) and the points. Reading refuses a count larger than the
    // bytes left and points that are not finite.
    static bool readPoints(QDataStream &stream, QVector<QPointF> &points);
    static void writePoints(QDataStream &stream, const QVector<QPointF> &points);

    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void refreshColors();
    QColor fillColor() const;
    // Half the stroke plus the outline frame: what the item reaches beyond its path.
    double margin() const;
    // The growth beyond the path that scales inversely with the item (the stroke, wider with a
    // miter join) and the rest of the bounding rectangle, which scales with the item.
    double strokeReach() const;
    QRectF unscaledBounds() const;
    double pixelsPerMillimetre(const QPainter *painter) const;
    QPainterPath withGeometricEffects(const QPainterPath &source) const;
    void notifySceneGeometry();

    QPainterPath m_basePath;
    quint16 m_effects = 0;
    double m_frameWidth = 0.0;
    int m_frameStyle = Qt::DotLine;
    QPointF m_shadowOffset;
    PathEffectParameters m_effectParameters;
};
