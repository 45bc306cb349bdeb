/*
 * Drives a Scene through a real QGraphicsView to check the grips shown for the current selection:
 * which grips appear, where they sit on screen, and what dragging them does to items and to the
 * undo history. init builds a fresh 400 × 300 scene with grid snapping off and an unscaled view
 * aligned top-left, so scene points land on matching viewport pixels. cleanup destroys the view
 * and scene after each test. Helpers insert boxes and smart lines as undoable insertions, find
 * grips by resize handle or by list index, and replay presses, moves and releases on the viewport
 * as a user would.
 */
#include "document/displaysettings.h"
#include "document/grips/gripset.h"
#include "document/grips/resizegrip.h"
#include "document/grips/rotategrip.h"
#include "document/grips/smartgrip.h"
#include "document/scene.h"
#include "document/undo/history.h"
#include "document/undo/opdelete.h"
#include "document/undo/opinsert.h"
#include "items/drawingitem.h"
#include "items/group.h"
#include "items/groupcommands.h"
#include "items/shapeitem.h"
#include "items/smartshape.h"
#include "items/undo/opgroup.h"
#include "items/undo/opungroup.h"

#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// Scene points compare within what single-precision rotation leaves of them.
bool near(const QPointF &a, const QPointF &b, double tolerance = 1e-4)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

// Sizes default to 1e-6, tighter than points; checks of sizes restored by undo pass 1e-3 instead.
bool near(const QSizeF &a, const QSizeF &b, double tolerance = 1e-6)
{
    return std::abs(a.width() - b.width()) <= tolerance
           && std::abs(a.height() - b.height()) <= tolerance;
}

// A rectangle matches when its top-left corner and its size both lie within this one tolerance,
// 1e-3 by default.
bool near(const QRectF &a, const QRectF &b, double tolerance = 1e-3)
{
    return near(a.topLeft(), b.topLeft(), tolerance) && near(a.size(), b.size(), tolerance);
}

// Each item's scene bounding rectangle, in the order given, so snapshots of the same list can be
// compared position by position.
QList<QRectF> sceneRectsOf(const QList<DrawingItem *> &items)
{
    QList<QRectF> rects;
    for (const DrawingItem *item : items)
        rects.append(item->sceneBoundingRect());
    return rects;
}

// Lists of different lengths never match; otherwise every pair at the same index must match as
// rectangles, so order matters.
bool near(const QList<QRectF> &a, const QList<QRectF> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype index = 0; index < a.size(); ++index) {
        if (!near(a.at(index), b.at(index)))
            return false;
    }
    return true;
}

} // namespace

// Qt Test runs init before and cleanup after every slot, so each test starts from an empty scene;
// slots with a _data partner run once per row.
class tst_Grips : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void gripsFollowTheSelection();
    void gripsKeepTheirScreenSize();
    void resize_data();
    void resize();
    void shiftResizeOfAFlatItemStaysFinite_data();
    void shiftResizeOfAFlatItemStaysFinite();
    void rotate();
    void dragEndingWhereItBeganRecordsNothing();
    void smartGripMovesOneEnd();
    void shiftDragAlongASteepLine_data();
    void shiftDragAlongASteepLine();
    void resizingASmartShapeIsOneStep();
    void targetLeavingTheScene_data();
    void targetLeavingTheScene();
    void noGripsInOutput();
    void temporaryGroupChangesAsOne_data();
    void temporaryGroupChangesAsOne();

