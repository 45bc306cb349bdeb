/*
 * Holds a poster's canvas items, layers and decorations in one graphics scene and turns edits and
 * mouse or key input into undoable operations. Layers are plain objects in an ordered list;
 * renumbering gives each the z value index + 1.5, and moving a layer's z shifts every item of that
 * layer by the same amount. Only items of the current layer are interactive, and presses and
 * rubber bands pass over other layers' items. Operations go to the history at once, or are
 * collected while a batch is open and pushed as one. Decorations sit at fixed z values, and output
 * mode hides the picture, grid, margins and grips.
 */
#include "document/scene.h"

#include "document/canvasitem.h"
#include "document/displaysettings.h"
#include "document/grid.h"
#include "document/grips/grip.h"
#include "document/grips/gripset.h"
#include "document/layer.h"
#include "document/margins.h"
#include "document/selectionrectangle.h"
#include "document/tolerance.h"
#include "document/undo/history.h"
#include "document/undo/opdelete.h"
#include "document/undo/oplayercreate.h"
#include "document/undo/oplayerdestroy.h"
#include "document/undo/opmovexy.h"
#include "document/undo/opmovez.h"
#include "document/undo/opmulti.h"
#include "platform/dialogs.h"
#include "platform/droppedfiles.h"

#include <QCoreApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// The z distance for one step forward or backward, and the gap bringToFront() and sendToBack()
// leave to the nearest overlapping item; far below the 1.0 between renumbered layers.
constexpr double stackingStep = 1e-6;
// The paper-width strip lies under the paper and the picture over it, all at negative z; the grid
// and margins follow at small positive values.
constexpr double paperZ = -2.0;
constexpr double pictureZ = -1.0;
constexpr double paperWidthZ = -3.0;
constexpr double gridZ = 0.1;
constexpr double marginsZ = 0.2;
// Pixmaps are one pixel per millimetre; a poster beyond these bounds (far larger than any roll
// holds) gets a coarser pixmap, scaled up, so a damaged size cannot claim unbounded memory.
constexpr double maximumPixmapSide = 16384.0;
// 16 Mi pixels, the area of a 4096 x 4096 pixmap.
constexpr double maximumPixmapPixels = 16.0 * 1024 * 1024;

// True when red, green and blue all lie in 113 to 143, near the middle of 0 to 255; the
// constructor then picks a light background instead of a dark one.
bool isMidGrey(const QColor &color)
{
    auto mid = [](int channel) {
        return channel >= 113 && channel <= 143;
    };
    return mid(color.red()) && mid(color.green()) && mid(color.blue());
}

// The factor from millimetres to pixmap pixels: 1 unless the longest side exceeds 16384 or the
// area exceeds 16 Mi pixels. A 5000 x 5000 mm poster passes the side test but has 25,000,000
// pixels, so the scale becomes sqrt(16777216 / 25000000) = 0.8192 and the pixmap 4096 x 4096.
double pixmapScaleFor(double width, double height)
{
    double scale = 1.0;
    const double longest = std::max(width, height);
    if (longest > maximumPixmapSide)
        scale = maximumPixmapSide / longest;
    // The area after the side limit; the square root shrinks both sides by the same factor to
    // reach the pixel cap.
    const double pixels = width * height * scale * scale;
    if (pixels > maximumPixmapPixels)
        scale *= std::sqrt(maximumPixmapPixels / pixels);
    return scale;
}

QSize pixmapSizeFor(double width, double height, double scale)
{
    // Rounded to whole pixels and never below one, so a poster of zero size still gets a 1 x 1
    // pixmap.
    return QSize(std::max(1, int(std::lround(width * scale))),
                 std::max(1, int(std::lround(height * scale))));
}

bool isFinitePoint(const QPointF &point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

bool movedBeyondTolerance(const QPointF &from, const QPointF &to)
{
    // Only strictly more than moveTolerance along either axis counts; a change of exactly the
    // tolerance does not.
    return std::abs(to.x() - from.x()) > moveTolerance
           || std::abs(to.y() - from.y()) > moveTolerance;
}

// The transform of the view a mouse event came from, so that picking matches what the user sees;
// events made without a view use the scene's first view.
QTransform viewTransformOf(const QGraphicsSceneMouseEvent *event,
                           const QList<QGraphicsView *> &views)
{
    // A mouse event's widget is the view's viewport, whose parent widget is the QGraphicsView
    // itself.
    const QWidget *viewport = event->widget();
    if (const auto *view
        = qobject_cast<const QGraphicsView *>(viewport ? viewport->parentWidget() : nullptr))
        return view->transform();
    return views.isEmpty() ? QTransform() : views.constFirst()->transform();
}

} // namespace

Scene::Scene(QObject *parent)
    : QGraphicsScene(parent)
    , m_history(new History(this))
{
    m_history->setScene(this);
    setBackgroundBrush(isMidGrey(DisplaySettings::instance().paperColor()) ? Qt::lightGray
                                                                           : Qt::darkGray);
    // Sticky focus keeps the focused item focused when the background is clicked, so a background
    // press clears focus only through showSelectionRectangle().
    setStickyFocus(true);
    // Item lookups scan every item instead of keeping a BSP tree, so moving items costs no index
    // updates.
    setItemIndexMethod(QGraphicsScene::NoIndex);
    // One selection rectangle lives as long as the scene; presses show and hide it.
    m_selectionRectangle = new SelectionRectangle;
    addItem(m_selectionRectangle);
    m_grips = std::make_unique<GripSet>(this);
    // The first layer is appended directly, so it is current from the start and leaves nothing to
    // undo.
    m_currentLayer = appendLayer(tr("Default"));
}

Scene::~Scene()
{
    // The grips go while every item they may sit on still exists.
    m_grips.reset();
    // Operations own items and layers that are out of the scene; they go first, while the scene
    // can still answer which layers it holds.
    delete m_history;
    // Cleared so that callbacks reached while clear() deletes items find no stale primary item or
    // selection group.
    m_history = nullptr;
    m_primaryItem = nullptr;
    m_selectionGroup = nullptr;
    m_tearingDown = true;
    // Deleting a selected item announces a selection change, which nobody may hear from a scene
    // whose owner is being destroyed.
    blockSignals(true);
    // Deletes every graphics item; layers are not graphics items, so they are deleted separately
    // afterwards.
    clear();
    qDeleteAll(m_layers);
}

