/*
 * Drives the scene with synthetic mouse events through a real QGraphicsView to test pressing,
 * dragging, rubber-band selection and clicks on empty paper. init() shows a 300 x 200 mm scene
 * unscaled in a view with top-left alignment and no frame or scroll bars, with snapping off.
 * BoxItem is a minimal canvas item whose item changes pass through filterItemChange, and
 * ForeignItem is a user-type item that is not a canvas item. The helpers turn scene points into
 * press, move and release events on the viewport. Tests then read the selection, primary item,
 * positions, contextMenuSignal arguments and undo count.
 */
#include "document/canvasitem.h"
#include "document/displaysettings.h"
#include "document/layer.h"
#include "document/scene.h"
#include "document/selectionrectangle.h"
#include "document/undo/history.h"
#include "document/undo/opdelete.h"
#include "document/undo/opinsert.h"

#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// A 20 x 10 mm canvas item without pen, so its shape is its rectangle.
class BoxItem : public QGraphicsRectItem, public CanvasItem
{
public:
    explicit BoxItem(const QString &name)
        : QGraphicsRectItem(0, 0, 20, 10)
        , CanvasItem(this, nullptr)
    {
        // Without a pen, the shape and hit area are exactly the 20 x 10 rectangle. Data key 0
        // holds the name that namesOf reads back.
        setPen(Qt::NoPen);
        setData(0, name);
    }

    int type() const override { return ShapeItemType; }
    CanvasItem *clone(Layer *) const override { return nullptr; }
    bool readBody(QDataStream &, uint) override { return false; }
    bool rebuild() override { return true; }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override
    {
        // Every change first goes through the canvas item's filter, which may alter the value
        // before the rectangle item applies it.
        return QGraphicsRectItem::itemChange(change, filterItemChange(change, value));
    }
};

// An item of a user type that is no canvas item, such as a grip or a helper drawn by a tool.
class ForeignItem : public QGraphicsRectItem
{
public:
    using QGraphicsRectItem::QGraphicsRectItem;
    // A type above UserType that is not a canvas item.
    int type() const override { return QGraphicsItem::UserType + 100; }
};

// Sorting makes the comparison independent of the order selectedItems returns.
QStringList namesOf(const QList<QGraphicsItem *> &items)
{
    QStringList names;
    for (const QGraphicsItem *item : items)
        names.append(item->data(0).toString());
    names.sort();
    return names;
}

} // namespace

class tst_SceneMouse : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void pressPicksItemOfCurrentLayer_data();
    void pressPicksItemOfCurrentLayer();
    void dragRecordsOneMove_data();
    void dragRecordsOneMove();
    void rubberBandSelects_data();
    void rubberBandSelects();
    void clickOnPaperClearsSelection();
    void removalDuringDrag_data();
    void removalDuringDrag();

private:
    BoxItem *addBox(const QString &name, const QPointF &position);
    void sendMouse(QEvent::Type type, const QPointF &scenePos, Qt::MouseButtons buttons);
    void press(const QPointF &scenePos);
    void moveTo(const QPointF &scenePos);
    void release(const QPointF &scenePos);
    void drag(const QList<QPointF> &path);

    std::unique_ptr<Scene> m_scene;
    std::unique_ptr<QGraphicsView> m_view;
};

void tst_SceneMouse::initTestCase()
{
    // Registering QGraphicsItem * lets QSignalSpy store the item argument of contextMenuSignal.
    qRegisterMetaType<QGraphicsItem *>();
}

