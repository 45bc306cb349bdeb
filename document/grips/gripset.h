#pragma once

#include <QList>
#include <QPointF>

class CanvasItem;
class Grip;
class QGraphicsItem;
class QGraphicsScene;

// The grips of one scene: eight resize grips, a rotate grip and two smart grips, made once,
// attached together to the scene's primary item and driven by the scene's mouse handling.
class GripSet
{
public:
    // Modes: resize and rotate grips, none, smart grips.
    enum Mode { ResizeMode = 0, NoGrips = 1, SmartMode = 2 };

    explicit GripSet(QGraphicsScene *scene);
    ~GripSet();
    GripSet(const GripSet &) = delete;
    GripSet &operator=(const GripSet &) = delete;

    QList<Grip *> grips() const { return m_grips; }
    // Attaches every grip that shows in the mode to the item; the others are detached.
    void attachTo(CanvasItem *item, int mode);
    void detachAll();
    // Detaches the grips on the item or on any item inside it, so they are neither deleted nor
    // taken out of the scene with it. An item being destroyed (not alive) is not called.
    void detachFrom(const QGraphicsItem *item, bool itemAlive);
    void reposition();
    // Hides every grip, e.g. while the scene renders for output.
    void setSuppressed(bool suppressed);
    bool isSuppressed() const { return m_suppressed; }

    // The grip a graphics item is, when it is a visible one of this set.
    Grip *gripOf(const QGraphicsItem *item) const;
    bool isDragging() const;
    // Moves every dragging grip; answers the item that changed, if any.
    CanvasItem *dragTo(const QPointF &scenePoint, bool constrain);
    void endDrags();

private:
    QList<Grip *> m_grips;
    bool m_suppressed = false;
};
