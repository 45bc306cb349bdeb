/*
 * Exercises the Scene class: its layer stack, how items are added, locked, snapped, nudged and
 * stacked, its grid, paper, margin and paper-width decorations, and its undo history. init()
 * resets the shared display settings and builds a fresh 500 x 500 mm scene with 25.4 mm margins
 * for every test, so spacing, units and snapping start from defaults. Items are TestItem instances
 * added through addItem(), which deletes any item the scene refuses. Most checks read back
 * positions, z values or the undo count of the scene's History after a single call or key press.
 */
#include "tests/support/testitem.h"

#include "document/displaysettings.h"
#include "document/grid.h"
#include "document/itemgeometry.h"
#include "document/layer.h"
#include "document/margins.h"
#include "document/scene.h"
#include "document/undo/history.h"
#include "document/undo/op.h"
#include "document/undo/opmovexy.h"
#include "platform/dialogscript.h"

#include <QGraphicsPixmapItem>
#include <QImage>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QtTest>

#include <limits>
#include <memory>

class tst_Scene : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void newSceneHasOneDefaultLayer();
    void createLayerNamesAndStacks();
    void moveLayerRenumbersAndCarriesItems_data();
    void moveLayerRenumbersAndCarriesItems();
    void removeLayerChoosesTopmost();
    void hiddenLayerRefusesItems();
    void switchingLayerLocksOtherLayers();
    void snapping_data();
    void snapping();
    void twoMillimetreRule_data();
    void twoMillimetreRule();
    void lockedItemKeepsPosition();
    void keyboardNudge_data();
    void keyboardNudge();
    void tabCyclesThroughItems();
    void gridLines();
    void gridSpacingIsBounded_data();
    void gridSpacingIsBounded();
    void paperWidthStrip_data();
    void paperWidthStrip();
    void marginsAndOutputMode();
    void hugePosterKeepsPixmapsSmall();
    void stacking();
    void pushOperationsWrapsSeveral();
    void batchRecordsOneStep();
    void fitNewItem_data();
    void fitNewItem();
    void nonFiniteGeometryIsRefused();
    void selectAllTakesTopLevelItemsOfCurrentLayer();
    void deleteSelectionIsOneStepAndKeepsLocked();

private:
    // Replaced in each init(), so no layers, items or history carry over from one test to the
    // next.
    std::unique_ptr<Scene> m_scene;
    TestItem *addItem(const QPointF &position, const QRectF &rect = QRectF(0, 0, 20, 10));
    void press(int key);
};

void tst_Scene::init()
{
    // DisplaySettings is one shared instance, and several tests change its units, spacing,
    // snapping or grid colour. It must be reset before the scene reads it.
    DisplaySettings::instance().restoreDefaults();
    m_scene = std::make_unique<Scene>();
    m_scene->setPosterSize(QSizeF(500, 500));
    // Margins of 25.4 mm on every side leave a 449.2 mm square from 25.4 to 474.6. The grid and
    // snapping checks count from that corner.
    m_scene->setMargins(QMarginsF(25.4, 25.4, 25.4, 25.4));
}

TestItem *tst_Scene::addItem(const QPointF &position, const QRectF &rect)
{
    auto *item = new TestItem(rect);
    item->setPosition(position);
    // On refusal the scene does not keep the item, so the helper deletes it and returns nullptr.
    // Callers that expect success use the result directly.
    if (!m_scene->addCanvasItemToCurrentLayer(item)) {
        delete item;
        return nullptr;
    }
    return item;
}

void tst_Scene::press(int key)
{
    // The key event goes straight to the scene, with no view and no modifiers.
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(m_scene.get(), &event);
}

void tst_Scene::newSceneHasOneDefaultLayer()
{
    // A local scene without init()'s poster size, so its poster size still reads as the invalid
    // (-1, -1).
    Scene scene;
    QCOMPARE(scene.layerCount(), 1);
    const Layer *layer = scene.currentLayer();
    QCOMPARE(layer, scene.layerAt(0));
    QCOMPARE(layer->name(), QStringLiteral("Default"));
    QCOMPARE(layer->id(), 1);
    // Layers sit at half-integer z values, the bottom one at 1.5. Layer2 is expected at 2.5, and
    // after a move the layer at index i is at i + 1.5.
    QCOMPARE(layer->z(), 1.5);
    QVERIFY(layer->isVisible());
    QCOMPARE(scene.nextLayerId(), 2);
    // The default layer is part of a new scene, not an undoable change.
    QVERIFY(!scene.history()->isModified());
    QCOMPARE(scene.posterSize(), QSizeF(-1, -1));
}