void tst_SceneMouse::init()
{
    DisplaySettings::instance().restoreDefaults();
    // Snapping is off, so drags move items by the exact mouse distance.
    DisplaySettings::instance().setSnapToGrid(false);
    m_scene = std::make_unique<Scene>();
    m_scene->setPosterSize(QSizeF(300, 200));
    m_scene->setSceneRect(0, 0, 300, 200);
    // One pixel per millimetre, so whole pixels are whole millimetres.
    m_view = std::make_unique<QGraphicsView>(m_scene.get());
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->resize(320, 220);
    m_view->show();
    // Waits until the view is exposed, so events reach a mapped viewport.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void tst_SceneMouse::cleanup()
{
    // Destroys the view before the scene it shows.
    m_view.reset();
    m_scene.reset();
}

BoxItem *tst_SceneMouse::addBox(const QString &name, const QPointF &position)
{
    auto *item = new BoxItem(name);
    item->setPosition(position);
    if (!m_scene->addCanvasItemToCurrentLayer(item)) {
        delete item;
        return nullptr;
    }
    return item;
}

void tst_SceneMouse::sendMouse(QEvent::Type type, const QPointF &scenePos, Qt::MouseButtons buttons)
{
    QWidget *viewport = m_view->viewport();
    const QPointF local = m_view->mapFromScene(scenePos);
    // Moves carry no button. The buttons state says the left button is held during press and move
    // and released on release.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, viewport->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

void tst_SceneMouse::press(const QPointF &scenePos)
{
    sendMouse(QEvent::MouseButtonPress, scenePos, Qt::LeftButton);
}

void tst_SceneMouse::moveTo(const QPointF &scenePos)
{
    sendMouse(QEvent::MouseMove, scenePos, Qt::LeftButton);
}

void tst_SceneMouse::release(const QPointF &scenePos)
{
    sendMouse(QEvent::MouseButtonRelease, scenePos, Qt::NoButton);
}

// Presses at the first point, moves through the others and releases at the last.
void tst_SceneMouse::drag(const QList<QPointF> &path)
{
    press(path.constFirst());
    for (const QPointF &point : path.mid(1))
        moveTo(point);
    release(path.constLast());
}

void tst_SceneMouse::pressPicksItemOfCurrentLayer_data()
{
    QTest::addColumn<bool>("obstacleOnOtherLayer");
    QTest::newRow("canvas item of another layer above") << true;
    QTest::newRow("foreign user-type item above") << false;
}

// A press passes over what lies above the current layer's item: that item is selected, reported
// to the stroke-and-fill panel, and dragged, while the item above stays put.
void tst_SceneMouse::pressPicksItemOfCurrentLayer()
{
    QFETCH(bool, obstacleOnOtherLayer);
    // The box covers 50 to 70 by 50 to 60. The press at (55, 52) also falls inside the obstacle's
    // 45 to 65 by 45 to 55, whichever obstacle is used.
    BoxItem *below = addBox("below", QPointF(50, 50));
    QGraphicsItem *above = nullptr;
    if (obstacleOnOtherLayer) {
        Layer *bottom = m_scene->currentLayer();
        m_scene->createLayer("Top");
        above = addBox("above", QPointF(45, 45));
        m_scene->setCurrentLayer(bottom);
    } else {
        above = new ForeignItem(QRectF(45, 45, 20, 10));
        above->setZValue(100);
        m_scene->addItem(above);
    }
    // Confirms the obstacle really lies above the box.
    QVERIFY(above->zValue() > below->graphicsItem()->zValue());
    const QPointF abovePosition = above->pos();
    QSignalSpy menu(m_scene.get(), &Scene::contextMenuSignal);

    // The drag adds (10, 10) in total, so the box ends at (60, 60). The press reports the box once
    // to contextMenuSignal, at point (0, 0).
    drag({QPointF(55, 52), QPointF(60, 57), QPointF(65, 62)});

    QVERIFY(below->isSelected());
    QVERIFY(!above->isSelected());
    QCOMPARE(m_scene->primaryItem(), below);
    QCOMPARE(menu.count(), 1);
    QCOMPARE(menu.constFirst().at(0).value<QGraphicsItem *>(), below);
    QCOMPARE(menu.constFirst().at(1).toPoint(), QPoint(0, 0));
    QCOMPARE(below->position(), QPointF(60, 60));
    QCOMPARE(above->pos(), abovePosition);
}

void tst_SceneMouse::dragRecordsOneMove_data()
{
    QTest::addColumn<QPointF>("dropOffset");
    QTest::addColumn<bool>("recorded");
    // A zero offset still emits dimChanged during the drag but records no step.
    QTest::newRow("dropped where they started") << QPointF(0, 0) << false;
    QTest::newRow("dropped elsewhere") << QPointF(30, 20) << true;
}

// One drag of a multiple selection is one undo step for all its items, and a drag that ends where
// it began is no step at all.
void tst_SceneMouse::dragRecordsOneMove()
{
    QFETCH(QPointF, dropOffset);
    QFETCH(bool, recorded);
    BoxItem *first = addBox("first", QPointF(50, 50));
    BoxItem *second = addBox("second", QPointF(120, 80));
    first->setSelected(true);
    second->setSelected(true);
    History *history = m_scene->history();
    const int before = history->undoCount();
    QSignalSpy dimensions(m_scene.get(), &Scene::dimChangedSignal);

    // The grip lies inside first (50 to 70 by 50 to 60), and both selected items move with it.
    const QPointF grip(60, 55);
    drag({grip, grip + QPointF(15, 10), grip + dropOffset});

    QCOMPARE(first->position(), QPointF(50, 50) + dropOffset);
    QCOMPARE(second->position(), QPointF(120, 80) + dropOffset);
    QCOMPARE(history->undoCount(), before + (recorded ? 1 : 0));
    QVERIFY(!dimensions.isEmpty());
    if (!recorded)
        return;
    QVERIFY(history->undo());
    QCOMPARE(first->position(), QPointF(50, 50));
    QCOMPARE(second->position(), QPointF(120, 80));
    QVERIFY(history->redo());
    QCOMPARE(first->position(), QPointF(50, 50) + dropOffset);
    QCOMPARE(second->position(), QPointF(120, 80) + dropOffset);
}

void tst_SceneMouse::rubberBandSelects_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QStringList>("selected");
    // a covers 50 to 70 by 50 to 60, b covers 150 to 170 by 50 to 60, and other, on layer Top,
    // covers 50 to 70 by 120 to 130. b starts selected and is dropped unless the band touches it.
    QTest::newRow("touching one item") << QPointF(40, 40) << QPointF(55, 55) << QStringList{"a"};
    QTest::newRow("drawn backwards") << QPointF(75, 65) << QPointF(65, 55) << QStringList{"a"};
    QTest::newRow("touching two items")
        << QPointF(40, 40) << QPointF(160, 55) << QStringList{"a", "b"};
    QTest::newRow("touching nothing") << QPointF(100, 100) << QPointF(110, 110) << QStringList();
    QTest::newRow("touching another layer's item only")
        << QPointF(40, 115) << QPointF(60, 125) << QStringList();
}

// A drag from empty paper selects what the band touches on the current layer, and only that.
void tst_SceneMouse::rubberBandSelects()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(QStringList, selected);
    addBox("a", QPointF(50, 50));
    BoxItem *b = addBox("b", QPointF(150, 50));
    Layer *bottom = m_scene->currentLayer();
    m_scene->createLayer("Top");
    addBox("other", QPointF(50, 120));
    m_scene->setCurrentLayer(bottom);
    b->setSelected(true);
    const int before = m_scene->history()->undoCount();

    press(from);
    // The band appears as soon as the press lands on empty paper.
    QVERIFY(m_scene->selectionRectangle()->isVisible());
    moveTo((from + to) / 2);
    moveTo(to);
    // The band is the normalized rectangle between press and pointer, so a backwards drag gives
    // the same rectangle.
    QCOMPARE(m_scene->selectionRectangle()->sceneBoundingRect(), QRectF(from, to).normalized());
    release(to);

    QCOMPARE(namesOf(m_scene->selectedItems()), selected);
    QVERIFY(!m_scene->selectionRectangle()->isVisible());
    // Rubber-band selection records no undo step.
    QCOMPARE(m_scene->history()->undoCount(), before);
}

