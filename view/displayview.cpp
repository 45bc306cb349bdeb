/*
 * Shows a poster scene at a zoom held in m_zoom, always applied as a uniform scale of
 * pixelsPerMillimeterAtZoom1 times that zoom, and announces each change through zoomChangedSignal.
 * zoomIn and zoomOut walk a fixed table of steps, with fitZoom as the lower bound when zooming
 * out. The wheel either zooms or scrolls, by whole notches only. Drags of palette builders or
 * clip-art resources are taken as copies. On drop they become canvas items in the current layer of
 * the scene, each pushed as its own insert operation and placed at the drop point.
 */
#include "view/displayview.h"

#include "document/canvasitem.h"
#include "document/scene.h"
#include "document/undo/opinsert.h"
#include "items/itembuilder.h"
#include "items/pathitembuildermimedata.h"
#include "items/resourcemodelmimedata.h"
#include "items/symbolitem.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Ascending zoom factors; zoomIn and zoomOut move to the nearest entry above or below the current
// zoom.
constexpr std::array<double, 60> zoomStepTable{
    0.001, 0.002, 0.0025, 0.003, 0.004, 0.005, 0.006, 0.007, 0.0075, 0.008, 0.009, 0.01,
    0.02,  0.025, 0.03,   0.04,  0.05,  0.06,  0.07,  0.075, 0.08,   0.09,  0.1,   0.2,
    0.25,  0.3,   0.4,    0.5,   0.6,   0.7,   0.75,  0.8,   0.9,    1.0,   1.1,   1.2,
    1.25,  1.3,   1.4,    1.5,   1.6,   1.7,   1.75,  1.8,   1.9,    2.0,   2.2,   2.4,
    2.5,   2.6,   2.8,    3.0,   4.0,   5.0,   6.0,   7.0,   7.5,    8.0,   9.0,   10.0};

// The angleDelta amount that counts as one wheel notch.
constexpr int wheelNotch = 120;

} // namespace

DisplayView::DisplayView(QWidget *parent)
    : QGraphicsView(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setCursor(Qt::ArrowCursor);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setRenderHints(QPainter::RenderHints());
    setFrameShape(QFrame::NoFrame);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setResizeAnchor(QGraphicsView::AnchorViewCenter);
    setAcceptDrops(true);
    // The view starts at zoom 1, which matches the m_zoom default.
    setTransform(QTransform::fromScale(pixelsPerMillimeterAtZoom1, pixelsPerMillimeterAtZoom1));
}

std::span<const double> DisplayView::zoomSteps()
{
    return zoomStepTable;
}

void DisplayView::setZoom(double zoom)
{
    // Zero, negative, NaN and infinite zooms are ignored, and so is the current zoom, so the
    // signal fires only on a real change.
    if (zoom == m_zoom || !(zoom > 0.0) || !std::isfinite(zoom))
        return;
    m_zoom = zoom;
    const double scale = zoom * pixelsPerMillimeterAtZoom1;
    if (transform().m11() != scale || transform().m22() != scale)
        setTransform(QTransform::fromScale(scale, scale));
    Q_EMIT zoomChangedSignal(zoom);
}

void DisplayView::zoomIn()
{
    // Picks the first step strictly above the current zoom: from 1.0 or from 1.05 that is 1.1. At
    // or above 10.0, the zoom becomes 10.0.
    for (double step : zoomStepTable) {
        if (step > m_zoom) {
            setZoom(step);
            return;
        }
    }
    setZoom(zoomStepTable.back());
}

void DisplayView::zoomOut()
{
    double chosen = zoomStepTable.front();
    // Walks from the largest step downward, stopping before the first entry, which serves as the
    // fallback; from 1.0 it picks 0.9. The result is raised to fitZoom, so with a fit zoom of 1.2,
    // zooming out from 1.5 lands on 1.2 and not on 1.4.
    for (auto step = zoomStepTable.rbegin(); step != zoomStepTable.rend() - 1; ++step) {
        if (*step < m_zoom) {
            chosen = *step;
            break;
        }
    }
    setZoom(std::max(chosen, fitZoom()));
}

double DisplayView::fitZoom() const
{
    auto poster = qobject_cast<Scene *>(scene());
    // Without a Scene, or with a poster of no area, the current zoom is returned, so zoomToFit
    // does nothing and zoomOut stays where it is.
    if (!poster)
        return m_zoom;
    const QSizeF size = poster->posterSize();
    if (!(size.width() > 0.0) || !(size.height() > 0.0))
        return m_zoom;
    const QSize viewport = maximumViewportSize();
    // The smaller ratio makes both sides fit, measured in pixels per scene unit, and it is then
    // divided back into a zoom. An 800 by 600 viewport and a 200 by 300 poster give ratios 4 and
    // 2, so the zoom is 2 / 3.78, about 0.53.
    const double fit = std::min(viewport.height() / size.height(), viewport.width() / size.width());
    return fit > 0.0 ? fit / pixelsPerMillimeterAtZoom1 : m_zoom;
}

void DisplayView::zoomToFit()
{
    const double fit = fitZoom();
    if (fit != m_zoom)
        setZoom(fit);
}