void Scene::setPosterSize(const QSizeF &size)
{
    const double width = size.width();
    const double height = size.height();
    // Non-finite or negative sizes are ignored; zero is accepted.
    if (!std::isfinite(width) || !std::isfinite(height) || width < 0.0 || height < 0.0)
        return;
    // A size within nearlyEqual() of the current one rebuilds nothing, not even the paper colour.
    if (nearlyEqual(width, m_width) && nearlyEqual(height, m_height))
        return;
    m_width = width;
    m_height = height;

    // The paper pixmap has one pixel per millimetre times scale, and the item transform 1 / scale
    // maps it back to millimetres: for 5000 mm at 0.8192, 4096 pixels drawn 1.2207 times larger
    // cover 5000 mm.
    const double scale = pixmapScaleFor(width, height);
    QPixmap paper(pixmapSizeFor(width, height, scale));
    paper.fill(DisplaySettings::instance().paperColor());
    // The paper item is made with the first accepted size and kept afterwards.
    if (!m_paperItem) {
        m_paperItem = new QGraphicsPixmapItem;
        m_paperItem->setZValue(paperZ);
        addItem(m_paperItem);
    }
    m_paperItem->setPixmap(paper);
    m_paperItem->setTransform(QTransform::fromScale(1.0 / scale, 1.0 / scale));
    // Items sized from the poster follow: the paper-width strip only when a paper width is set,
    // the margins and grid only when they exist.
    if (m_paperWidth > 0.0)
        rebuildPaperWidthItem();
    if (m_marginsItem)
        m_marginsItem->setRect(marginRect());
    if (m_grid)
        rebuildGrid();
}

void Scene::setMargins(const std::optional<QMarginsF> &margins)
{
    const QColor color = DisplaySettings::instance().marginColor();
    // Without margins they become zero; with margins but no valid margin colour they are still
    // kept for marginRect() and the grid, and only the outline item goes.
    if (!margins || !color.isValid()) {
        if (!margins)
            m_margins = QMarginsF();
        else
            m_margins = *margins;
        delete m_marginsItem;
        m_marginsItem = nullptr;
    } else {
        m_margins = *margins;
        if (!m_marginsItem) {
            m_marginsItem = new Margins;
            m_marginsItem->setZValue(marginsZ);
            // An outline made during output starts hidden, as setOutputMode() would leave it.
            m_marginsItem->setVisible(!m_outputMode);
            addItem(m_marginsItem);
        }
        m_marginsItem->setColor(color);
        m_marginsItem->setRect(marginRect());
    }
    // The grid fills the margin rectangle, so it is rebuilt on every margin change.
    if (m_grid)
        rebuildGrid();
}

QRectF Scene::marginRect() const
{
    // Poster size less the margins, in scene millimetres: a 600 x 900 poster with margins of 10
    // gives (10, 10, 580, 880).
    return QRectF(m_margins.left(), m_margins.top(), m_width - m_margins.left() - m_margins.right(),
                  m_height - m_margins.top() - m_margins.bottom());
}

void Scene::setPaperWidth(millimeters paperWidth)
{
    // Compared exactly; a non-finite width is ignored.
    if (paperWidth == m_paperWidth || !std::isfinite(paperWidth))
        return;
    m_paperWidth = paperWidth;
    rebuildPaperWidthItem();
}

void Scene::rebuildPaperWidthItem()
{
    // The poster's extent across the roll: its width in portrait, its height otherwise.
    const double across = isPortrait() ? m_width : m_height;
    // A strip shows only where the paper is wider than the poster; an equal, narrower or zero
    // paper width removes it.
    if (!(m_paperWidth > across)) {
        delete m_paperWidthItem;
        m_paperWidthItem = nullptr;
        return;
    }
    // The strip spans the paper width across and the poster's length along, under the same pixmap
    // limits as the paper.
    const double width = isPortrait() ? m_paperWidth : m_width;
    const double height = isPortrait() ? m_height : m_paperWidth;
    const double scale = pixmapScaleFor(width, height);
    const QSize size = pixmapSizeFor(width, height, scale);
    if (m_paperWidthItem) {
        const QSize existing = m_paperWidthItem->pixmap().size();
        if (isPortrait() ? existing.width() == size.width() : existing.height() == size.height())
            return;
    }

    QPixmap strip(size);
    strip.fill(Qt::lightGray);
    {
        QPainter painter(&strip);
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
        if (isPortrait()) {
            // The dashed line marks the poster's edge on the paper: a 593.725 mm wide poster at
            // scale 1 puts it at column int(594.225) = 594.
            const int column = int(m_width * scale + 0.5);
            painter.drawLine(column, 0, column, size.height());
        } else {
            const int row = int(m_height * scale + 0.5);
            painter.drawLine(0, row, size.width(), row);
        }
    }
    if (!m_paperWidthItem) {
        m_paperWidthItem = new QGraphicsPixmapItem;
        // At -3 the strip lies under the paper, which covers it where the poster is.
        m_paperWidthItem->setZValue(paperWidthZ);
        addItem(m_paperWidthItem);
    }
    m_paperWidthItem->setPixmap(strip);
    m_paperWidthItem->setTransform(QTransform::fromScale(1.0 / scale, 1.0 / scale));
}

void Scene::setOrientation(int orientation)
{
    m_orientation = orientation;
}

void Scene::setPicture(const QPixmap &picture)
{
    // Any previous picture is deleted first; a null pixmap just removes it.
    delete m_pictureItem;
    m_pictureItem = nullptr;
    if (picture.isNull())
        return;
    m_pictureItem = new QGraphicsPixmapItem(picture);
    m_pictureItem->setZValue(pictureZ);
    // Hidden while in output mode.
    m_pictureItem->setVisible(!m_outputMode);
    addItem(m_pictureItem);
}

Layer *Scene::appendLayer(const QString &name)
{
    auto *layer = new Layer(this, m_nextLayerId, name);
    // Ids only grow; the counter stops at the largest int instead of overflowing. The new layer
    // gets z = id + 0.5, is not announced and pushes no operation.
    if (m_nextLayerId < std::numeric_limits<int>::max())
        ++m_nextLayerId;
    m_layers.append(layer);
    return layer;
}

Layer *Scene::createLayer(const QString &name)
{
    Layer *layer = appendLayer(name);
    // Creation is undoable and announced at the new last index before the layer becomes current.
    pushOperation(new OpLayerCreate(layer));
    Q_EMIT layerAdded(layerCount() - 1);
    setCurrentLayer(layer);
    return layer;
}