private:
    DrawingItem *addBox(const QPointF &position, const QSizeF &size);
    SmartShape *addLine(const QPointF &position, double length, double angle);
    Grip *resizeGrip(ResizeGrip::Handle handle) const;
    // Reads the grip list by position; the tests use index 8 as the rotate grip and 9 and 10 as
    // the two smart-shape end point grips.
    Grip *gripOfType(int index) const { return m_scene->grips()->grips().at(index); }
    // Counts only grips that are shown and have a target, so grips that exist but serve no item
    // are left out.
    QList<Grip *> visibleGrips() const;
    void sendMouse(QEvent::Type type, const QPointF &scenePos, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void drag(const QPointF &from, const QPointF &to,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // Declared before the view, so by default the view is destroyed first; cleanup keeps that
    // order explicitly.
    std::unique_ptr<Scene> m_scene;
    std::unique_ptr<QGraphicsView> m_view;
};

void tst_Grips::init()
{
    // Defaults first, then snapping off so a drag ends exactly where the pointer is released; this
    // also undoes settings that earlier tests changed on the shared singleton.
    DisplaySettings::instance().restoreDefaults();
    DisplaySettings::instance().setSnapToGrid(false);
    m_scene = std::make_unique<Scene>();
    m_scene->setPosterSize(QSizeF(400, 300));
    m_scene->setSceneRect(0, 0, 400, 300);
    // One pixel per millimetre.
    m_view = std::make_unique<QGraphicsView>(m_scene.get());
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Twenty pixels larger than the scene each way, with no frame or scroll bars, so the whole
    // scene shows from the viewport's origin.
    m_view->resize(420, 320);
    m_view->show();
    // Mouse events are sent to this window, so it must be exposed; a failure here stops the test
    // before its body runs.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void tst_Grips::cleanup()
{
    // The view goes first, while the scene it shows still exists.
    m_view.reset();
    m_scene.reset();
}

// A rectangle drawn without pen, so its item rectangle is exactly its size.
DrawingItem *tst_Grips::addBox(const QPointF &position, const QSizeF &size)
{
    auto *box = new DrawingItem(nullptr);
    const double w = size.width();
    const double h = size.height();
    // Five points close the outline back at the origin, so the item rectangle spans (0, 0) to (w,
    // h).
    box->setPoints({{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}});
    box->setPenWidth(0.0);
    // A new pen width keeps the outer size by rescaling; the box is wanted unscaled.
    box->setScale(QPointF(1, 1));
    box->setPosition(position);
    // Added to the layer and then recorded as an insertion; undo counts taken afterwards start
    // from here, and undoing that step takes the box out again.
    m_scene->addCanvasItemToCurrentLayer(box);
    m_scene->pushOperation(new OpInsert(box));
    return box;
}

// A straight smart shape of the given length and angle in degrees, inserted the same undoable way
// as addBox.
SmartShape *tst_Grips::addLine(const QPointF &position, double length, double angle)
{
    auto *line = new SmartShape(nullptr, angle, length);
    line->setPosition(position);
    m_scene->addCanvasItemToCurrentLayer(line);
    m_scene->pushOperation(new OpInsert(line));
    return line;
}

// The first resize grip with the requested handle, or null if there is none; grips of other kinds
// fail the dynamic_cast and are skipped.
Grip *tst_Grips::resizeGrip(ResizeGrip::Handle handle) const
{
    for (Grip *grip : m_scene->grips()->grips()) {
        if (auto *resize = dynamic_cast<ResizeGrip *>(grip); resize && resize->handle() == handle)
            return grip;
    }
    return nullptr;
}

QList<Grip *> tst_Grips::visibleGrips() const
{
    QList<Grip *> result = m_scene->grips()->grips();
    result.removeIf([](const Grip *grip) { return !grip->isVisible() || !grip->target(); });
    return result;
}

void tst_Grips::sendMouse(QEvent::Type type, const QPointF &scenePos, Qt::MouseButtons buttons,
                          Qt::KeyboardModifiers modifiers)
{
    QWidget *viewport = m_view->viewport();
    const QPointF local = m_view->mapFromScene(scenePos);
    // Press and release name the left button as the one that changed and moves name none; the held
    // buttons travel separately, NoButton on release. mapFromScene puts the scene point on the
    // viewport pixel a user would click.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, viewport->mapToGlobal(local), button, buttons, modifiers);
    QApplication::sendEvent(viewport, &event);
}

void tst_Grips::drag(const QPointF &from, const QPointF &to, Qt::KeyboardModifiers modifiers)
{
    sendMouse(QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
    // A halfway move before the final one, so the grip sees the pointer travel in two steps rather
    // than jump.
    sendMouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton, modifiers);
    sendMouse(QEvent::MouseMove, to, Qt::LeftButton, modifiers);
    sendMouse(QEvent::MouseButtonRelease, to, Qt::NoButton, modifiers);
}

void tst_Grips::gripsFollowTheSelection()
{
    DrawingItem *box = addBox(QPointF(50, 50), QSizeF(100, 50));
    SmartShape *line = addLine(QPointF(200, 200), 80, 0);
    // Nothing is selected yet, so no grip has a target.
    QVERIFY(visibleGrips().isEmpty());

    box->setSelected(true);
    QCOMPARE(visibleGrips().size(), 9);
    // The box starts at (50, 50) and measures 100 × 50, so its bottom-right corner lies at (150,
    // 100).
    QVERIFY(near(resizeGrip(ResizeGrip::BottomRight)->scenePos(), QPointF(150, 100)));

    // A smart shape alone gets its two end point grips; beside another item the resize grips.
    box->setSelected(false);
    line->setSelected(true);
    QCOMPARE(visibleGrips(), QList<Grip *>({gripOfType(9), gripOfType(10)}));
    QVERIFY(near(gripOfType(9)->scenePos(), line->endPointScene(0)));
    box->setSelected(true);
    // The line is deselected and selected again so that a selection change happens while both
    // items are selected.
    line->setSelected(false);
    line->setSelected(true);
    QCOMPARE(visibleGrips().size(), 9);

    // A locked item has none.
    line->setSelected(false);
    box->setLocked(true);
    // Locking does not change the selection, so the grips are refreshed directly; deselecting
    // afterwards brings none back either.
    m_scene->updateGrips(GripSet::NoGrips);
    QVERIFY(visibleGrips().isEmpty());
    box->setSelected(false);
    QVERIFY(visibleGrips().isEmpty());
}

void tst_Grips::gripsKeepTheirScreenSize()
{
    // A 10 × 5 box scaled 3 times in a view zoomed 4 times is magnified 12-fold on screen.
    DrawingItem *box = addBox(QPointF(10, 10), QSizeF(10, 5));
    box->setScale(QPointF(3, 3));
    box->setSelected(true);
    m_view->setTransform(QTransform::fromScale(4, 4));
    m_scene->repositionGrips();

    Grip *corner = resizeGrip(ResizeGrip::TopLeft);
    const QPointF topLeft = m_view->mapFromScene(corner->mapToScene(QPointF(-5, -5)));
    const QPointF bottomRight = m_view->mapFromScene(corner->mapToScene(QPointF(5, 5)));
    // Grip-local points (−5, −5) and (5, 5) still come out 10 screen pixels apart despite that
    // 12-fold magnification, so the grip cancels both the item's and the view's scaling.
    QVERIFY(near(bottomRight - topLeft, QPointF(10, 10), 1e-6));

    // The rotate grip sits 20 screen pixels above the middle of the top edge.
    Grip *rotate = gripOfType(8);
    // Item point (5, 0) is the middle of the top edge of the 10 × 5 box.
    const QPointF topMiddle = m_view->mapFromScene(box->mapToScene(QPointF(5, 0)));
    QVERIFY(near(m_view->mapFromScene(rotate->scenePos()) - topMiddle, QPointF(0, -20), 1e-6));

    // A resize moves the grips along.
    box->setSize(QSizeF(60, 30));
    // The corner is still item point (10, 5): the new 60 × 30 is reached through the item's
    // transform while its points keep their 10 × 5 extent.
    QVERIFY(near(resizeGrip(ResizeGrip::BottomRight)->scenePos(), box->mapToScene(QPointF(10, 5))));
}

// Each row drags one handle of a 100 × 50 item at (100, 100) to a scene point and expects a size
// and the scene point that stays put. In the first row the right edge, starting at x = 200, is
// dropped at x = 60, 40 left of the left edge at 100; the expected width is 2, not −40, with the
// left edge's middle (100, 125) held.
void tst_Grips::resize_data()
{
    QTest::addColumn<bool>("shape");
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QPointF>("fixedScenePoint");

    // The item is 100 × 50 at (100, 100).
    QTest::newRow("right edge past the left edge")
        << false << int(ResizeGrip::Right) << QPointF(60, 125) << false << QSizeF(2, 50)
        << QPointF(100, 125);
    // The corner goes from (200, 150) to (230, 140): 130 × 40, with the top-left corner held at
    // (100, 100).
    QTest::newRow("bottom right freely")
        << false << int(ResizeGrip::BottomRight) << QPointF(230, 140) << false << QSizeF(130, 40)
        << QPointF(100, 100);
    // From (100, 100) to (140, 110) the corner proposes 60 wide (factor 0.6) and 40 high (factor
    // 0.8); Shift keeps the ratio with the larger factor, giving 80 × 40 with the bottom-right
    // corner held.
    QTest::newRow("top left with Shift keeps the larger proposal")
        << false << int(ResizeGrip::TopLeft) << QPointF(140, 110) << true << QSizeF(80, 40)
        << QPointF(200, 150);
    // Dragging the bottom edge from y = 150 to 200 doubles the height to 100; with Shift the width
    // doubles too, to 200, about the held top middle (150, 100).
    QTest::newRow("bottom edge with Shift scales the width")
        << false << int(ResizeGrip::Bottom) << QPointF(150, 200) << true << QSizeF(200, 100)
        << QPointF(150, 100);
    // The same drag as the Shift row above, but on a shape item, gives the free 60 × 40: Shift
    // keeps no aspect ratio there.
    QTest::newRow("shape stretched freely with Shift")
        << true << int(ResizeGrip::TopLeft) << QPointF(140, 110) << true << QSizeF(60, 40)
        << QPointF(200, 150);
}

void tst_Grips::resize()
{
    QFETCH(bool, shape);
    QFETCH(int, handle);
    QFETCH(QPointF, to);
    QFETCH(bool, shift);
    QFETCH(QSizeF, size);
    QFETCH(QPointF, fixedScenePoint);

    // A shape item is added without an insertion operation, a box through addBox; the undo count
    // is read only after either, so just the drag's own step is counted.
    CanvasItem *item = nullptr;
    if (shape) {
        auto *rectangle = new ShapeItem(nullptr);
        rectangle->setShapeName("Rectangle");
        rectangle->setPenWidth(0.0);
        rectangle->setSize(QSizeF(100, 50));
        rectangle->setPosition(QPointF(100, 100));
        m_scene->addCanvasItemToCurrentLayer(rectangle);
        item = rectangle;
    } else {
        item = addBox(QPointF(100, 100), QSizeF(100, 50));
    }
    item->graphicsItem()->setSelected(true);
    const ItemGeometry before = item->geometry();
    const int steps = m_scene->history()->undoCount();

    auto *grip = static_cast<ResizeGrip *>(resizeGrip(ResizeGrip::Handle(handle)));
    drag(grip->scenePos(), to, shift ? Qt::ShiftModifier : Qt::NoModifier);
    QVERIFY2(near(item->size(), size),
             qPrintable(QString("%1 x %2").arg(item->size().width()).arg(item->size().height())));
    // fixedPoint gives the held point in item coordinates; mapped to the scene after the drag it
    // must still be the row's expected point.
    QVERIFY(near(item->graphicsItem()->mapToScene(grip->fixedPoint(*item)), fixedScenePoint));
    QVERIFY(!item->isLocked());
    // The grips moved with the item.
    QVERIFY(near(grip->pos(), grip->anchorPoint(*item)));

    // The whole drag is one undo step, and undoing it restores size and position as read before
    // the drag.
    QCOMPARE(m_scene->history()->undoCount(), steps + 1);
    QVERIFY(m_scene->history()->undo());
    QVERIFY(near(item->size(), QSizeF(before.width, before.height), 1e-3));
    QVERIFY(near(item->position(), QPointF(before.x, before.y), 1e-3));
}

void tst_Grips::shiftResizeOfAFlatItemStaysFinite_data()
{
    QTest::addColumn<int>("handle");
    // One row for each handle value from Left through BottomRight, named by its number.
    for (int handle = ResizeGrip::Left; handle <= ResizeGrip::BottomRight; ++handle)
        QTest::addRow("handle %d", handle) << handle;
}

// A drawing of collinear points at pen 0 has no width; keeping its aspect would divide by zero.
void tst_Grips::shiftResizeOfAFlatItemStaysFinite()
{
    QFETCH(int, handle);
    auto *flat = new DrawingItem(nullptr);
    // Three points on the line x = 0: the item is 60 high and 0 wide.
    flat->setPoints({{0, 0}, {0, 30}, {0, 60}});
    flat->setPenWidth(0.0);
    // Back to unit scale after the pen change, as in addBox.
    flat->setScale(QPointF(1, 1));
    flat->setPosition(QPointF(150, 100));
    m_scene->addCanvasItemToCurrentLayer(flat);
    flat->setSelected(true);
    QCOMPARE(flat->size().width(), 0.0);

    Grip *grip = resizeGrip(ResizeGrip::Handle(handle));
    // Each handle is dragged by (17, 23) with Shift, so both coordinates change while the aspect
    // to keep has a zero width.
    drag(grip->scenePos(), grip->scenePos() + QPointF(17, 23), Qt::ShiftModifier);
    const QSizeF size = flat->size();
    // Only finiteness is required; the size a flat item ends up with is left open.
    QVERIFY(std::isfinite(size.width()) && std::isfinite(size.height()));
    QVERIFY(std::isfinite(flat->position().x()) && std::isfinite(flat->position().y()));
}

void tst_Grips::rotate()
{
    DrawingItem *box = addBox(QPointF(100, 100), QSizeF(100, 50));
    box->setSelected(true);
    const int steps = m_scene->history()->undoCount();
    // The 100 × 50 box at (100, 100) has its centre at (150, 125), with the rotate grip above the
    // top middle (150, 100); (260, 125) lies due right of the centre.
    Grip *grip = gripOfType(8);
    // Straight to the right of the centre, from the grip straight above it: a quarter turn.
    drag(grip->scenePos(), QPointF(260, 125));
    QCOMPARE(box->rotation(), 90.0);
    QVERIFY(!box->isLocked());
    QCOMPARE(m_scene->history()->undoCount(), steps + 1);
    // One step, and undoing it brings the rotation back to zero.
    QVERIFY(m_scene->history()->undo());
    QCOMPARE(box->rotation(), 0.0);
}

void tst_Grips::dragEndingWhereItBeganRecordsNothing()
{
    DrawingItem *box = addBox(QPointF(100, 100), QSizeF(100, 50));
    SmartShape *line = addLine(QPointF(100, 250), 60, 0);
    box->setSelected(true);
    const int steps = m_scene->history()->undoCount();
    Grip *grip = resizeGrip(ResizeGrip::Right);
    const QPointF start = grip->scenePos();
    // The pointer goes 30 to the right and back before release, so the item changes during the
    // drag but ends with its starting geometry.
    sendMouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
    sendMouse(QEvent::MouseMove, start + QPointF(30, 0), Qt::LeftButton);
    sendMouse(QEvent::MouseMove, start, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, start, Qt::NoButton);
    // A drag whose net change is nothing records no step.
    QCOMPARE(m_scene->history()->undoCount(), steps);

    box->setSelected(false);
    line->setSelected(true);
    Grip *end = gripOfType(9);
    const QPointF from = end->scenePos();
    // The same out-and-back, 20 down and 20 right, on an end point grip of the line.
    sendMouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    sendMouse(QEvent::MouseMove, from + QPointF(20, 20), Qt::LeftButton);
    sendMouse(QEvent::MouseMove, from, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, from, Qt::NoButton);
    // Still the count taken before the box drag, so neither drag added a step.
    QCOMPARE(m_scene->history()->undoCount(), steps);
}

void tst_Grips::smartGripMovesOneEnd()
{
    SmartShape *line = addLine(QPointF(100, 100), 80, 0);
    line->setSelected(true);
    const QPointF start0 = line->endPointScene(0);
    const QPointF start1 = line->endPointScene(1);
    const int steps = m_scene->history()->undoCount();

    // End point 0 is dropped 60 below end point 1: it lands exactly there while end point 1 stays,
    // so the line becomes vertical and 60 long.
    drag(gripOfType(9)->scenePos(), start1 + QPointF(0, 60));
    QVERIFY(near(line->endPointScene(0), start1 + QPointF(0, 60)));
    QVERIFY(near(line->endPointScene(1), start1));
    // The grip follows the end point it moved.
    QVERIFY(near(gripOfType(9)->scenePos(), line->endPointScene(0)));
    QVERIFY(!line->isLocked());

    QCOMPARE(m_scene->history()->undoCount(), steps + 1);
    QVERIFY(m_scene->history()->undo());
    QVERIFY(near(line->endPointScene(0), start0));
    QVERIFY(near(line->endPointScene(1), start1));
}

void tst_Grips::shiftDragAlongASteepLine_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<QPointF>("pointer"); // from end point 0
    // Pointer offsets from end point 0, each mostly along its line; for 90° the offset is 20.4
    // along y and 3.3 along x.
    QTest::newRow("vertical") << 90.0 << QPointF(3.3, 20.4);
    // At 89.9° the slope is about 573, so snapping the wrong coordinate could move the point along
    // the line by hundreds of times the snap.
    QTest::newRow("nearly vertical") << 89.9 << QPointF(0.2, 20.4);
    QTest::newRow("diagonal") << 45.0 << QPointF(11.6, 9.1);
    QTest::newRow("horizontal") << 0.0 << QPointF(20.4, -3.3);
}

// With Shift the end point slides along the line: the snap acts on the coordinate that changes
// most, so a steep line never jumps by the snap multiplied by its slope.
void tst_Grips::shiftDragAlongASteepLine()
{
    QFETCH(double, angle);
    QFETCH(QPointF, pointer);
    // Snapping is on for this test only; init turns it off again.
    DisplaySettings::instance().setSnapToGrid(true);
    SmartShape *line = addLine(QPointF(150, 80), 60, angle);
    line->setSelected(true);
    // End point 1 is the one that must not move.
    const QPointF end = line->endPointScene(1);
    Grip *grip = gripOfType(9);
    const QPointF from = grip->scenePos();
    drag(from, from + pointer, Qt::ShiftModifier);

    QVERIFY(near(line->endPointScene(1), end));
    // Sliding along the line keeps its direction; an angle 180° off describes the same line and is
    // accepted too.
    const double turned = std::abs(line->rotation() - angle);
    QVERIFY2(turned < 1e-3 || std::abs(turned - 180.0) < 1e-3, qPrintable(QString::number(turned)));
    // Grid spacing is a few millimetres: the point stays near the pointer's projection.
    const QPointF moved = line->endPointScene(0) - from;
    // Within 10 mm of where the pointer went, which a snap multiplied by a steep slope would far
    // exceed.
    QVERIFY2(std::hypot(moved.x() - pointer.x(), moved.y() - pointer.y()) < 10.0,
             qPrintable(QString("%1, %2").arg(moved.x()).arg(moved.y())));
}

// A resize grip on a smart shape in a multiple selection moves both end points; that is still one
// step to undo.
void tst_Grips::resizingASmartShapeIsOneStep()
{
    DrawingItem *box = addBox(QPointF(50, 50), QSizeF(40, 40));
    SmartShape *line = addLine(QPointF(150, 150), 80, 30);
    box->setSelected(true);
    line->setSelected(true);
    // Two selected items show the nine grips of a multiple selection, not the line's end point
    // grips.
    QCOMPARE(visibleGrips().size(), 9);
    const QPointF start0 = line->endPointScene(0);
    const QPointF start1 = line->endPointScene(1);
    const int steps = m_scene->history()->undoCount();

    Grip *grip = resizeGrip(ResizeGrip::Right);
    // The right edge of the selection moves 40 further right.
    drag(grip->scenePos(), grip->scenePos() + QPointF(40, 0));
    // The line got longer, so both of its end points moved in one drag.
    QVERIFY(line->lineLength() > 80.0);
    QCOMPARE(m_scene->history()->undoCount(), steps + 1);
    QVERIFY(m_scene->history()->undo());
    QVERIFY(near(line->endPointScene(0), start0));
    QVERIFY(near(line->endPointScene(1), start1));
}

void tst_Grips::targetLeavingTheScene_data()
{
    QTest::addColumn<QString>("removal");
    QTest::addColumn<bool>("dragging");
    // Each removal runs once with the grips idle and once during a drag, six rows in all.
    for (const char *removal : {"delete command", "undo of insertion", "item destroyed"}) {
        QTest::addRow("%s", removal) << QString(removal) << false;
        QTest::addRow("%s during a drag", removal) << QString(removal) << true;
    }
}

// Grips are children of their item; an item leaving the scene with them attached would take them
// along and, once deleted, delete them.
void tst_Grips::targetLeavingTheScene()
{
    QFETCH(QString, removal);
    QFETCH(bool, dragging);
    DrawingItem *other = addBox(QPointF(250, 50), QSizeF(40, 40));
    DrawingItem *victim = addBox(QPointF(50, 50), QSizeF(100, 50));
    victim->setSelected(true);
    QCOMPARE(visibleGrips().size(), 9);
    if (dragging) {
        // A press and one move on the right-hand grip start a drag that leaves the target locked;
        // the release comes only after the removal.
        const QPointF from = resizeGrip(ResizeGrip::Right)->scenePos();
        sendMouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        sendMouse(QEvent::MouseMove, from + QPointF(20, 0), Qt::LeftButton);
        QVERIFY(victim->isLocked());
    }

    if (removal == "delete command") {
        // Taken out of the scene and recorded as a deletion, as a delete command would; removal
        // must unlock it.
        m_scene->removeCanvasItem(victim);
        m_scene->pushOperation(new OpDelete({victim}));
        QVERIFY(!victim->isLocked());
    } else if (removal == "undo of insertion") {
        // Undoing the last step, the insertion pushed by addBox, takes the victim out.
        QVERIFY(m_scene->history()->undo());
        QVERIFY(!victim->isLocked());
    } else {
        // Destroyed outright, with no operation holding it.
        delete victim;
    }
    // However it left, every grip is still in this scene, has no parent item and is hidden.
    for (Grip *grip : m_scene->grips()->grips()) {
        QCOMPARE(grip->scene(), m_scene.get());
        QVERIFY(!grip->parentItem());
        QVERIFY(!grip->isVisible());
    }
    // The release lands away from the remaining box and ends the drag with no target left.
    if (dragging)
        sendMouse(QEvent::MouseButtonRelease, QPointF(200, 80), Qt::NoButton);

    // The operation holding the item deletes it; the grips live on and serve the next item.
    m_scene->history()->clear();
    // The same grips then serve the other box, whose top-left corner is at (250, 50).
    other->setSelected(true);
    QCOMPARE(visibleGrips().size(), 9);
    QVERIFY(near(resizeGrip(ResizeGrip::TopLeft)->scenePos(), QPointF(250, 50)));
}

void tst_Grips::noGripsInOutput()
{
    DrawingItem *box = addBox(QPointF(50, 50), QSizeF(100, 50));
    box->setSelected(true);
    QCOMPARE(visibleGrips().size(), 9);
    // Entering output mode hides the grips and detaches them from their item.
    m_scene->setOutputMode(true);
    for (Grip *grip : m_scene->grips()->grips())
        QVERIFY(!grip->isVisible() && !grip->parentItem());
    // Selecting in output mode (e.g. while a print is under way) shows none either.
    box->setSelected(true);
    QVERIFY(visibleGrips().isEmpty());
    m_scene->setOutputMode(false);
    // Once output mode ends, a fresh selection brings all nine back.
    box->setSelected(true);
    QCOMPARE(visibleGrips().size(), 9);
}

void tst_Grips::temporaryGroupChangesAsOne_data()
{
    QTest::addColumn<bool>("rotate");
    QTest::newRow("resize") << false;
    QTest::newRow("rotate") << true;
}

// The grips of a multiple selection held in a temporary group change every member in one step,
// and dissolving the group leaves the members where the drag put them.
void tst_Grips::temporaryGroupChangesAsOne()
{
    QFETCH(bool, rotate);
    // Group rotation is on, so the rotate grip turns the temporary group as a whole; init restores
    // the default for later tests.
    DisplaySettings::instance().setGroupRotate(true);
    DrawingItem *first = addBox(QPointF(50, 50), QSizeF(40, 20));
    DrawingItem *second = addBox(QPointF(120, 90), QSizeF(30, 30));
    // Grouping is pushed as one operation; afterwards the group is the scene's selection group and
    // the grips target it.
    auto *group = new Group(m_scene->currentLayer(), true);
    m_scene->pushOperation(GroupCommands::groupItems(m_scene.get(), group, {first, second}));
    QCOMPARE(m_scene->selectionGroup(), group);
    QCOMPARE(visibleGrips().size(), 9);
    QCOMPARE(visibleGrips().constFirst()->target(), group);
    // The members' scene rectangles are taken before the drag, after it and after dissolving,
    // always in the same order.
    const QList<QRectF> before = sceneRectsOf({first, second});
    const int steps = m_scene->history()->undoCount();

    if (rotate) {
        // Straight to the right of the selection's centre: a quarter turn.
        drag(gripOfType(8)->scenePos(), QPointF(300, 85));
        QCOMPARE(group->CanvasItem::rotation(), 90.0);
    } else {
        Grip *corner = resizeGrip(ResizeGrip::BottomRight);
        // The selection is 100 × 70; moving its bottom-right corner by (50, 30) gives 150 × 100.
        drag(corner->scenePos(), corner->scenePos() + QPointF(50, 30));
        QVERIFY(near(group->size(), QSizeF(150, 100), 1e-3));
    }
    // One step for the whole drag, and the members' scene rectangles did change.
    QCOMPARE(m_scene->history()->undoCount(), steps + 1);
    const QList<QRectF> dragged = sceneRectsOf({first, second});
    QVERIFY(!near(dragged, before));

    // Dissolving is a second operation; it leaves the members without a parent item and without
    // moving them.
    m_scene->pushOperation(GroupCommands::dissolveSelectionGroup(m_scene.get()));
    QVERIFY(!m_scene->selectionGroup());
    QVERIFY(!first->graphicsItem()->parentItem() && !second->graphicsItem()->parentItem());
    QVERIFY(near(sceneRectsOf({first, second}), dragged));
    // The grips left the group for the selected items.
    QCOMPARE(visibleGrips().size(), 9);
    for (Grip *grip : visibleGrips())
        QVERIFY(grip->target() != group && grip->parentItem() != group);

    // Two undos reverse the dissolving and then the drag, back to the starting rectangles; two
    // redos reapply both.
    QVERIFY(m_scene->history()->undo());
    QVERIFY(m_scene->history()->undo());
    QVERIFY(near(sceneRectsOf({first, second}), before));
    QVERIFY(m_scene->history()->redo());
    QVERIFY(m_scene->history()->redo());
    QVERIFY(near(sceneRectsOf({first, second}), dragged));
}

// QTEST_MAIN creates the QApplication that the view and the mouse events need.
QTEST_MAIN(tst_Grips)

#include "tst_grips.moc"
