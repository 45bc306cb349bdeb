/*
 * Builds and drives one poster tab: a Scene shown in a DisplayView, framed by two Rulers in a grid
 * layout. Scene, history, view and scroll-bar signals are forwarded outward or turned into ruler
 * updates. Loading reads a poster through PosterReader, pushes its options into the settings, and
 * resizes the scene and rulers. Saving dissolves any selection group, then writes through
 * PosterWriter into a QSaveFile and commits. The saved state combines m_saved with the undo
 * history's clean flag, and the file's modification time is remembered after each load or save.
 */
#include "app/tab.h"

#include "app/config.h"
#include "app/posteroptionssettings.h"

#include "document/canvasitem.h"
#include "document/file/posterreader.h"
#include "document/file/posterwriter.h"
#include "document/postersize.h"
#include "document/scene.h"
#include "document/undo/history.h"
#include "document/undo/opinsert.h"
#include "items/groupcommands.h"
#include "items/itemfactory.h"
#include "items/pixmapitem.h"
#include "items/symbolitem.h"
#include "platform/dialogs.h"
#include "view/displayview.h"
#include "view/ruler.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QSaveFile>
#include <QScrollBar>

// Orientation and margins are set before the view gets the scene, and the size before
// applyPosterSize reads it. connectScene runs last, so signals emitted during this setup reach
// none of the tab's slots.
Tab::Tab(const QSizeF &size, int orientation, const std::optional<QMarginsF> &margins,
         millimeters paperWidth, QWidget *parent)
    : QWidget(parent)
    , m_scene(new Scene(this))
    , m_view(new DisplayView(this))
    , m_horizontalRuler(new Ruler(Qt::Horizontal, Config::instance().units(), this))
    , m_verticalRuler(new Ruler(Qt::Vertical, Config::instance().units(), this))
{
    m_scene->setOrientation(orientation);
    m_scene->setMargins(margins);
    m_view->setScene(m_scene);
    createLayout();
    showRulers(Config::instance().isShowRulers());
    m_scene->setPosterSize(size);
    applyPosterSize();
    m_scene->setPaperWidth(paperWidth);
    connectScene();
}

Tab::~Tab()
{
    // The view goes first so that it never paints a scene that is being torn down.
    delete m_view;
    m_view = nullptr;
    // The scene is deleted with the tab's children, when the tab is no longer a Tab: clearing it
    // deselects its items, and the selection signal must not reach the half-destroyed tab.
    m_scene->disconnect(this);
    m_scene->history()->disconnect(this);
}

// A two-by-two grid with the top-left cell empty, so each ruler lines up with the view's edge.
// Stretch on row and column 1 gives all extra space to the view.
void Tab::createLayout()
{
    m_horizontalRuler->setThickness(rulerThickness);
    m_verticalRuler->setThickness(rulerThickness);
    auto layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_horizontalRuler, 0, 1);
    layout->addWidget(m_verticalRuler, 1, 0);
    layout->addWidget(m_view, 1, 1);
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(1, 1);
    // The rulers filter the viewport's events, so they see what happens inside the view without
    // subclassing it.
    m_view->viewport()->installEventFilter(m_horizontalRuler);
    m_view->viewport()->installEventFilter(m_verticalRuler);
}

void Tab::connectScene()
{
    connect(m_scene, &Scene::statusSignal, this, &Tab::statusSignal);
    connect(m_scene, &Scene::addTabSignal, this, &Tab::addTabSignal);
    connect(m_scene, &Scene::addPixmapSignal, this, &Tab::addImage);
    connect(m_scene, &Scene::layerChangedSignal, this, &Tab::updateLayerActionsSignal);
    connect(m_scene, &Scene::selectionChanged, this, &Tab::selectionChangedSlot);
    connect(m_scene, &Scene::dimChangedSignal, this, &Tab::updateRulerSelection);
    connect(m_scene->history(), &History::undoEnableSignal, this, &Tab::undoEnableSignal);
    connect(m_scene->history(), &History::redoEnableSignal, this, &Tab::redoEnableSignal);
    connect(m_view, &DisplayView::zoomChangedSignal, this, &Tab::zoomChangedSlot);
    connect(m_view, &DisplayView::sizeChangedSignal, this, &Tab::sizeChangedSlot);
    // Scrolling shifts both rulers' origin; releasing a slider lets updateView trim the scene rect
    // back.
    for (QScrollBar *bar : {m_view->horizontalScrollBar(), m_view->verticalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, &Tab::updateRulerOffset);
        connect(bar, &QScrollBar::sliderReleased, this, &Tab::updateView);
    }
}

// The scene rect runs from the origin to the poster size in scene units. The rulers get the same
// extent converted from millimetres into the configured unit.
void Tab::applyPosterSize()
{
    const QSizeF size = m_scene->posterSize();
    const QRectF rect(QPointF(0, 0), size);
    m_scene->setSceneRect(rect);
    m_view->setSceneRect(rect);
    const Config &config = Config::instance();
    m_horizontalRuler->setDocumentSize(config.fromMillimeters(size.width()));
    m_verticalRuler->setDocumentSize(config.fromMillimeters(size.height()));
}