bool Scene::removeLayer(Layer *layer)
{
    // Null means the current layer.
    if (!layer)
        layer = m_currentLayer;
    const int index = layerIndex(layer);
    // The last remaining layer and layers not in the list are never removed.
    if (layerCount() <= 1 || index < 0)
        return false;

    // Top-level items leave with the layer, their members with them as children; items and layer
    // are handed to OpLayerDestroy with the old index, not deleted here.
    const QList<CanvasItem *> items = topLevelItemsOfLayer(layer->id());
    for (CanvasItem *item : items)
        removeCanvasItem(item);
    m_layers.removeAt(index);
    pushOperation(new OpLayerDestroy(layer, items, index));
    Q_EMIT layerRemoved(index);
    // The layer with the highest z becomes current, which also clears the selection.
    setCurrentLayer(highestLayer());
    return true;
}

void Scene::removeAllLayers()
{
    // The history is cleared first; the items below are then deleted, not kept for undo.
    m_history->clear();
    setPrimaryItem(nullptr);
    clearSelection();
    const QList<CanvasItem *> items = canvasItems();
    for (CanvasItem *item : items) {
        if (!item->graphicsItem()->parentItem()) {
            removeCanvasItem(item);
            delete item;
        }
    }
    // Layers are taken from the end, so each layerRemoved index is valid when sent.
    while (!m_layers.isEmpty()) {
        const int index = layerCount() - 1;
        Layer *layer = m_layers.takeAt(index);
        Q_EMIT layerRemoved(index);
        delete layer;
    }
    // No layer is current afterwards: a layer must be appended and made current before items are
    // added, since addCanvasItem() falls back on the current layer. The next id starts again at 1.
    m_currentLayer = nullptr;
    m_nextLayerId = 1;
}

Layer *Scene::highestLayer() const
{
    // Index 0 is the fallback: only a z above 0.0 and above every earlier layer's replaces it, so
    // ties keep the first. An empty list gives null through layerAt().
    int highest = 0;
    double highestZ = 0.0;
    for (int index = 0; index < layerCount(); ++index) {
        if (m_layers.at(index)->z() > highestZ) {
            highest = index;
            highestZ = m_layers.at(index)->z();
        }
    }
    return layerAt(highest);
}

void Scene::restoreLayer(Layer *layer, int index)
{
    if (!layer)
        return;
    // A layer already in the list is only made current.
    if (hasLayer(layer)) {
        setCurrentLayer(layer);
        return;
    }
    // An index outside 0 to layerCount() appends.
    if (index < 0 || index > layerCount())
        index = layerCount();
    m_layers.insert(index, layer);
    // Renumbering restacks every layer, and its items, for the new order.
    renumberLayers();
    // Restoring is itself recorded as a creation.
    pushOperation(new OpLayerCreate(layer));
    Q_EMIT layerAdded(index);
    setCurrentLayer(layer);
}

void Scene::moveLayer(int from, int to)
{
    // Out-of-range or equal indexes do nothing.
    if (from < 0 || from >= layerCount() || to < 0 || to >= layerCount() || from == to)
        return;
    // QList::move takes the layer out at from and puts it at to; the move is announced but not
    // recorded as an operation.
    m_layers.move(from, to);
    renumberLayers();
    Q_EMIT layerChangedSignal();
    Q_EMIT layerMoved(from, to);
}

void Scene::renumberLayers()
{
    for (int index = 0; index < layerCount(); ++index) {
        // Index 0 gets 1.5, index 2 gets 3.5; layers already at their value are left alone, so
        // their items are not touched.
        const double z = index + 1.5;
        if (m_layers.at(index)->z() != z)
            setLayerZ(m_layers.at(index), z);
    }
}

void Scene::setLayerZ(Layer *layer, double z)
{
    // Items keep their distance from the layer's z: moving a layer from 1.5 to 3.5 moves an item
    // at 1.500002 to 3.500002. All items of the layer, members included, are shifted.
    const double delta = z - layer->z();
    layer->setZ(z);
    const QList<CanvasItem *> items = itemsOfLayer(layer->id());
    for (CanvasItem *item : items)
        item->setZ(item->z() + delta);
}

void Scene::setLayerVisible(Layer *layer, bool visible)
{
    // Nothing happens for null or an unchanged state.
    if (!layer || layer->isVisible() == visible)
        return;
    layer->setVisible(visible);
    applyLayerState();
    Q_EMIT layerChangedSignal();
}

void Scene::renameLayer(Layer *layer, const QString &name)
{
    // Names need not be unique; layerByName() returns the first match.
    if (!layer || layer->name() == name)
        return;
    layer->setName(name);
    Q_EMIT layerChangedSignal();
}

void Scene::setCurrentLayer(Layer *layer)
{
    if (!layer || layer == m_currentLayer || !hasLayer(layer))
        return;
    // Primary item and selection are dropped before the switch, since afterwards only the new
    // layer's items are interactive.
    setPrimaryItem(nullptr);
    clearSelection();
    m_currentLayer = layer;
    applyLayerState();
    Q_EMIT layerChangedSignal();
}

Layer *Scene::layerAt(int index) const
{
    // Null for any index out of range.
    return index >= 0 && index < layerCount() ? m_layers.at(index) : nullptr;
}

Layer *Scene::layerById(int id) const
{
    for (Layer *layer : m_layers) {
        if (layer->id() == id)
            return layer;
    }
    return nullptr;
}

Layer *Scene::layerByName(const QString &name) const
{
    for (Layer *layer : m_layers) {
        if (layer->name() == name)
            return layer;
    }
    return nullptr;
}

QStringList Scene::layerNames() const
{
    QStringList names;
    for (const Layer *layer : m_layers)
        names.append(layer->name());
    return names;
}

void Scene::applyLayerState()
{
    const QList<CanvasItem *> items = canvasItems();
    for (CanvasItem *item : items) {
        // Only top-level items are set; members follow their parent, as Qt hides the children of a
        // hidden item.
        if (!item->graphicsItem()->parentItem())
            applyLayerState(item);
    }
}

void Scene::applyLayerState(CanvasItem *item)
{
    // An item whose layer id is unknown stays visible but is not interactive.
    const Layer *layer = layerById(item->layerId());
    item->setInteractive(layer && layer == m_currentLayer);
    item->graphicsItem()->setVisible(!layer || layer->isVisible());
}

bool Scene::addCanvasItem(CanvasItem *item, int layerId)
{
    if (!item)
        return false;
    // An unknown id falls back to the current layer, which must then exist.
    Layer *layer = layerById(layerId);
    if (!layer)
        layer = m_currentLayer;
    // Adding to a hidden layer is refused with a warning and leaves the item unchanged.
    if (!layer->isVisible()) {
        Dialogs::warning(nullptr, tr("Item Add"), tr("Cannot add item to non-visible layer."));
        return false;
    }
    // The item takes the layer's id and z before it joins the scene; an item already in this scene
    // is not added twice.
    item->setLayer(layer->id(), layer->z());
    if (item->graphicsItem()->scene() != this)
        addItem(item->graphicsItem());
    applyLayerState(item);
    return true;
}