// A click on empty paper drops the selection and tells the panel that nothing is targeted.
void tst_SceneMouse::clickOnPaperClearsSelection()
{
    BoxItem *item = addBox("item", QPointF(50, 50));
    item->setSelected(true);
    QCOMPARE(m_scene->primaryItem(), item);
    QSignalSpy menu(m_scene.get(), &Scene::contextMenuSignal);

    // The point (200, 150) lies on no item.
    press(QPointF(200, 150));
    release(QPointF(200, 150));

    QVERIFY(m_scene->selectedItems().isEmpty());
    QCOMPARE(m_scene->primaryItem(), nullptr);
    QCOMPARE(menu.count(), 1);
    QCOMPARE(menu.constFirst().at(0).value<QGraphicsItem *>(), nullptr);
    QCOMPARE(menu.constFirst().at(1).toPoint(), QPoint(0, 0));
    QVERIFY(!m_scene->selectionRectangle()->isVisible());
    QCOMPARE(item->position(), QPointF(50, 50));
}

void tst_SceneMouse::removalDuringDrag_data()
{
    QTest::addColumn<QString>("removal");
    QTest::addColumn<bool>("grabbed");
    for (const char *removal : {"delete command", "undo of insertion", "item destroyed"}) {
        QTest::addRow("%s, other item", removal) << QString(removal) << false;
        QTest::addRow("%s, grabbed item", removal) << QString(removal) << true;
    }
}