void DisplayView::wheelEvent(QWheelEvent *event)
{
    // Integer division truncates toward zero and the rest is kept, so two deltas of 60 make one
    // notch, and -200 gives -1 notch with -80 left over.
    m_wheelRemainder += event->angleDelta().y();
    const int notches = m_wheelRemainder / wheelNotch;
    m_wheelRemainder -= notches * wheelNotch;
    if (event->modifiers() & Qt::ControlModifier) {
        // With Ctrl held, each notch up is one zoomIn step and each notch down is one zoomOut
        // step.
        for (int i = 0; i < notches; ++i)
            zoomIn();
        for (int i = 0; i < -notches; ++i)
            zoomOut();
    } else {
        scrollByNotches(notches);
    }
    event->accept();
}

void DisplayView::scrollByNotches(int notches)
{
    if (notches == 0)
        return;
    QScrollBar *bar = verticalScrollBar();
    // Each notch moves a twenty-fourth of the scroll range. A positive notch count gives a
    // negative distance, so turning the wheel forward moves toward the top. With a range of 0 to
    // 2400, one notch is 100.
    const double distance = std::round(notches * double(bar->minimum() - bar->maximum()) / 24.0);
    // The target is clamped to the bar's range, and setValue is called only when the target
    // differs from the current value.
    const int position = std::clamp(bar->value() + int(distance), bar->minimum(), bar->maximum());
    if (position != bar->value())
        bar->setValue(position);
}

void DisplayView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    Q_EMIT sizeChangedSignal();
}

namespace {

bool isItemDrag(const QMimeData *mimeData)
{
    // A null mime data is not an item drag.
    return mimeData
           && (mimeData->hasFormat(PathItemBuilderMimeData::formatName)
               || mimeData->hasFormat(ResourceModelMimeData::formatName));
}

} // namespace

// Palette entries and clip-art resources are accepted as copies only: a move would ask the
// source to remove its rows.
void DisplayView::dragEnterEvent(QDragEnterEvent *event)
{
    if (isItemDrag(event->mimeData()) && (event->possibleActions() & Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    QGraphicsView::dragEnterEvent(event);
}

void DisplayView::dragMoveEvent(QDragMoveEvent *event)
{
    if (isItemDrag(event->mimeData()) && (event->possibleActions() & Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    QGraphicsView::dragMoveEvent(event);
}

void DisplayView::dropEvent(QDropEvent *event)
{
    const QMimeData *mimeData = event->mimeData();
    if (!isItemDrag(mimeData)) {
        QGraphicsView::dropEvent(event);
        return;
    }
    // Item drops are accepted as copies even when the scene is not a Scene; in that case nothing
    // is inserted.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    auto *poster = qobject_cast<Scene *>(scene());
    if (!poster)
        return;
    const QPointF scenePos = mapToScene(event->position().toPoint());
    // When none of the builders is interactive, the items are inserted at once.
    if (const auto *builders = qobject_cast<const PathItemBuilderMimeData *>(mimeData)) {
        const QList<const ItemBuilder *> list = builders->builders();
        const bool asks = std::any_of(list.cbegin(), list.cend(), [](const ItemBuilder *builder) {
            return builder && builder->isInteractive();
        });
        if (!asks) {
            insertBuiltItems(poster, list, scenePos);
            return;
        }
        // A builder that opens a dialog runs after the drag has ended and released the pointer.
        QPointer<Scene> target(poster);
        // The QPointer drops the insertion if the scene is destroyed before the queued call runs.
        QMetaObject::invokeMethod(
            this,
            [this, target, list, scenePos] {
                if (target)
                    insertBuiltItems(target, list, scenePos);
            },
            Qt::QueuedConnection);
        return;
    }
    if (const auto *resources = qobject_cast<const ResourceModelMimeData *>(mimeData)) {
        QList<QByteArray> documents;
        for (const ResourceModelMimeData::Resource &resource : resources->resources())
            documents.append(resource.svgData);
        insertResources(poster, documents, scenePos);
    }
}

// Each dropped item is its own undo step and lands with its origin at the drop point.
void DisplayView::insertBuiltItems(Scene *scene, const QList<const ItemBuilder *> &builders,
                                   const QPointF &scenePos)
{
    // The selection is cleared once, before the loop, so every item from this drop ends up
    // selected.
    scene->clearSelection();
    for (const ItemBuilder *builder : builders) {
        CanvasItem *item = builder ? builder->build() : nullptr;
        if (!item)
            continue;
        // Until the scene takes the item it belongs to this method, so a refused item is deleted
        // here.
        if (!scene->addCanvasItemToCurrentLayer(item)) {
            delete item;
            continue;
        }
        scene->pushOperation(new OpInsert(item));
        // fitNewItem runs before setPos, so the item is moved to the drop point after it has been
        // fitted.
        scene->fitNewItem(item);
        item->graphicsItem()->setPos(scenePos);
        item->graphicsItem()->setSelected(true);
        setFocus();
        item->graphicsItem()->setFocus();
    }
}

void DisplayView::insertResources(Scene *scene, const QList<QByteArray> &documents,
                                  const QPointF &scenePos)
{
    const QSizeF posterSize = scene->posterSize();
    for (const QByteArray &document : documents) {
        auto *symbol = new SymbolItem(nullptr);
        // A document that does not render was already reported; an empty symbol would only get
        // a scale that spoils the poster.
        if (!symbol->setSvgBytes(document, &posterSize)
            || !scene->addCanvasItemToCurrentLayer(symbol)) {
            delete symbol;
            continue;
        }
        scene->pushOperation(new OpInsert(symbol));
        scene->fitNewItem(symbol);
        // The selection is cleared for each symbol, so after a drop of several only the last one
        // stays selected.
        scene->clearSelection();
        symbol->setPos(scenePos);
        symbol->setSelected(true);
    }
}
