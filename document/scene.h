#pragma once

#include "document/units.h"

#include <QGraphicsScene>
#include <QList>
#include <QMarginsF>
#include <QPixmap>
#include <QPointF>
#include <QSizeF>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

class CanvasItem;
class GripSet;
class Grid;
class History;
class Layer;
class Margins;
class Op;
class QGraphicsPixmapItem;
class SelectionRectangle;

// The document of one poster: a graphics scene in millimetres that holds the poster's size,
// margins and paper width, its ordered layers (index 0 at the bottom), its undo history, the
// canvas items, and the decorations that show the paper, the grid and the margins.
class Scene : public QGraphicsScene
{
    Q_OBJECT

public:
    // Graphics z of the primary item, above every other item.
    static constexpr double raisedZ = 999999999.0;
    // Items may not be moved so far that less than this much of them is left on the poster.
    static constexpr double minimumVisibleExtent = 2.0;
    // Grid spacings below this many millimetres are unusable and switch the grid off.
    static constexpr double minimumGridSpacing = 0.01;

    explicit Scene(QObject *parent = nullptr);
    ~Scene() override;

    History *history() const { return m_history; }

    void setPosterSize(const QSizeF &size);
    QSizeF posterSize() const { return QSizeF(m_width, m_height); }
    void setMargins(const std::optional<QMarginsF> &margins);
    QMarginsF margins() const { return m_margins; }
    QRectF marginRect() const;
    void setPaperWidth(millimeters paperWidth);
    millimeters paperWidth() const { return m_paperWidth; }
    void setOrientation(int orientation);
    int orientation() const { return m_orientation; }
    bool isPortrait() const { return m_orientation == 0 || m_orientation == 2; }
    // Replaces the background picture; an empty picture removes it.
    void setPicture(const QPixmap &picture);

    Layer *createLayer(const QString &name = QString());
    bool removeLayer(Layer *layer = nullptr);
    // Puts a removed layer back, at `index` in the list or at the top when the index is -1.
    void restoreLayer(Layer *layer, int index = -1);
    void moveLayer(int from, int to);
    void setLayerVisible(Layer *layer, bool visible);
    void renameLayer(Layer *layer, const QString &name);
    void setCurrentLayer(Layer *layer);
    Layer *currentLayer() const { return m_currentLayer; }
    Layer *layerAt(int index) const;
    int layerCount() const { return int(m_layers.size()); }
    int layerIndex(const Layer *layer) const { return int(m_layers.indexOf(layer)); }
    bool hasLayer(const Layer *layer) const { return layerIndex(layer) >= 0; }
    Layer *layerById(int id) const;
    Layer *layerByName(const QString &name) const;
    QStringList layerNames() const;
    int nextLayerId() const { return m_nextLayerId; }
    // For a reader that fills a fresh scene: deletes every layer with its items and the history
    // that refers to them, and leaves no current layer until a layer is restored.
    void removeAllLayers();
    void setNextLayerId(int id) { m_nextLayerId = id; }

    // Adds to the layer with that id, or to the current layer when none has it. Refuses with a
    // warning when that layer is hidden; the caller then keeps the item.
    bool addCanvasItem(CanvasItem *item, int layerId);
    bool addCanvasItemToCurrentLayer(CanvasItem *item);
    void removeCanvasItem(CanvasItem *item);
    QList<CanvasItem *> canvasItems() const;
    QList<CanvasItem *> itemsOfLayer(int layerId) const;
    QList<CanvasItem *> topLevelItemsOfLayer(int layerId) const;
    QList<CanvasItem *> selectedCanvasItems() const;

    void pushOperation(Op *op);
    void pushOperations(const QList<Op *> &ops);
    // Between these calls the operations pushed are collected and then recorded as one step, so
    // that a command acting on several items is undone at once.
    void beginOperationBatch();
    void endOperationBatch();

    // Gives a newly made item its first size on this poster: a quarter of the poster's smaller
    // side. Items without a usable size are left as they are.
    void fitNewItem(CanvasItem *item);
    // Selects the visible top-level items of the current layer and nothing else.
    void selectAll();
    // Deletes the unlocked top-level selection in one step; locked items stay and are
    // deselected. Returns whether anything was deleted.
    bool deleteSelection();

    void bringForward();
    void sendBackward();
    void bringToFront();
    void sendToBack();
    void alignObjects(Qt::Alignment flags);
    // Flags: 1 horizontally, 2 vertically, 4 locked items too.
    void centerObjects(int flags);

    void setPrimaryItem(CanvasItem *item);
    // Attaches the grips to the primary item (the selection group when there is one): none for a
    // locked item, the smart grips for a smart shape selected alone, else the grips of `mode`.
    void updateGrips(int mode);
    // Puts the attached grips back on their item, after a change of its geometry or of the zoom.
    void repositionGrips();
    // Takes the grips off every item, e.g. before items are grouped.
    void detachGrips();
    GripSet *grips() const { return m_grips.get(); }
    CanvasItem *primaryItem() const { return m_primaryItem; }
    void setSelectionGroup(CanvasItem *group) { m_selectionGroup = group; }
    CanvasItem *selectionGroup() const { return m_selectionGroup; }