bool Scene::addCanvasItemToCurrentLayer(CanvasItem *item)
{
    return addCanvasItem(item, m_currentLayer->id());
}

void Scene::removeCanvasItem(CanvasItem *item)
{
    if (!item)
        return;
    // The item is deselected and stops being primary or moving before it leaves the scene. It is
    // not deleted: as with removeItem(), the caller keeps it.
    QGraphicsItem *graphicsItem = item->graphicsItem();
    if (graphicsItem->isSelected())
        graphicsItem->setSelected(false);
    if (item == m_primaryItem)
        setPrimaryItem(nullptr);
    forgetMovingItem(item);
    // Grips are children of their item: removed with it, they would leave the scene too.
    if (m_grips)
        m_grips->detachFrom(graphicsItem, true);
    if (graphicsItem->scene() == this)
        removeItem(graphicsItem);
}

QList<CanvasItem *> Scene::canvasItems() const
{
    QList<CanvasItem *> result;
    // Ascending stacking order. Types up to and including UserType, such as the pixmap
    // decorations, are skipped, as are temporary canvas items.
    const QList<QGraphicsItem *> all = items(Qt::AscendingOrder);
    for (QGraphicsItem *graphicsItem : all) {
        if (graphicsItem->type() <= QGraphicsItem::UserType)
            continue;
        CanvasItem *item = CanvasItem::asCanvasItem(graphicsItem);
        if (item && !item->isTemporary())
            result.append(item);
    }
    return result;
}

QList<CanvasItem *> Scene::itemsOfLayer(int layerId) const
{
    QList<CanvasItem *> result = canvasItems();
    result.removeIf([layerId](const CanvasItem *item) { return item->layerId() != layerId; });
    return result;
}

QList<CanvasItem *> Scene::topLevelItemsOfLayer(int layerId) const
{
    QList<CanvasItem *> result = itemsOfLayer(layerId);
    // Members of groups are dropped, leaving only items without a parent.
    result.removeIf([](const CanvasItem *item) { return item->graphicsItem()->parentItem(); });
    return result;
}

QList<CanvasItem *> Scene::selectedCanvasItems() const
{
    QList<CanvasItem *> result = canvasItems();
    result.removeIf([](const CanvasItem *item) { return !item->graphicsItem()->isSelected(); });
    return result;
}

void Scene::pushOperation(Op *op)
{
    // Null is ignored; during a batch, operations are held until the outermost batch ends.
    if (!op)
        return;
    if (m_batchDepth > 0)
        m_batch.append(op);
    else
        m_history->add(op);
}

void Scene::beginOperationBatch()
{
    ++m_batchDepth;
}

void Scene::endOperationBatch()
{
    // An unmatched end is ignored, and only the outermost end pushes. Begin, begin, push A, end,
    // push B, end gives one OpMulti of A and B; a batch of one pushes that operation alone, an
    // empty one nothing.
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return;
    const QList<Op *> collected = std::exchange(m_batch, {});
    pushOperations(collected);
}

void Scene::fitNewItem(CanvasItem *item)
{
    // The item fits itself to the poster size in millimetres.
    if (item)
        item->fitAsNewItem(QSizeF(m_width, m_height));
}

void Scene::selectAll()
{
    const QList<CanvasItem *> all = canvasItems();
    // Without a current layer the id -1 is used.
    const int currentLayerId = m_currentLayer ? m_currentLayer->id() : -1;
    for (CanvasItem *item : all) {
        QGraphicsItem *graphicsItem = item->graphicsItem();
        // Every other item is deselected, so members, hidden items and other layers' items end up
        // unselected.
        const bool wanted = item->layerId() == currentLayerId && !graphicsItem->parentItem()
                            && graphicsItem->isVisible();
        graphicsItem->setSelected(wanted);
    }
}

bool Scene::deleteSelection()
{
    QList<CanvasItem *> doomed = selectedCanvasItems();
    // Members of an item go with it, except the parts that may be deleted alone.
    doomed.removeIf([](const CanvasItem *item) {
        return item->graphicsItem()->parentItem() && !item->isDetachablePart();
    });
    // Locked items are spared and also lose their selection.
    for (CanvasItem *item : std::as_const(doomed)) {
        if (item->isLocked())
            item->graphicsItem()->setSelected(false);
    }
    doomed.removeIf([](const CanvasItem *item) { return item->isLocked(); });
    // False when nothing deletable remains; the scene is then unchanged apart from those
    // deselections.
    if (doomed.isEmpty())
        return false;
    if (doomed.contains(m_primaryItem))
        setPrimaryItem(nullptr);
    // A deleted temporary group goes with its members; the scene no longer offers it.
    if (doomed.contains(m_selectionGroup))
        m_selectionGroup = nullptr;
    // The items leave the scene but are not deleted; OpDelete receives all of them as one step.
    for (CanvasItem *item : std::as_const(doomed)) {
        item->graphicsItem()->setSelected(false);
        removeCanvasItem(item);
    }
    pushOperation(new OpDelete(doomed));
    return true;
}

void Scene::pushOperations(const QList<Op *> &ops)
{
    QList<Op *> present = ops;
    // Nulls are dropped; one operation is pushed as it is, several are wrapped in one OpMulti.
    present.removeAll(nullptr);
    if (present.isEmpty())
        return;
    if (present.size() == 1)
        pushOperation(present.constFirst());
    else
        pushOperation(new OpMulti(present));
}

void Scene::bringForward()
{
    if (!m_primaryItem)
        return;
    // The old z is recorded before the change so undo can restore it; one step is 1e-6, whether or
    // not any item lies in the way.
    pushOperation(new OpMoveZ(m_primaryItem, m_primaryItem->z()));
    m_primaryItem->setZ(m_primaryItem->z() + stackingStep);
    update();
}

void Scene::sendBackward()
{
    if (!m_primaryItem)
        return;
    // As bringForward(), one step down.
    pushOperation(new OpMoveZ(m_primaryItem, m_primaryItem->z()));
    m_primaryItem->setZ(m_primaryItem->z() - stackingStep);
    update();
}

// The overlapping items of the primary item's layer, top-level only.
static QList<CanvasItem *> overlappingItemsOfLayer(const CanvasItem *primary)
{
    QList<CanvasItem *> result;
    QGraphicsItem *graphicsItem = primary->graphicsItem();
    // Qt's colliding items include group members and items of other layers; only top-level items
    // of the same layer count.
    const QList<QGraphicsItem *> colliding = graphicsItem->collidingItems();
    for (QGraphicsItem *other : colliding) {
        CanvasItem *item = CanvasItem::asCanvasItem(other);
        if (item && item != primary && !other->parentItem()
            && item->layerId() == primary->layerId())
            result.append(item);
    }
    return result;
}