void tst_Scene::createLayerNamesAndStacks()
{
    QSignalSpy added(m_scene.get(), &Scene::layerAdded);
    // An empty name becomes "Layer" followed by the layer's id. The new layer becomes current,
    // layerAdded reports its index 1, and the creation is one undo step.
    Layer *second = m_scene->createLayer(QString());
    QCOMPARE(second->name(), QStringLiteral("Layer2"));
    QCOMPARE(second->z(), 2.5);
    QCOMPARE(m_scene->currentLayer(), second);
    QCOMPARE(added.size(), 1);
    QCOMPARE(added.first().first().toInt(), 1);
    QCOMPARE(m_scene->history()->undoCount(), 1);

    Layer *named = m_scene->createLayer(QStringLiteral("Text"));
    // Ids count up from 1, so the third layer created has id 3.
    QCOMPARE(m_scene->layerById(3), named);
    QCOMPARE(m_scene->layerByName(QStringLiteral("Layer2")), second);
    QCOMPARE(m_scene->layerByName(QStringLiteral("missing")), nullptr);
    QCOMPARE(
        m_scene->layerNames(),
        QStringList({QStringLiteral("Default"), QStringLiteral("Layer2"), QStringLiteral("Text")}));
}

void tst_Scene::moveLayerRenumbersAndCarriesItems_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("order");
    const QString a = QStringLiteral("Default");
    const QString b = QStringLiteral("Layer2");
    const QString c = QStringLiteral("Layer3");
    // Each row gives the bottom-to-top names after moving the layer at from to index to. A same
    // index, or either index out of range, leaves the order as it was.
    QTest::newRow("bottom to top") << 0 << 2 << QStringList({b, c, a});
    QTest::newRow("top to bottom") << 2 << 0 << QStringList({c, a, b});
    QTest::newRow("one up") << 1 << 2 << QStringList({a, c, b});
    QTest::newRow("same index") << 1 << 1 << QStringList({a, b, c});
    QTest::newRow("from outside") << 3 << 0 << QStringList({a, b, c});
    QTest::newRow("to outside") << 0 << -1 << QStringList({a, b, c});
}

void tst_Scene::moveLayerRenumbersAndCarriesItems()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, order);
    QList<TestItem *> items;
    items.append(addItem(QPointF(100, 100)));
    // One item per layer, each added while its layer is current.
    for (int layer = 1; layer < 3; ++layer) {
        m_scene->createLayer(QString());
        items.append(addItem(QPointF(100, 100)));
    }
    // Lifting the top item 2e-6 above its layer lets the test see that offsets are kept, and not
    // just that z is reset to the layer's value.
    items.last()->setZ(items.last()->z() + 2e-6);
    QList<double> offsets;
    // Offsets are each item's z relative to its layer before the move. After the move, each item
    // must sit at the same offset above its layer's new z.
    for (int index = 0; index < 3; ++index)
        offsets.append(items.at(index)->z() - m_scene->layerAt(index)->z());
    QSignalSpy moved(m_scene.get(), &Scene::layerMoved);

    m_scene->moveLayer(from, to);

    QCOMPARE(m_scene->layerNames(), order);
    // layerMoved fires once for a real move and never when the order stays the same.
    QCOMPARE(moved.size(), order == QStringList({"Default", "Layer2", "Layer3"}) ? 0 : 1);
    for (int index = 0; index < 3; ++index) {
        const Layer *layer = m_scene->layerAt(index);
        QCOMPARE(layer->z(), index + 1.5);
        const QList<CanvasItem *> onLayer = m_scene->itemsOfLayer(layer->id());
        QCOMPARE(onLayer.size(), 1);
        // Finds which original item ended up on this layer, so its own offset is used.
        const int itemIndex = int(items.indexOf(static_cast<TestItem *>(onLayer.first())));
        QCOMPARE(onLayer.first()->z(), layer->z() + offsets.at(itemIndex));
    }
}