// An item that leaves the scene in the middle of a drag is left out of the recorded move, so the
// history never refers to it, even after it is deleted.
void tst_SceneMouse::removalDuringDrag()
{
    QFETCH(QString, removal);
    QFETCH(bool, grabbed);
    const bool destroyed = removal == "item destroyed";
    BoxItem *survivor = addBox("survivor", QPointF(50, 50));
    // OpInsert puts the survivor's insertion in the history. The victim's insertion is pushed only
    // when undo, not deletion, will remove it.
    m_scene->pushOperation(new OpInsert(survivor));
    BoxItem *victim = addBox("victim", QPointF(120, 80));
    if (!destroyed)
        m_scene->pushOperation(new OpInsert(victim));
    // Larger than the grips on the primary item, so the press lands on the item itself.
    survivor->setRect(0, 0, 60, 30);
    victim->setRect(0, 0, 60, 30);
    survivor->setSelected(true);
    victim->setSelected(true);
    History *history = m_scene->history();

    const QPointF grip = grabbed ? QPointF(150, 95) : QPointF(80, 65);
    press(grip);
    moveTo(grip + QPointF(15, 10));
    const QPointF victimAtRemoval = victim->position();
    if (removal == "delete command") {
        // Removing the victim and pushing OpDelete leaves the victim owned by the history, so its
        // position can still be read after undo.
        m_scene->removeCanvasItem(victim);
        m_scene->pushOperation(new OpDelete({victim}));
    } else if (removal == "undo of insertion") {
        // The last step is the victim's OpInsert, so undo takes the victim out of the scene.
        QVERIFY(history->undo());
    } else {
        delete victim;
        victim = nullptr;
    }
    // Counted after the removal, so the one extra step expected is the drag's own.
    const int before = history->undoCount();
    moveTo(grip + QPointF(30, 20));
    release(grip + QPointF(30, 20));

    // After the first step of the drag the survivor has moved in any case.
    QCOMPARE(history->undoCount(), before + 1);
    const QPointF dropped = survivor->position();
    // Undo returns the survivor to where the press began, not where the first move left it. With a
    // delete command, the victim still has the position it had when it was removed.
    QVERIFY(history->undo());
    QCOMPARE(survivor->position(), QPointF(50, 50));
    if (removal == "delete command")
        QCOMPARE(victim->position(), victimAtRemoval);
    QVERIFY(history->redo());
    QCOMPARE(survivor->position(), dropped);
}

QTEST_MAIN(tst_SceneMouse)

#include "tst_scenemouse.moc"