void Scene::bringToFront()
{
    if (!m_primaryItem)
        return;
    const double own = m_primaryItem->z();
    std::optional<double> highest;
    for (const CanvasItem *item : overlappingItemsOfLayer(m_primaryItem)) {
        // Only items at or above its own z count, ties included, so an item level with it is
        // passed too: own 1.5 with others at 1.5 and 1.500003 becomes 1.500004.
        if (item->z() >= own && (!highest || item->z() > *highest))
            highest = item->z();
    }
    // With nothing overlapping at or above, nothing changes and no operation is recorded.
    if (highest) {
        pushOperation(new OpMoveZ(m_primaryItem, own));
        m_primaryItem->setZ(*highest + stackingStep);
    }
    update();
}

void Scene::sendToBack()
{
    if (!m_primaryItem)
        return;
    const double own = m_primaryItem->z();
    std::optional<double> lowest;
    for (const CanvasItem *item : overlappingItemsOfLayer(m_primaryItem)) {
        // The mirror of bringToFront(): the lowest overlapping z at or below its own, less one
        // step.
        if (item->z() <= own && (!lowest || item->z() < *lowest))
            lowest = item->z();
    }
    if (lowest) {
        pushOperation(new OpMoveZ(m_primaryItem, own));
        m_primaryItem->setZ(*lowest - stackingStep);
    }
    update();
}

void Scene::alignObjects(Qt::Alignment flags)
{
    if (!m_primaryItem)
        return;
    QList<OpMoveXY::ItemPosition> moved;
    const QList<CanvasItem *> selected = selectedCanvasItems();
    for (CanvasItem *item : selected) {
        // The primary item is the reference and never moves.
        if (item == m_primaryItem)
            continue;
        const QPointF before = item->absolutePosition();
        item->align(flags, m_primaryItem);
        // Only items that moved beyond the tolerance are recorded, each with its position before.
        if (movedBeyondTolerance(before, item->absolutePosition()))
            moved.append({item, before});
    }
    recordMoves(moved);
}

void Scene::centerObjects(int flags)
{
    QList<CanvasItem *> targets;
    // A temporary selection group is centred as a whole; otherwise each selected item is centred
    // on its own.
    if (m_selectionGroup)
        targets.append(m_selectionGroup);
    else
        targets = selectedCanvasItems();
    QList<OpMoveXY::ItemPosition> moved;
    for (CanvasItem *item : std::as_const(targets)) {
        const QPointF before = item->absolutePosition();
        item->centerOnPoster(flags);
        if (movedBeyondTolerance(before, item->absolutePosition()))
            moved.append({item, before});
    }
    recordMoves(moved);
}

void Scene::setPrimaryItem(CanvasItem *item)
{
    if (item == m_primaryItem)
        return;
    // The raised mark moves from the old primary item to the new one.
    if (m_primaryItem)
        m_primaryItem->setRaised(false);
    m_primaryItem = item;
    if (m_primaryItem)
        m_primaryItem->setRaised(true);
    // Resize grips go on a primary item and none otherwise; the status signal gets its graphics
    // item or null.
    updateGrips(m_primaryItem ? GripSet::ResizeMode : GripSet::NoGrips);
    Q_EMIT statusSignal(m_primaryItem ? m_primaryItem->graphicsItem() : nullptr);
}

CanvasItem *Scene::gripTarget() const
{
    // A temporary selection group takes the grips instead of the primary item.
    return m_selectionGroup ? m_selectionGroup : m_primaryItem;
}

void Scene::updateGrips(int mode)
{
    if (!m_grips)
        return;
    // The requested mode is stored before the overrides below, so later refreshes ask for it
    // again, e.g. once a locked item is unlocked.
    m_gripMode = mode;
    CanvasItem *target = gripTarget();
    if (!target) {
        m_grips->detachAll();
        return;
    }
    const QList<QGraphicsItem *> selected = selectedItems();
    // A smart shape gets its smart grips only when it is the single selected item; a locked target
    // gets none.
    const bool alone = selected.size() == 1 && selected.constFirst() == target->graphicsItem();
    if (target->isLocked())
        mode = GripSet::NoGrips;
    else if (target->graphicsItem()->type() == SmartShapeType && alone)
        mode = GripSet::SmartMode;
    m_grips->attachTo(target, mode);
}

void Scene::repositionGrips()
{
    if (m_grips)
        m_grips->reposition();
}

void Scene::detachGrips()
{
    if (m_grips)
        m_grips->detachAll();
}

void Scene::showGrid(bool show)
{
    const QColor color = DisplaySettings::instance().gridColor();
    // An invalid grid colour deletes the grid, as hiding does.
    if (!show || !color.isValid()) {
        delete m_grid;
        m_grid = nullptr;
        return;
    }
    if (!m_grid) {
        m_grid = new Grid;
        m_grid->setZValue(gridZ);
        // Hidden from the start when made during output.
        m_grid->setVisible(!m_outputMode);
        addItem(m_grid);
    }
    m_grid->setColor(color);
    rebuildGrid();
}

void Scene::rebuildGrid()
{
    // The grid covers the margin rectangle; an axis whose spacing gridSpacing() turned to 0 has no
    // usable length.
    m_grid->setLines(marginRect(), gridSpacing());
}