void tst_Scene::removeLayerChoosesTopmost()
{
    Layer *bottom = m_scene->currentLayer();
    // With one layer left, removal is refused.
    QVERIFY(!m_scene->removeLayer());
    Layer *middle = m_scene->createLayer(QString());
    Layer *top = m_scene->createLayer(QString());
    // Moving Default from the bottom to the top gives the order Layer2, Layer3, Default. The layer
    // named bottom is now topmost.
    m_scene->moveLayer(0, 2);
    m_scene->setCurrentLayer(middle);
    QSignalSpy removed(m_scene.get(), &Scene::layerRemoved);

    QVERIFY(m_scene->removeLayer(middle));
    QCOMPARE(removed.size(), 1);
    // layerRemoved reports index 0, the removed layer's place at the bottom. The new current layer
    // is the topmost remaining one, Default.
    QCOMPARE(removed.first().first().toInt(), 0);
    QCOMPARE(m_scene->currentLayer(), bottom);
    // A second removal of the same layer returns false. Removing Default then makes Layer3, now
    // topmost, current, and the last layer stays.
    QVERIFY(!m_scene->removeLayer(middle));
    QVERIFY(m_scene->removeLayer(bottom));
    QCOMPARE(m_scene->currentLayer(), top);
    QVERIFY(!m_scene->removeLayer(top));
    QCOMPARE(m_scene->layerCount(), 1);
}

void tst_Scene::hiddenLayerRefusesItems()
{
    // DialogScript records the message requests the scene makes, so the refusal message can be
    // checked without showing a dialog.
    DialogScript script;
    m_scene->setLayerVisible(m_scene->currentLayer(), false);
    auto item = std::make_unique<TestItem>();
    QVERIFY(!m_scene->addCanvasItemToCurrentLayer(item.get()));
    // A refused item is not placed in any scene, and the unique_ptr still owns it.
    QVERIFY(!item->scene());
    QCOMPARE(script.requests().size(), 1);
    QCOMPARE(script.requests().constFirst().title, QStringLiteral("Item Add"));
    QCOMPARE(script.requests().constFirst().text,
             QStringLiteral("Cannot add item to non-visible layer."));

    // An unknown layer id means the current layer, which is hidden too.
    QVERIFY(!m_scene->addCanvasItem(item.get(), 77));
    m_scene->setLayerVisible(m_scene->currentLayer(), true);
    QVERIFY(m_scene->addCanvasItem(item.get(), 77));
    QCOMPARE(item->layerId(), m_scene->currentLayer()->id());
    // Takes the item out of the scene again before the unique_ptr deletes it at the end of the
    // test.
    m_scene->removeCanvasItem(item.get());
}

void tst_Scene::switchingLayerLocksOtherLayers()
{
    TestItem *bottomItem = addItem(QPointF(100, 100));
    Layer *bottom = m_scene->currentLayer();
    Layer *top = m_scene->createLayer(QString());
    // Once another layer is current, items of the bottom layer are no longer selectable.
    QVERIFY(!(bottomItem->flags() & QGraphicsItem::ItemIsSelectable));
    TestItem *topItem = addItem(QPointF(200, 100));
    topItem->setSelected(true);
    QCOMPARE(m_scene->primaryItem(), topItem);

    QSignalSpy changed(m_scene.get(), &Scene::layerChangedSignal);
    // Switching layers clears the selection and the primary item, strips every flag from the items
    // of the layer left behind, and makes the current layer's items movable. Setting the same
    // layer again emits nothing.
    m_scene->setCurrentLayer(bottom);
    QCOMPARE(changed.size(), 1);
    QVERIFY(m_scene->selectedItems().isEmpty());
    QCOMPARE(m_scene->primaryItem(), nullptr);
    QCOMPARE(topItem->flags(), QGraphicsItem::GraphicsItemFlags());
    QVERIFY(bottomItem->flags() & QGraphicsItem::ItemIsMovable);
    m_scene->setCurrentLayer(bottom);
    QCOMPARE(changed.size(), 1);

    // Hiding a layer hides only its own items, and it also emits a layer change.
    m_scene->setLayerVisible(top, false);
    QVERIFY(!topItem->isVisible());
    QVERIFY(bottomItem->isVisible());
    QCOMPARE(changed.size(), 2);
}

void tst_Scene::snapping_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<QSizeF>("spacing");
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<QPointF>("expected");
    // Snapping counts from the margin corner at 25.4 mm. With 6.35 mm steps, 30 is 0.72 steps past
    // the corner, which rounds to 1 step, giving 31.75.
    QTest::newRow("quarter inch") << int(UnitsInches) << QSizeF(0.25, 0.25) << QPointF(30, 30)
                                  << QPointF(31.75, 31.75);
    // x is 15 mm past the corner, 1.5 steps of 10, which rounds up to 2 and gives 45.4. y is
    // exactly 2 steps of 4 and stays at 33.4.
    QTest::newRow("millimetres, halves round up")
        << int(UnitsMillimeters) << QSizeF(10, 4) << QPointF(40.4, 33.4)
        << QPointF(35.4 + 10, 33.4);
    // 72 pt is 25.4 mm and 36 pt is 12.7 mm. x is 1.36 steps, which rounds to 1 (50.8). y is 2.72
    // steps, which rounds to 3 (63.5).
    QTest::newRow("points") << int(UnitsPoints) << QSizeF(72, 36) << QPointF(60, 60)
                            << QPointF(50.8, 63.5);
}