// Both must hold: an edit after saving makes the history unclean, and setSaved(false) marks the
// tab unsaved even with a clean history.
bool Tab::isSaved() const
{
    return m_saved && m_scene->history()->isClean();
}

void Tab::setSaved(bool saved)
{
    m_saved = saved;
    // Only a true value touches the history, so setSaved(false) leaves its clean state as it was.
    if (saved)
        m_scene->history()->setClean();
}

void Tab::rememberFileTime()
{
    // A missing file gives an invalid QDateTime, which is how the tab records that the file did
    // not exist.
    m_fileTime = QFileInfo(m_fileName).lastModified();
}

// Any failure returns early with m_errorString set, skipping the options, size, file name and
// saved state. On success, the history is marked clean, so the items just read count as unchanged.
bool Tab::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_errorString = tr("Could not open file \"%1\" (%2).").arg(path, file.errorString());
        return false;
    }
    PosterReader reader(m_scene, &createItem);
    if (!reader.read(&file)) {
        m_errorString = reader.errorString();
        return false;
    }
    PosterOptionsSettings::apply(reader.options());
    applyPosterSize();
    m_fileName = QFileInfo(path).absoluteFilePath();
    rememberFileTime();
    setSaved(true);
    return true;
}

bool Tab::save()
{
    // A multiple selection is stored as separate items; its dissolving is recorded.
    m_scene->pushOperation(GroupCommands::dissolveSelectionGroup(m_scene));
    // QSaveFile writes to a temporary file and replaces the target only on commit. Each failure
    // below therefore leaves the old file unchanged, though the dissolve above stays recorded.
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        m_errorString = tr("Could not write file \"%1\" (%2).").arg(m_fileName, file.errorString());
        return false;
    }
    PosterWriter writer(m_scene, PosterOptionsSettings::current());
    if (!writer.write(&file)) {
        file.cancelWriting();
        m_errorString
            = tr("Could not write file \"%1\" (%2).").arg(m_fileName, writer.errorString());
        return false;
    }
    if (!file.commit()) {
        m_errorString = tr("Could not write file \"%1\" (%2).").arg(m_fileName, file.errorString());
        return false;
    }
    // Taken after the commit, so the stored time belongs to the newly written file.
    rememberFileTime();
    Q_EMIT fileChanged(m_fileName);
    setSaved(true);
    return true;
}

// Tries the file as SVG first; a failed SymbolItem is deleted before a PixmapItem is tried. The
// pixmap gets the poster size as its fitting limit.
bool Tab::addImage(const QString &fileName, const QPointF &pos)
{
    Layer *layer = m_scene->currentLayer();
    CanvasItem *item = nullptr;
    auto *symbol = new SymbolItem(layer);
    if (symbol->loadSvgFile(fileName, nullptr)) {
        item = symbol;
    } else {
        delete symbol;
        auto *picture = new PixmapItem(layer);
        const QSizeF posterSize = m_scene->posterSize();
        if (picture->loadImageFile(fileName, &posterSize))
            item = picture;
        else
            delete picture;
    }
    if (!item) {
        Dialogs::critical(nullptr, tr("SVG File Open"),
                          tr("Could not load image file '%1'").arg(fileName));
        return false;
    }
    // Clearing first means the new item ends up as the only selected one.
    m_scene->clearSelection();
    // A refusal from the scene deletes the item and returns false, with no message to the user.
    if (!m_scene->addCanvasItemToCurrentLayer(item)) {
        delete item;
        return false;
    }
    // The insertion is pushed as an undoable operation before the item is placed at the drop
    // position and selected.
    m_scene->pushOperation(new OpInsert(item));
    item->setPosition(pos);
    item->graphicsItem()->setSelected(true);
    Q_EMIT updateActionsSignal();
    return true;
}

void Tab::applySettings()
{
    const Config &config = Config::instance();
    m_scene->showGrid(config.isShowGrid());
    m_scene->setMargins(m_scene->margins());
    m_scene->setOutputMode(false);
}

// The rulers switch units first, then the scene re-sends its dimension signals after the change.
void Tab::applyUnits()
{
    const int units = Config::instance().units();
    m_horizontalRuler->setUnits(units);
    m_verticalRuler->setUnits(units);
    m_scene->sendDimensionSignals();
}

void Tab::showRulers(bool show)
{
    m_horizontalRuler->setVisible(show);
    m_verticalRuler->setVisible(show);
}

bool Tab::canExportToVff() const
{
    // The printer holds the four smallest poster sizes only on its narrow roll.
    if (m_scene->paperWidth() != Vexa::wideRollWidth)
        return true;
    // The size is compared in portrait form, so a landscape 900 x 600 poster is looked up as 600 x
    // 900 against the first four posterSizes() entries.
    QSizeF portrait = m_scene->posterSize();
    if (!m_scene->isPortrait())
        portrait.transpose();
    for (int row = 0; row < 4; ++row) {
        const Vexa::PosterSize size = Vexa::PosterSize::inMillimeters(Vexa::posterSizes().at(row));
        if (QSizeF(size.width(), size.height()) == portrait)
            return false;
    }
    return true;
}