void Scene::setOutputMode(bool on)
{
    m_outputMode = on;
    // Only the margins, grid and picture are hidden here; the paper and paper-width strip stay as
    // they are.
    for (QGraphicsItem *decoration :
         {static_cast<QGraphicsItem *>(m_marginsItem), static_cast<QGraphicsItem *>(m_grid),
          static_cast<QGraphicsItem *>(m_pictureItem)}) {
        if (decoration)
            decoration->setVisible(!on);
    }
    // Grips never show in previews, prints or exports.
    if (m_grips)
        m_grips->setSuppressed(on);
    const QList<CanvasItem *> items = canvasItems();
    for (CanvasItem *item : items) {
        // Only top-level items are told.
        if (!item->graphicsItem()->parentItem())
            item->setOutputMode(on);
    }
    // Leaving output mode brings back the grips in the stored mode.
    if (!on)
        updateGrips(m_gripMode);
    update();
    // Items may finish re-rendering through queued events; user input waits, so nothing can
    // close or edit the poster while it is being painted for output.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QSizeF Scene::gridSpacing() const
{
    const QSizeF spacing = DisplaySettings::instance().gridSpacing();
    // Non-finite lengths and those below minimumGridSpacing become 0: spacing (5, NaN) gives (5,
    // 0), so the Up and Down keys then move nothing.
    auto usable = [](double length) {
        return std::isfinite(length) && length >= minimumGridSpacing ? length : 0.0;
    };
    return QSizeF(usable(spacing.width()), usable(spacing.height()));
}

bool Scene::isSnapping() const
{
    // Off while suspended, whatever the display setting.
    return !m_snappingSuspended && DisplaySettings::instance().isSnapToGrid();
}

QPointF Scene::snapToGrid(const QPointF &point) const
{
    if (!isSnapping())
        return point;
    const QPointF snapped = DisplaySettings::instance().snapToGrid(point, gridOrigin());
    // A non-finite snap result leaves the point as given.
    return isFinitePoint(snapped) ? snapped : point;
}

QPointF Scene::itemPositionChange(CanvasItem *item, const QPointF &proposed)
{
    QGraphicsItem *graphicsItem = item->graphicsItem();
    // Exact placement comes first and skips the lock, snapping and the edge rule; only a
    // non-finite proposal is turned down.
    if (m_exactPlacement)
        return isFinitePoint(proposed) ? proposed : graphicsItem->pos();
    // Returning the current position keeps the item where it is.
    if (item->isLocked() && !m_movingLocked)
        return graphicsItem->pos();
    if (!isFinitePoint(proposed))
        return graphicsItem->pos();
    QPointF position = proposed;
    // Snapping puts the item's visible top-left corner on the grid. Items inside groups and
    // charts move with their parent and are positioned relative to it, so they are not snapped.
    if (!graphicsItem->parentItem() && isSnapping()) {
        // With a bounding rectangle starting at (-2, -2), a proposal whose corner snaps to (10, 0)
        // becomes (12, 2).
        const QPointF corner = graphicsItem->boundingRect().topLeft();
        position = snapToGrid(proposed + corner) - corner;
    }
    // The edge rule is checked on the snapped position.
    if (isRefusedPosition(graphicsItem, position))
        return graphicsItem->pos();
    return position;
}

bool Scene::isRefusedPosition(const QGraphicsItem *item, const QPointF &proposed) const
{
    const QGraphicsItem *parent = item->parentItem();
    // The move is measured in scene coordinates, through the parent for members, and applied to
    // the item's scene bounding rectangle.
    const QPointF delta = parent ? parent->mapToScene(proposed) - parent->mapToScene(item->pos())
                                 : proposed - item->pos();
    const QRectF box = item->sceneBoundingRect().translated(delta);
    const double edge = minimumVisibleExtent;
    // A chart's members must keep more than minimumVisibleExtent of themselves inside the chart on
    // every side.
    if (parent && parent->type() == ChartItemType) {
        const QRectF chart = parent->sceneBoundingRect();
        return box.right() <= chart.left() + edge || box.bottom() <= chart.top() + edge
               || box.left() >= chart.right() - edge || box.top() >= chart.bottom() - edge;
    }
    // Other items are refused only when their right edge would reach no further than
    // minimumVisibleExtent from the poster's left, or their bottom no further than that from its
    // top; nothing limits moves right or down.
    return box.right() <= edge || box.bottom() <= edge;
}

void Scene::itemGeometryChanged(CanvasItem *item)
{
    // A group's bounds are the live union of its members'.
    if (QGraphicsItem *parent = item->graphicsItem()->parentItem())
        parent->update();
    // Grips are moved to the new geometry and the status shown is refreshed.
    repositionGrips();
    Q_EMIT statusSignal(item->graphicsItem());
}

// A file dragged from outside is accepted when it is a picture, so that no item under the
// pointer has to accept it first.
void Scene::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    // Any drag carrying a local file is accepted as a copy; other drags take the default path,
    // where items beneath decide.
    if (!DroppedFiles::firstLocalFile(event->mimeData()).isEmpty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    QGraphicsScene::dragEnterEvent(event);
}

void Scene::dragMoveEvent(QGraphicsSceneDragDropEvent *event)
{
    if (!DroppedFiles::firstLocalFile(event->mimeData()).isEmpty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    QGraphicsScene::dragMoveEvent(event);
}

// A dropped poster file opens in a tab of its own; any other file is offered as a picture.
void Scene::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    const QString fileName = DroppedFiles::firstLocalFile(event->mimeData());
    if (fileName.isEmpty()) {
        QGraphicsScene::dropEvent(event);
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The extension test ignores case, so .TZF opens as a poster too; any other file is offered as
    // a picture at the drop point.
    if (fileName.endsWith(QLatin1String(".tzf"), Qt::CaseInsensitive))
        Q_EMIT addTabSignal(fileName);
    else
        Q_EMIT addPixmapSignal(fileName, event->scenePos());
}

void Scene::itemSelected(CanvasItem *item)
{
    // setPrimaryItem() does nothing for the current primary item, so the grips are refreshed here
    // in any case.
    setPrimaryItem(item);
    // A smart shape keeps its smart grips only while it is selected alone.
    updateGrips(m_primaryItem ? GripSet::ResizeMode : GripSet::NoGrips);
}

void Scene::itemDeselected(CanvasItem *item)
{
    // Losing another item can leave the primary item selected alone, which changes its grips.
    if (item != m_primaryItem) {
        updateGrips(m_primaryItem ? GripSet::ResizeMode : GripSet::NoGrips);
        return;
    }
    // The next primary item is the remaining selected one with the highest selectionSequence(); if
    // none is left it is null.
    CanvasItem *latest = nullptr;
    const QList<CanvasItem *> selected = selectedCanvasItems();
    for (CanvasItem *candidate : selected) {
        if (candidate != item
            && (!latest || candidate->selectionSequence() > latest->selectionSequence()))
            latest = candidate;
    }
    setPrimaryItem(latest);
    updateGrips(m_primaryItem ? GripSet::ResizeMode : GripSet::NoGrips);
}

void Scene::itemDestroyed(CanvasItem *item)
{
    // Grips on the item would be deleted with it as its children.
    if (m_grips)
        m_grips->detachFrom(item->graphicsItem(), false);
    // Pointers are cleared directly, without setPrimaryItem(), whose calls would reach the
    // half-destroyed item.
    if (item == m_primaryItem)
        m_primaryItem = nullptr;
    if (item == m_selectionGroup)
        m_selectionGroup = nullptr;
    // The item is half destroyed: only its address may be compared.
    m_movingItems.removeIf([item](const auto &entry) { return entry.first == item; });
}

void Scene::requestItemMenu(CanvasItem *item, const QPoint &screenPos)
{
    Q_EMIT contextMenuSignal(item->graphicsItem(), screenPos);
}

void Scene::sendDimensionSignals()
{
    Q_EMIT dimChangedSignal();
    Q_EMIT statusSignal(m_primaryItem ? m_primaryItem->graphicsItem() : nullptr);
}

QList<CanvasItem *> Scene::visibleTopLevelCanvasItems() const
{
    QList<CanvasItem *> result = canvasItems();
    result.removeIf([](const CanvasItem *item) {
        const QGraphicsItem *graphicsItem = item->graphicsItem();
        // Only top-level, visible and selectable items take part, in ascending stacking order.
        return graphicsItem->parentItem() || !graphicsItem->isVisible()
               || !(graphicsItem->flags() & QGraphicsItem::ItemIsSelectable);
    });
    return result;
}

void Scene::selectNeighbour(bool forward)
{
    const QList<CanvasItem *> candidates = visibleTopLevelCanvasItems();
    if (candidates.isEmpty())
        return;
    const qsizetype count = candidates.size();
    // With no selection, forward starts at the first candidate and backward at the last.
    qsizetype target = forward ? 0 : count - 1;
    for (qsizetype index = 0; index < count; ++index) {
        if (candidates.at(index)->graphicsItem()->isSelected()) {
            // The first selected candidate decides; adding count - 1 steps back without going
            // negative: of 4, index 0 backward gives 3 and index 3 forward gives 0.
            target = (index + (forward ? 1 : count - 1)) % count;
            break;
        }
    }
    clearSelection();
    candidates.at(target)->graphicsItem()->setSelected(true);
}

void Scene::moveSelection(const QPointF &delta)
{
    if (delta.isNull())
        return;
    QList<OpMoveXY::ItemPosition> moved;
    const QList<CanvasItem *> selected = selectedCanvasItems();
    for (CanvasItem *item : selected) {
        // Members move with their parent, except in a temporary group, where each moves itself.
        if (item->graphicsItem()->parentItem() && !item->inTemporaryGroup())
            continue;
        const QPointF before = item->absolutePosition();
        item->setPosition(item->position() + delta);
        // Compared exactly, unlike drags, so any change the position setter makes is recorded.
        if (item->absolutePosition() != before)
            moved.append({item, before});
    }
    recordMoves(moved);
}

void Scene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Only the left button starts grips, moves or rubber bands.
    if (event->button() != Qt::LeftButton) {
        QGraphicsScene::mousePressEvent(event);
        return;
    }
    // State of the previous drag is dropped at each press.
    m_movingItems.clear();
    m_movedSincePress = false;
    // A press on a grip starts its drag and goes no further: the rubber band would clear the
    // selection and the grip's parent would be grabbed and moved.
    if (pressGrip(event))
        return;
    QGraphicsItem *target = pressTarget(event->scenePos(), viewTransformOf(event, views()));
    if (CanvasItem *item = CanvasItem::asCanvasItem(target)) {
        // Qt's handling runs first, so startMoving() sees the selection this press made.
        QGraphicsScene::mousePressEvent(event);
        startMoving(item);
        Q_EMIT contextMenuSignal(target, QPoint(0, 0));
        return;
    }
    // A press on nothing of the current layer starts a rubber band, which clears the selection and
    // focus, before Qt handles the press.
    showSelectionRectangle(event->scenePos());
    Q_EMIT contextMenuSignal(nullptr, QPoint(0, 0));
    QGraphicsScene::mousePressEvent(event);
}

bool Scene::pressGrip(QGraphicsSceneMouseEvent *event)
{
    const QList<QGraphicsItem *> underPointer
        = items(event->scenePos(), Qt::IntersectsItemShape, Qt::DescendingOrder,
                viewTransformOf(event, views()));
    // Only the topmost item under the pointer can be a grip.
    Grip *grip = underPointer.isEmpty() ? nullptr : m_grips->gripOf(underPointer.constFirst());
    if (!grip)
        return false;
    grip->beginDrag();
    event->accept();
    return true;
}

void Scene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // Any move with the left button down counts, even during a grip drag.
    if (event->buttons() & Qt::LeftButton)
        m_movedSincePress = true;
    // A grip drag takes every move; Shift constrains it.
    if (m_grips->isDragging()) {
        const bool constrain = event->modifiers() & Qt::ShiftModifier;
        if (CanvasItem *changed = m_grips->dragTo(event->scenePos(), constrain))
            itemGeometryChanged(changed);
        event->accept();
        return;
    }
    if (event->buttons() & Qt::LeftButton) {
        // During a drag of items the dimensions are announced on each move.
        if (m_selectionRectangle->isVisible())
            stretchSelectionRectangle(event->scenePos());
        else if (!m_movingItems.isEmpty())
            sendDimensionSignals();
    }
    QGraphicsScene::mouseMoveEvent(event);
}