void tst_Scene::snapping()
{
    QFETCH(int, units);
    QFETCH(QSizeF, spacing);
    QFETCH(QPointF, position);
    QFETCH(QPointF, expected);
    DisplaySettings &config = DisplaySettings::instance();
    config.setUnits(units);
    // Grid spacing is stored in millimetres, so the spacing given in the chosen unit is converted
    // first.
    config.setGridSpacing(
        QSizeF(toMillimeters(units, spacing.width()), toMillimeters(units, spacing.height())));
    TestItem *item = addItem(QPointF(100, 100));
    item->setPosition(position);
    // With snapping off, the position is kept exactly.
    QCOMPARE(item->position(), position);

    config.setSnapToGrid(true);
    // Moves the item elsewhere first, so the next call starts from a position other than the
    // target.
    item->setPosition(QPointF(200, 200));
    item->setPosition(position);
    QCOMPARE(item->position(), expected);
    // snapPoint computes the same snapped point without moving anything.
    QCOMPARE(item->snapPoint(position), expected);
}

void tst_Scene::twoMillimetreRule_data()
{
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<bool>("accepted");
    // The item is 20 × 10 mm.
    QTest::newRow("right edge at 2 mm") << QPointF(-18, 100) << false;
    QTest::newRow("right edge just past 2 mm") << QPointF(-17.9, 100) << true;
    QTest::newRow("bottom edge at 2 mm") << QPointF(100, -8) << false;
    QTest::newRow("bottom edge just past 2 mm") << QPointF(100, -7.9) << true;
    // Far past the right edge is accepted, so these rows only find a limit at the left and top
    // edges.
    QTest::newRow("beyond the right edge") << QPointF(600, 100) << true;
}

void tst_Scene::twoMillimetreRule()
{
    QFETCH(QPointF, position);
    QFETCH(bool, accepted);
    TestItem *item = addItem(QPointF(100, 100));
    item->setPosition(position);
    QCOMPARE(item->position(), accepted ? position : QPointF(100, 100));
}

void tst_Scene::lockedItemKeepsPosition()
{
    TestItem *item = addItem(QPointF(100, 100));
    // Locking clears ItemIsMovable and makes setPosition a no-op. setMovingLocked(true) then lets
    // the locked item move again.
    item->setLocked(true);
    QVERIFY(!(item->flags() & QGraphicsItem::ItemIsMovable));
    item->setPosition(QPointF(150, 150));
    QCOMPARE(item->position(), QPointF(100, 100));
    m_scene->setMovingLocked(true);
    item->setPosition(QPointF(150, 150));
    QCOMPARE(item->position(), QPointF(150, 150));
}

void tst_Scene::keyboardNudge_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QPointF>("delta");
    // A quarter inch grid.
    QTest::newRow("page down") << int(Qt::Key_PageDown) << QPointF(0, 63.5);
    QTest::newRow("page up") << int(Qt::Key_PageUp) << QPointF(0, -63.5);
    QTest::newRow("left") << int(Qt::Key_Left) << QPointF(-6.35, 0);
    QTest::newRow("right") << int(Qt::Key_Right) << QPointF(6.35, 0);
    QTest::newRow("up") << int(Qt::Key_Up) << QPointF(0, -6.35);
    QTest::newRow("down") << int(Qt::Key_Down) << QPointF(0, 6.35);
}

void tst_Scene::keyboardNudge()
{
    QFETCH(int, key);
    QFETCH(QPointF, delta);
    DisplaySettings::instance().setGridSpacing(QSizeF(6.35, 6.35));
    TestItem *first = addItem(QPointF(200, 200));
    TestItem *second = addItem(QPointF(300, 250));
    TestItem *unselected = addItem(QPointF(100, 100));
    first->setSelected(true);
    second->setSelected(true);
    QSignalSpy dimensions(m_scene.get(), &Scene::dimChangedSignal);

    // Only selected items move. The nudge of both items is one undo step with one dimChanged
    // signal, and undo returns both.
    press(key);
    QCOMPARE(first->position(), QPointF(200, 200) + delta);
    QCOMPARE(second->position(), QPointF(300, 250) + delta);
    QCOMPARE(unselected->position(), QPointF(100, 100));
    QCOMPARE(m_scene->history()->undoCount(), 1);
    QCOMPARE(dimensions.size(), 1);

    QVERIFY(m_scene->history()->undo());
    QCOMPARE(first->position(), QPointF(200, 200));
    QCOMPARE(second->position(), QPointF(300, 250));
}