    void showGrid(bool show);
    Grid *grid() const { return m_grid; }
    Margins *marginsItem() const { return m_marginsItem; }
    QGraphicsPixmapItem *paperItem() const { return m_paperItem; }
    QGraphicsPixmapItem *paperWidthItem() const { return m_paperWidthItem; }
    QGraphicsPixmapItem *pictureItem() const { return m_pictureItem; }
    SelectionRectangle *selectionRectangle() const { return m_selectionRectangle; }
    void setOutputMode(bool on);
    bool isOutputMode() const { return m_outputMode; }
    void applyLayerState();

    // The grid spacing in millimetres; zero along an axis whose setting is unusable.
    QSizeF gridSpacing() const;
    QPointF gridOrigin() const { return QPointF(m_margins.left(), m_margins.top()); }
    QPointF snapToGrid(const QPointF &point) const;
    // Snapping follows the user's setting unless a move that must be exact suspended it.
    bool isSnapping() const;
    bool isSnappingSuspended() const { return m_snappingSuspended; }
    void setSnappingSuspended(bool suspended) { m_snappingSuspended = suspended; }

    // True while the scene deletes its items on destruction; groups then leave their members to
    // be deleted with them instead of releasing them.
    bool isTearingDown() const { return m_tearingDown; }

    bool isMovingLocked() const { return m_movingLocked; }
    void setMovingLocked(bool on) { m_movingLocked = on; }
    // While on, items take every finite position they are given: neither their lock, the grid
    // nor the poster's edges hold them back. Group membership changes rely on it, since they move
    // items in coordinates that are relative to the group.
    bool isExactPlacement() const { return m_exactPlacement; }
    void setExactPlacement(bool on) { m_exactPlacement = on; }

    // Called by the canvas items.
    QPointF itemPositionChange(CanvasItem *item, const QPointF &proposed);
    void itemGeometryChanged(CanvasItem *item);
    void itemSelected(CanvasItem *item);
    void itemDeselected(CanvasItem *item);
    void itemDestroyed(CanvasItem *item);
    void requestItemMenu(CanvasItem *item, const QPoint &screenPos);
    void sendDimensionSignals();

Q_SIGNALS:
    void dimChangedSignal();
    void layerAdded(int layerIndex);
    void layerRemoved(int layerIndex);
    void layerMoved(int oldLayerIndex, int newLayerIndex);
    void layerChangedSignal();
    void statusSignal(QGraphicsItem *pItem);
    void contextMenuSignal(QGraphicsItem *pItem, QPoint screenPos);
    void pasteEnableSignal(bool bEnable);
    void addPixmapSignal(QString fileName, QPointF pos);
    void addTabSignal(QString fileName);

protected:
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    Layer *appendLayer(const QString &name);
    void renumberLayers();
    void setLayerZ(Layer *layer, double z);
    Layer *highestLayer() const;
    void applyLayerState(CanvasItem *item);
    void rebuildGrid();
    void rebuildPaperWidthItem();
    bool isRefusedPosition(const QGraphicsItem *item, const QPointF &proposed) const;
    QList<CanvasItem *> visibleTopLevelCanvasItems() const;
    void selectNeighbour(bool forward);
    void moveSelection(const QPointF &delta);
    void recordMoves(const QList<std::pair<CanvasItem *, QPointF>> &moved);
    QGraphicsItem *pressTarget(const QPointF &scenePos, const QTransform &viewTransform) const;
    void startMoving(CanvasItem *target);
    void finishMoving();
    void forgetMovingItem(const CanvasItem *item);
    void showSelectionRectangle(const QPointF &scenePos);
    void stretchSelectionRectangle(const QPointF &scenePos);
    void hideSelectionRectangle();
    CanvasItem *gripTarget() const;
    bool pressGrip(QGraphicsSceneMouseEvent *event);

    History *m_history;
    double m_width = -1.0;
    double m_height = -1.0;
    QList<Layer *> m_layers;
    Layer *m_currentLayer = nullptr;
    int m_nextLayerId = 1;
    millimeters m_paperWidth = 0.0;
    int m_orientation = 0;
    CanvasItem *m_primaryItem = nullptr;
    CanvasItem *m_selectionGroup = nullptr;
    QGraphicsPixmapItem *m_paperItem = nullptr;
    QGraphicsPixmapItem *m_pictureItem = nullptr;
    QGraphicsPixmapItem *m_paperWidthItem = nullptr;
    Grid *m_grid = nullptr;
    Margins *m_marginsItem = nullptr;
    QMarginsF m_margins;
    SelectionRectangle *m_selectionRectangle = nullptr;
    std::unique_ptr<GripSet> m_grips;
    int m_gripMode = 1;
    // Whether the pointer moved with the left button down since the last press.
    bool m_movedSincePress = false;
    bool m_movingLocked = false;
    bool m_tearingDown = false;
    bool m_exactPlacement = false;
    bool m_outputMode = false;
    bool m_snappingSuspended = false;
    int m_batchDepth = 0;
    QList<Op *> m_batch;
    // The items a left-button press may drag, with the positions they had at the press.
    QList<std::pair<CanvasItem *, QPointF>> m_movingItems;
};