void Scene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QGraphicsScene::mouseReleaseEvent(event);
        return;
    }
    // Releasing ends grip drags and announces the new dimensions.
    if (m_grips->isDragging()) {
        m_grips->endDrags();
        sendDimensionSignals();
        event->accept();
        return;
    }
    // A rubber band selects on release; otherwise a drag of items is recorded.
    if (m_selectionRectangle->isVisible())
        hideSelectionRectangle();
    else if (!m_movingItems.isEmpty())
        finishMoving();
    // The temporary selection group handles its own release.
    const bool groupGrabsMouse
        = m_selectionGroup && mouseGrabberItem() == m_selectionGroup->graphicsItem();
    if (!groupGrabsMouse)
        QGraphicsScene::mouseReleaseEvent(event);
    // A click on the primary item brings its grips back, e.g. after it was unlocked.
    if (!m_movedSincePress && m_primaryItem
        && m_primaryItem->graphicsItem()->sceneBoundingRect().contains(event->scenePos()))
        updateGrips(std::max(m_gripMode, 0));
}

// The topmost item under the pointer that a press may act on. Items of other layers and foreign
// items of user types are passed over, so a press reaches the current layer's items beneath them.
QGraphicsItem *Scene::pressTarget(const QPointF &scenePos, const QTransform &viewTransform) const
{
    const int layerId = m_currentLayer ? m_currentLayer->id() : -1;
    const QList<QGraphicsItem *> underPointer
        = items(scenePos, Qt::IntersectsItemShape, Qt::DescendingOrder, viewTransform);
    // Candidates come topmost first and the layer tested is the hit item's own. A canvas item of
    // another layer is passed over; a standard Qt item such as the paper ends the search and comes
    // back itself, so a press there starts a rubber band.
    for (QGraphicsItem *candidate : underPointer) {
        if (const CanvasItem *item = CanvasItem::asCanvasItem(candidate)) {
            // A press on a group's member acts on the group, as Qt routes the event there.
            while (candidate->parentItem() && candidate->parentItem()->type() == GroupItemType)
                candidate = candidate->parentItem();
            if (item->layerId() == layerId)
                return candidate;
        } else if (candidate->type() <= QGraphicsItem::UserType) {
            return candidate;
        }
    }
    // Null when only foreign items of user types, or nothing, lie under the pointer.
    return nullptr;
}