void tst_Scene::tabCyclesThroughItems()
{
    TestItem *first = addItem(QPointF(100, 100));
    TestItem *second = addItem(QPointF(200, 100));
    TestItem *third = addItem(QPointF(300, 100));
    // Hidden items are skipped. Tab goes from second back round to first, and Backtab from first
    // wraps back to second.
    third->hide();
    press(Qt::Key_Tab);
    QCOMPARE(m_scene->selectedCanvasItems(), QList<CanvasItem *>({first}));
    press(Qt::Key_Tab);
    QCOMPARE(m_scene->selectedCanvasItems(), QList<CanvasItem *>({second}));
    press(Qt::Key_Tab);
    QCOMPARE(m_scene->selectedCanvasItems(), QList<CanvasItem *>({first}));
    press(Qt::Key_Backtab);
    QCOMPARE(m_scene->selectedCanvasItems(), QList<CanvasItem *>({second}));
}

void tst_Scene::gridLines()
{
    // Half an inch over a 449.2 mm square margin rectangle: 36 lines each way.
    m_scene->showGrid(true);
    QVERIFY(m_scene->grid());
    // The grid sits at z 0.1, below every layer.
    QCOMPARE(m_scene->grid()->zValue(), 0.1);
    const QList<QLineF> lines = m_scene->grid()->lines();
    QCOMPARE(lines.size(), 72);
    QCOMPARE(lines.first(), QLineF(25.4, 25.4, 25.4, 474.6));
    QVERIFY(qFuzzyCompare(lines.at(35).x1(), 25.4 + 35 * 12.7));
    QCOMPARE(lines.at(36), QLineF(25.4, 25.4, 474.6, 25.4));

    m_scene->showGrid(false);
    QCOMPARE(m_scene->grid(), nullptr);
    // An invalid grid colour means showing the grid builds none.
    DisplaySettings::instance().setGridColor(QColor());
    m_scene->showGrid(true);
    QCOMPARE(m_scene->grid(), nullptr);
}

void tst_Scene::gridSpacingIsBounded_data()
{
    QTest::addColumn<QSizeF>("spacing");
    QTest::addColumn<int>("maximumLines");
    // The most lines any spacing may produce: maximumLinesPerAxis + 1 on each of the two axes.
    const int most = 2 * (Grid::maximumLinesPerAxis + 1);
    // Zero or negative spacing gives no lines. A non-finite spacing on one axis leaves only the
    // other axis, where 10 over 1000 gives at most 101 lines.
    QTest::newRow("zero") << QSizeF(0, 0) << 0;
    QTest::newRow("negative") << QSizeF(-5, -5) << 0;
    QTest::newRow("not a number") << QSizeF(std::nan(""), 10) << 101;
    QTest::newRow("infinite") << QSizeF(std::numeric_limits<double>::infinity(), 10) << 101;
    QTest::newRow("denormal") << QSizeF(1e-320, 1e-320) << most;
    QTest::newRow("a micrometre") << QSizeF(0.001, 0.001) << most;
    // Spacing wider than the area leaves one line per axis, at its start.
    QTest::newRow("wider than the area") << QSizeF(5000, 5000) << 2;
}

void tst_Scene::gridSpacingIsBounded()
{
    QFETCH(QSizeF, spacing);
    QFETCH(int, maximumLines);
    Grid grid;
    grid.setLines(QRectF(0, 0, 1000, 1000), spacing);
    // The message prints the actual count when the bound fails.
    QVERIFY2(grid.lines().size() <= maximumLines, qPrintable(QString::number(grid.lines().size())));
    for (const QLineF &line : grid.lines()) {
        // Every line must start at finite coordinates no further than the 1000 mm edge.
        QVERIFY(std::isfinite(line.x1()) && std::isfinite(line.y1()));
        QVERIFY(line.x1() <= 1000 && line.y1() <= 1000);
    }
}