double Tab::zoom() const
{
    return m_view->zoom();
}

void Tab::zoomIn()
{
    m_view->zoomIn();
}

void Tab::zoomOut()
{
    m_view->zoomOut();
}

void Tab::zoomToWindow()
{
    m_view->zoomToFit();
}

// A selection group takes precedence over the primary item when scrolling into view. The rulers'
// length, offset and selection are then recomputed before the zoom is passed on.
void Tab::zoomChangedSlot(qreal zoom)
{
    CanvasItem *primary
        = m_scene->selectionGroup() ? m_scene->selectionGroup() : m_scene->primaryItem();
    if (primary)
        ensureVisibleSlot(primary->graphicsItem());
    sizeChangedSlot();
    updateRulerOffset();
    updateRulerSelection();
    Q_EMIT zoomChangedSignal(zoom);
}

// Viewport pixels divided by the view's scale give the visible scene length: 800 px at scale 2
// shows 400 units, converted for the ruler. A zero or negative scale is skipped to avoid dividing
// by it.
void Tab::sizeChangedSlot()
{
    const QTransform transform = m_view->transform();
    const QSize viewport = m_view->viewport()->size();
    const Config &config = Config::instance();
    if (transform.m11() > 0.0)
        m_horizontalRuler->setSize(config.fromMillimeters(viewport.width() / transform.m11()));
    if (transform.m22() > 0.0)
        m_verticalRuler->setSize(config.fromMillimeters(viewport.height() / transform.m22()));
}

void Tab::selectionChangedSlot()
{
    Q_EMIT selectionChangedSignal();
    m_scene->sendDimensionSignals();
}

// The rect is clipped to what the viewport can show, so a 1000-unit-wide item in a 400-unit view
// brings its first 400 units into view. Margins are zero.
void Tab::ensureVisibleSlot(const QRectF &rect)
{
    const QTransform transform = m_view->transform();
    const QSize viewport = m_view->viewport()->size();
    QRectF visible = rect;
    if (transform.m11() > 0.0)
        visible.setWidth(std::min(visible.width(), viewport.width() / transform.m11()));
    if (transform.m22() > 0.0)
        visible.setHeight(std::min(visible.height(), viewport.height() / transform.m22()));
    m_view->ensureVisible(visible, 0, 0);
}

// The rect is built from the item's position and its bounding size; a null item is ignored.
void Tab::ensureVisibleSlot(const QGraphicsItem *item)
{
    if (item)
        ensureVisibleSlot(QRectF(item->pos(), item->boundingRect().size()));
}

// After a scroll, a scene rect that grew into negative coordinates is trimmed back to 0 on the
// left or top. This happens unless the selection still reaches there, or always when nothing is
// selected: a left edge of -50 with the selection starting at 10 becomes 0.
void Tab::updateView()
{
    QRectF sceneRect = m_scene->sceneRect();
    QRectF selected;
    for (CanvasItem *item : m_scene->selectedCanvasItems())
        selected |= item->graphicsItem()->sceneBoundingRect();
    bool changed = false;
    if (sceneRect.left() < 0.0 && (selected.isNull() || selected.left() >= 0.0)) {
        sceneRect.setLeft(0.0);
        changed = true;
    }
    if (sceneRect.top() < 0.0 && (selected.isNull() || selected.top() >= 0.0)) {
        sceneRect.setTop(0.0);
        changed = true;
    }
    if (changed)
        m_scene->setSceneRect(sceneRect);
    m_scene->update();
}

void Tab::updateRulerOffset()
{
    const QPoint origin = m_view->mapFromScene(QPointF(0, 0));
    m_horizontalRuler->translateRuler(origin);
    m_verticalRuler->translateRuler(origin);
}

// The selection's union is mapped to viewport pixels relative to the scene origin: origin at x 30
// and selection at pixels 130 to 230 give a span of 100 to 200. With nothing selected, start
// equals end, so the span is empty.
void Tab::updateRulerSelection()
{
    QRectF selected;
    for (CanvasItem *item : m_scene->selectedCanvasItems())
        selected |= item->graphicsItem()->sceneBoundingRect();
    const QPoint origin = m_view->mapFromScene(QPointF(0, 0));
    const QRect mapped = m_view->mapFromScene(selected).boundingRect().translated(-origin);
    m_horizontalRuler->setSelectionStart(mapped.left());
    m_horizontalRuler->setSelectionEnd(selected.isNull() ? mapped.left() : mapped.right());
    m_verticalRuler->setSelectionStart(mapped.top());
    m_verticalRuler->setSelectionEnd(selected.isNull() ? mapped.top() : mapped.bottom());
}