void Scene::startMoving(CanvasItem *target)
{
    QList<CanvasItem *> moving = selectedCanvasItems();
    // With nothing selected, the pressed item alone is tracked.
    if (moving.isEmpty())
        moving.append(target);
    // Each entry keeps the absolute start position for the undo step.
    for (CanvasItem *item : std::as_const(moving))
        m_movingItems.append({item, item->absolutePosition()});
}

// Records the drag as one undoable move of every item it carried, or nothing when no item left
// its start position.
void Scene::finishMoving()
{
    QList<OpMoveXY::ItemPosition> moving;
    // Swapped out first, so the drag state is empty whatever follows.
    moving.swap(m_movingItems);
    // Items taken out of the scene during the drag are forgotten on removal; this also covers
    // items removed behind the scene's back, which must not end up in the history.
    moving.removeIf(
        [this](const auto &entry) { return entry.first->graphicsItem()->scene() != this; });
    // If any item moved beyond the tolerance, every tracked item goes into the one step, the
    // unmoved ones with it.
    const bool anyMoved = std::any_of(moving.cbegin(), moving.cend(), [](const auto &entry) {
        return movedBeyondTolerance(entry.second, entry.first->absolutePosition());
    });
    if (anyMoved)
        pushOperation(new OpMoveXY(moving));
    sendDimensionSignals();
}

// Drops an item leaving the scene, and the items inside it, from the items being dragged, so a
// drag that outlives a delete or an undo never records or touches them.
void Scene::forgetMovingItem(const CanvasItem *item)
{
    const QGraphicsItem *graphicsItem = item->graphicsItem();
    m_movingItems.removeIf([graphicsItem](const auto &entry) {
        const QGraphicsItem *moving = entry.first->graphicsItem();
        // Members of the leaving item go too, as they leave the scene with it.
        return moving == graphicsItem || graphicsItem->isAncestorOf(moving);
    });
}

void Scene::showSelectionRectangle(const QPointF &scenePos)
{
    clearSelection();
    // Focus is cleared explicitly, since sticky focus keeps it on a background press.
    setFocusItem(nullptr);
    update();
    m_selectionRectangle->setPos(scenePos);
    // A tiny non-zero size keeps the rectangle from being empty until the first move stretches it.
    m_selectionRectangle->setRect(0, 0, 0.000001, 0.000001);
    m_selectionRectangle->show();
    // Selected while shown; hideSelectionRectangle() deselects it.
    m_selectionRectangle->setSelected(true);
}

void Scene::stretchSelectionRectangle(const QPointF &scenePos)
{
    const QPointF extent = scenePos - m_selectionRectangle->pos();
    // Normalized so a drag up or left still gives a positive size: pressed at (50, 50) with the
    // pointer at (30, 70), the rectangle is (-20, 0, 20, 20) from the press point.
    m_selectionRectangle->setRect(QRectF(QPointF(0, 0), extent).normalized());
}

// Selects the current layer's items the rectangle touches. Members of a touched group are
// represented by their group.
void Scene::hideSelectionRectangle()
{
    const QRectF band = m_selectionRectangle->sceneBoundingRect();
    m_selectionRectangle->setSelected(false);
    m_selectionRectangle->hide();
    const int layerId = m_currentLayer ? m_currentLayer->id() : -1;
    // Items whose shape meets the band count, not only those inside it.
    const QList<QGraphicsItem *> touched = items(band, Qt::IntersectsItemShape);
    for (QGraphicsItem *graphicsItem : touched) {
        const CanvasItem *item = CanvasItem::asCanvasItem(graphicsItem);
        if (!item || item->layerId() != layerId)
            continue;
        // A touched member is skipped when its parent is touched too; a member whose parent is not
        // touched is selected alone.
        if (graphicsItem->parentItem() && touched.contains(graphicsItem->parentItem()))
            continue;
        graphicsItem->setSelected(true);
    }
}

void Scene::keyPressEvent(QKeyEvent *event)
{
    // Arrow keys move by one grid spacing, Page Up and Page Down by ten vertically; an axis with
    // spacing 0 does not move.
    const QSizeF step = gridSpacing();
    switch (event->key()) {
    case Qt::Key_Tab:
        selectNeighbour(true);
        break;
    case Qt::Key_Backtab:
        selectNeighbour(false);
        break;
    case Qt::Key_Left:
        moveSelection(QPointF(-step.width(), 0));
        break;
    case Qt::Key_Right:
        moveSelection(QPointF(step.width(), 0));
        break;
    case Qt::Key_Up:
        moveSelection(QPointF(0, -step.height()));
        break;
    case Qt::Key_Down:
        moveSelection(QPointF(0, step.height()));
        break;
    case Qt::Key_PageUp:
        moveSelection(QPointF(0, -10 * step.height()));
        break;
    case Qt::Key_PageDown:
        moveSelection(QPointF(0, 10 * step.height()));
        break;
    default:
        // Other keys go to Qt's handling and are not accepted here.
        QGraphicsScene::keyPressEvent(event);
        return;
    }
    event->accept();
}

// Tab and Backtab reach the scene here rather than as key presses; they walk the selection.
bool Scene::focusNextPrevChild(bool next)
{
    selectNeighbour(next);
    // Returning true reports the focus change as done.
    return true;
}

void Scene::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    // The first view's transform is used, whichever view the menu came from.
    const QTransform viewTransform
        = views().isEmpty() ? QTransform() : views().constFirst()->transform();
    QGraphicsItem *hit = itemAt(event->scenePos(), viewTransform);
    // The outermost ancestor decides the layer.
    while (hit && hit->parentItem())
        hit = hit->parentItem();
    if (const CanvasItem *item = CanvasItem::asCanvasItem(hit)) {
        // A menu on another layer's item is swallowed; items of the current layer, non-canvas
        // items and empty space get Qt's handling.
        if (!m_currentLayer || item->layerId() != m_currentLayer->id()) {
            event->accept();
            return;
        }
    }
    QGraphicsScene::contextMenuEvent(event);
}

// Records the items that moved as one step; nothing when none did.
void Scene::recordMoves(const QList<OpMoveXY::ItemPosition> &moved)
{
    if (moved.isEmpty())
        return;
    pushOperation(new OpMoveXY(moved));
    sendDimensionSignals();
}