void tst_Scene::paperWidthStrip_data()
{
    QTest::addColumn<QSizeF>("poster");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<double>("paperWidth");
    QTest::addColumn<QSize>("stripSize");
    // An invalid stripSize means no strip is expected. A portrait strip is the roll width by the
    // poster height, so 914.4 rounds to 914.
    QTest::newRow("narrow poster on the wide roll")
        << QSizeF(593.725, 800) << 0 << 914.4 << QSize(914, 800);
    QTest::newRow("poster as wide as the roll") << QSizeF(593.725, 800) << 0 << 593.725 << QSize();
    // An odd orientation is landscape. The strip then spans the poster width and the roll width
    // across, so 593.725 rounds to 594.
    QTest::newRow("landscape banner") << QSizeF(1200, 500) << 1 << 593.725 << QSize(1200, 594);
    QTest::newRow("landscape counted as 3")
        << QSizeF(1200, 500) << 3 << 593.725 << QSize(1200, 594);
    // An even orientation is portrait. A 1200 mm wide poster on a 593.725 mm roll gets no strip.
    QTest::newRow("orientation 2 is portrait") << QSizeF(1200, 500) << 2 << 593.725 << QSize();
}

void tst_Scene::paperWidthStrip()
{
    QFETCH(QSizeF, poster);
    QFETCH(int, orientation);
    QFETCH(double, paperWidth);
    QFETCH(QSize, stripSize);
    m_scene->setPosterSize(poster);
    m_scene->setOrientation(orientation);
    m_scene->setPaperWidth(paperWidth);
    QGraphicsPixmapItem *strip = m_scene->paperWidthItem();
    if (!stripSize.isValid()) {
        QCOMPARE(strip, nullptr);
        return;
    }
    QVERIFY(strip);
    QCOMPARE(strip->zValue(), -3.0);
    QCOMPARE(strip->pixmap().size(), stripSize);
    const QImage image = strip->pixmap().toImage();
    // Orientation parity decides, which matches rows 2 and 3 of the data.
    const bool portrait = orientation % 2 == 0;
    // The poster's edge in whole pixels: 593.725 + 0.5 truncates to 594, and 500 stays 500.
    const int edge = int((portrait ? poster.width() : poster.height()) + 0.5);
    // Light grey beyond the poster, with a dashed line along the poster's edge.
    const QPoint beyond = portrait ? QPoint(edge + 20, 1) : QPoint(1, edge + 20);
    QCOMPARE(QColor(image.pixel(beyond)), QColor(Qt::lightGray));
    int black = 0;
    // Samples 200 pixels along the edge. A black count strictly between 50 and 150 means a dashed
    // line, neither absent nor solid.
    for (int step = 0; step < 200; ++step) {
        const QPoint onEdge = portrait ? QPoint(edge, step) : QPoint(step, edge);
        black += QColor(image.pixel(onEdge)) == QColor(Qt::black);
    }
    QVERIFY(black > 50 && black < 150);
}

void tst_Scene::marginsAndOutputMode()
{
    QVERIFY(m_scene->marginsItem());
    // 25.4 + 449.2 puts the far margin edge at 474.6.
    QCOMPARE(m_scene->marginsItem()->rect(), QRectF(25.4, 25.4, 449.2, 449.2));
    // At this poster size the paper pixmap has one pixel per millimetre.
    QCOMPARE(m_scene->paperItem()->pixmap().size(), QSize(500, 500));
    m_scene->showGrid(true);
    m_scene->setPicture(QPixmap(10, 10));
    TestItem *item = addItem(QPointF(100, 100));
    item->setSelected(true);

    // Output mode hides the margins, grid and picture, deselects items and switches them to output
    // mode. Turning it off brings back the margins and grid.
    m_scene->setOutputMode(true);
    QVERIFY(!m_scene->marginsItem()->isVisible());
    QVERIFY(!m_scene->grid()->isVisible());
    QVERIFY(!m_scene->pictureItem()->isVisible());
    QVERIFY(item->isOutputMode());
    QVERIFY(!item->isSelected());
    m_scene->setOutputMode(false);
    QVERIFY(m_scene->marginsItem()->isVisible());
    QVERIFY(m_scene->grid()->isVisible());
    QVERIFY(!item->isOutputMode());

    // Passing nullopt drops the margins item entirely, and margins() then reads as empty.
    m_scene->setMargins(std::nullopt);
    QCOMPARE(m_scene->marginsItem(), nullptr);
    QCOMPARE(m_scene->margins(), QMarginsF());
    m_scene->setPicture(QPixmap());
    QCOMPARE(m_scene->pictureItem(), nullptr);
}

void tst_Scene::hugePosterKeepsPixmapsSmall()
{
    // A billion-millimetre poster must still give pixmaps of at most 16 Mi pixels.
    m_scene->setPosterSize(QSizeF(1e9, 1e9));
    m_scene->setPaperWidth(2e9);
    for (const QGraphicsPixmapItem *item : {m_scene->paperItem(), m_scene->paperWidthItem()}) {
        QVERIFY(item);
        const QSize size = item->pixmap().size();
        QVERIFY(qint64(size.width()) * size.height() <= 16 * 1024 * 1024);
    }
    // The small paper pixmap is still stretched to cover the full poster, to within 0.1 %.
    QVERIFY(std::abs(m_scene->paperItem()->sceneBoundingRect().width() - 1e9) < 1e9 * 1e-3);

    // NaN and negative sizes are ignored, so the previous size stays.
    m_scene->setPosterSize(QSizeF(std::nan(""), 100));
    m_scene->setPosterSize(QSizeF(-5, 100));
    QCOMPARE(m_scene->posterSize(), QSizeF(1e9, 1e9));
}

void tst_Scene::stacking()
{
    TestItem *lonely = addItem(QPointF(300, 300));
    TestItem *below = addItem(QPointF(100, 100));
    TestItem *above = addItem(QPointF(105, 102));
    lonely->setSelected(true);
    // For an item that overlaps nothing, front and back record no step. bringForward still raises
    // it by 1e-6 as one step.
    m_scene->bringToFront();
    m_scene->sendToBack();
    QCOMPARE(m_scene->history()->undoCount(), 0);
    m_scene->bringForward();
    QCOMPARE(m_scene->history()->undoCount(), 1);
    QCOMPARE(lonely->z(), 1.5 + 1e-6);
    // While selected, the graphics z value is Scene::raisedZ rather than the stored z. After the
    // selection clears, it returns to the stored z.
    QCOMPARE(lonely->zValue(), Scene::raisedZ);

    m_scene->clearSelection();
    below->setSelected(true);
    above->setZ(1.5 + 5e-6);
    // bringToFront puts below 1e-6 above the overlapping item's z. Undo restores 1.5.
    m_scene->bringToFront();
    QCOMPARE(below->z(), above->z() + 1e-6);
    QVERIFY(m_scene->history()->undo());
    QCOMPARE(below->z(), 1.5);
    m_scene->clearSelection();
    QCOMPARE(below->zValue(), 1.5);
}

void tst_Scene::pushOperationsWrapsSeveral()
{
    TestItem *item = addItem(QPointF(100, 100));
    // The null entry is skipped, so one real operation makes one step.
    m_scene->pushOperations({nullptr, new OpMoveXY({{item, QPointF(100, 100)}})});
    QCOMPARE(m_scene->history()->undoCount(), 1);
    QVERIFY(m_scene->history()->undo());
    QVERIFY(m_scene->history()->redo());
    m_scene->pushOperations(
        {new OpMoveXY({{item, QPointF(100, 100)}}), new OpMoveXY({{item, QPointF(100, 100)}})});
    // Two operations pushed together add a single step, bringing the total to 2.
    QCOMPARE(m_scene->history()->undoCount(), 2);
}

void tst_Scene::batchRecordsOneStep()
{
    QList<TestItem *> items{addItem(QPointF(50, 50)), addItem(QPointF(100, 100)),
                            addItem(QPointF(150, 150))};
    const bool lock = true;
    // Between begin and end, each item's applyLock joins one step. Undo then unlocks all three,
    // and redo locks them again.
    m_scene->beginOperationBatch();
    for (TestItem *item : items)
        item->applyLock(&lock, 1);
    m_scene->endOperationBatch();
    QCOMPARE(m_scene->history()->undoCount(), 1);
    QVERIFY(m_scene->history()->undo());
    for (TestItem *item : items)
        QVERIFY(!item->isLocked());
    QVERIFY(m_scene->history()->redo());
    for (TestItem *item : items)
        QVERIFY(item->isLocked());
}

void tst_Scene::fitNewItem_data()
{
    QTest::addColumn<QSizeF>("poster");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QSizeF>("expected");

    // The item is scaled with its aspect kept to fit a quarter of the poster on each side. On a
    // square poster the factor is min(125/20, 125/10) = 6.25, giving 125 x 62.5.
    QTest::newRow("square poster") << QSizeF(500, 500) << QRectF(0, 0, 20, 10) << QSizeF(125, 62.5);
    QTest::newRow("wide poster, height decides")
        << QSizeF(1000, 400) << QRectF(0, 0, 20, 10) << QSizeF(200, 100);
    QTest::newRow("tall poster, width decides")
        << QSizeF(400, 1000) << QRectF(0, 0, 20, 10) << QSizeF(100, 50);
    // A zero side leaves the size as it is, and the scale stays finite and positive.
    QTest::newRow("zero width stays") << QSizeF(500, 500) << QRectF(0, 0, 0, 10) << QSizeF(0, 10);
    QTest::newRow("zero height stays") << QSizeF(500, 500) << QRectF(0, 0, 20, 0) << QSizeF(20, 0);
    QTest::newRow("empty stays") << QSizeF(500, 500) << QRectF() << QSizeF(0, 0);
}

void tst_Scene::fitNewItem()
{
    QFETCH(QSizeF, poster);
    QFETCH(QRectF, rect);
    QFETCH(QSizeF, expected);
    m_scene->setPosterSize(poster);
    TestItem *item = addItem(QPointF(0, 0), rect);
    m_scene->fitNewItem(item);
    QCOMPARE(item->size(), expected);
    QVERIFY(std::isfinite(item->scale().x()) && std::isfinite(item->scale().y()));
    QVERIFY(item->scale().x() > 0 && item->scale().y() > 0);
}

void tst_Scene::nonFiniteGeometryIsRefused()
{
    TestItem *item = addItem(QPointF(100, 100));
    const ItemGeometry before = item->geometry();
    // Infinite or NaN scales are ignored. A NaN width makes applyGeometry return false, with the
    // geometry unchanged and nothing recorded.
    item->setScale(QPointF(std::numeric_limits<double>::infinity(), 1));
    item->setScale(QPointF(1, std::numeric_limits<double>::quiet_NaN()));
    QCOMPARE(item->scale(), QPointF(1, 1));
    ItemGeometry broken = before;
    broken.width = std::numeric_limits<double>::quiet_NaN();
    QVERIFY(!item->applyGeometry(broken, ItemGeometry::All));
    QCOMPARE(item->geometry(), before);
    QCOMPARE(m_scene->history()->undoCount(), 0);
}

void tst_Scene::selectAllTakesTopLevelItemsOfCurrentLayer()
{
    TestItem *first = addItem(QPointF(50, 50));
    TestItem *member = addItem(QPointF(60, 60));
    // Reparenting makes member a child of first, so member is no longer a top-level item.
    member->graphicsItem()->setParentItem(first->graphicsItem());
    m_scene->createLayer(QStringLiteral("Top"));
    TestItem *onTop = addItem(QPointF(100, 100));
    m_scene->setCurrentLayer(m_scene->layerAt(0));

    // Only top-level items of the current layer are selected. Selecting all on another layer drops
    // the earlier selection.
    m_scene->selectAll();
    QCOMPARE(m_scene->selectedCanvasItems(), QList<CanvasItem *>{first});
    m_scene->setCurrentLayer(m_scene->layerAt(1));
    m_scene->selectAll();
    QVERIFY(!first->graphicsItem()->isSelected());
    QVERIFY(onTop->graphicsItem()->isSelected());
    QVERIFY(!member->graphicsItem()->isSelected());
}

void tst_Scene::deleteSelectionIsOneStepAndKeepsLocked()
{
    TestItem *first = addItem(QPointF(50, 50));
    TestItem *member = addItem(QPointF(60, 60));
    member->graphicsItem()->setParentItem(first->graphicsItem());
    TestItem *second = addItem(QPointF(100, 100));
    TestItem *locked = addItem(QPointF(150, 150));
    const bool lock = true;
    locked->applyLock(&lock, 1);
    // Clears the history, so the count below sees only the deletion.
    m_scene->history()->clear();
    // The selection includes a child item and a locked item.
    for (TestItem *item : {first, member, second, locked})
        item->graphicsItem()->setSelected(true);
    m_scene->setPrimaryItem(second);

    // The count of live TestItems taken here is compared after undo and clearing the history, so
    // all these steps together create or destroy no items.
    const int aliveBefore = TestItem::alive();
    // One step deletes first with its child and second, clears the primary item, and keeps and
    // deselects the locked item. A second call finds nothing deletable and returns false.
    QVERIFY(m_scene->deleteSelection());
    QCOMPARE(m_scene->history()->undoCount(), 1);
    QCOMPARE(m_scene->primaryItem(), nullptr);
    QCOMPARE(m_scene->canvasItems(), QList<CanvasItem *>{locked});
    QVERIFY(!locked->graphicsItem()->isSelected());
    QVERIFY(!m_scene->deleteSelection());

    QVERIFY(m_scene->history()->undo());
    QCOMPARE(m_scene->canvasItems().size(), 4);
    // Undo restores all four items along with the parent link.
    QCOMPARE(member->graphicsItem()->parentItem(), first->graphicsItem());
    m_scene->history()->clear();
    QCOMPARE(TestItem::alive(), aliveBefore);
}

QTEST_MAIN(tst_Scene)
#include "tst_scene.moc"
