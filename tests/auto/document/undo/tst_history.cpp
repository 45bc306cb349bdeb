/*
 * Exercises the scene's undo history on a real Scene holding TestItem objects. Each test adds
 * items, records changes with pushOperation or pushOperations, then walks undo and redo and checks
 * positions, layers, enable signals and the clean or modified state. init gives every test a fresh
 * 500 by 500 scene and default display settings. The helpers addItem and recordMove are the usual
 * way items enter the scene and moves get recorded. TestItem::alive() is compared against a count
 * taken at the start, which shows whether dropping history entries freed items.
 */
#include "tests/support/testitem.h"

#include "document/displaysettings.h"
#include "document/layer.h"
#include "document/scene.h"
#include "document/undo/history.h"
#include "document/undo/opdelete.h"
#include "document/undo/opfontsize.h"
#include "document/undo/opinsert.h"
#include "document/undo/opmovexy.h"
#include "document/undo/opmulti.h"
#include "platform/dialogscript.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

class tst_History : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void limitKeepsFiftyAndStaysModified();
    void clearMakesUnmodified();
    void newChangeEmptiesRedo();
    void cleanState_data();
    void cleanState();
    void emptyStacksRefuse();
    void deleteLayerUndoRedoUndo();
    void deleteLayerThenDropHistory();
    void undoneLayerCreationIsDropped();
    void undoDeletePutsItemsBackOnTheirLayer();
    void undoneInsertIsDeletedWithItsStep();
    void compoundUndoesInReverse();
    void droppedCompoundKeepsRestoredItems();
    void moveUndoIsExactWithSnapping();
    void lockedItemsFollowReplayedMoves();
    void fontSizeUndoSkipsLockedItems();

private:
    // Recreated by init for every test function, so history and layers never carry over between
    // tests; assigning the new scene frees the previous one.
    std::unique_ptr<Scene> m_scene;
    TestItem *addItem(const QPointF &position);
    void recordMove(TestItem *item, const QPointF &to);
};

void tst_History::init()
{
    // DisplaySettings is a shared instance that outlives each test, and
    // moveUndoIsExactWithSnapping turns snapping on, so defaults are restored before every test.
    DisplaySettings::instance().restoreDefaults();
    m_scene = std::make_unique<Scene>();
    // A fixed poster size keeps geometry-dependent expectations, such as the centred position
    // checked in lockedItemsFollowReplayedMoves, the same in every run.
    m_scene->setPosterSize(QSizeF(500, 500));
}

TestItem *tst_History::addItem(const QPointF &position)
{
    auto *item = new TestItem;
    item->setPosition(position);
    // When the current layer refuses the item, it is deleted here and nullptr is returned.
    if (!m_scene->addCanvasItemToCurrentLayer(item)) {
        delete item;
        return nullptr;
    }
    return item;
}

void tst_History::recordMove(TestItem *item, const QPointF &to)
{
    // The old position is read before moving because the OpMoveXY is built after the change and is
    // given only where the item came from; its undo moves the item back there.
    const QPointF from = item->absolutePosition();
    item->setPosition(to);
    m_scene->pushOperation(new OpMoveXY({{item, from}}));
}

void tst_History::limitKeepsFiftyAndStaysModified()
{
    History *history = m_scene->history();
    TestItem *item = addItem(QPointF(100, 100));
    // The 51 moves take the item from 101 to 151; with a limit of 50, the oldest step (100 to 101)
    // is trimmed.
    for (int step = 1; step <= 51; ++step)
        recordMove(item, QPointF(100 + step, 100));
    QCOMPARE(history->undoCount(), history->limit());
    QCOMPARE(history->limit(), 50);

    // undo returns false once nothing is left, which ends the empty loop.
    while (history->undo()) {
    }
    // The first move was dropped, so undoing everything stops after it.
    QCOMPARE(item->position(), QPointF(101, 100));
    QCOMPARE(history->undoCount(), 0);
    // Trimming lost the way back to the starting state, so the history stays modified even with
    // nothing left to undo.
    QVERIFY(history->isModified());
}

void tst_History::clearMakesUnmodified()
{
    History *history = m_scene->history();
    QVERIFY(!history->isModified());
    TestItem *item = addItem(QPointF(100, 100));
    recordMove(item, QPointF(120, 100));
    recordMove(item, QPointF(140, 100));
    // One move stays on the undo stack and one sits on the redo stack, so clear has both stacks to
    // empty.
    QVERIFY(history->undo());
    QVERIFY(history->isModified());

    // The spies are attached only now, so they count just what clear emits: one false for each
    // stack.
    QSignalSpy undoSpy(history, &History::undoEnableSignal);
    QSignalSpy redoSpy(history, &History::redoEnableSignal);
    history->clear();
    QVERIFY(!history->isModified());
    QCOMPARE(history->undoCount() + history->redoCount(), 0);
    QCOMPARE(undoSpy.size(), 1);
    QCOMPARE(undoSpy.first().first().toBool(), false);
    QCOMPARE(redoSpy.size(), 1);
    QCOMPARE(redoSpy.first().first().toBool(), false);
}

void tst_History::newChangeEmptiesRedo()
{
    History *history = m_scene->history();
    QSignalSpy undoSpy(history, &History::undoEnableSignal);
    QSignalSpy redoSpy(history, &History::redoEnableSignal);
    TestItem *item = addItem(QPointF(100, 100));
    recordMove(item, QPointF(120, 100));
    recordMove(item, QPointF(140, 100));
    // Only the change from empty to non-empty signals, so two recorded moves give a single
    // undoEnableSignal.
    QCOMPARE(undoSpy.size(), 1);

    QVERIFY(history->undo());
    QVERIFY(history->undo());
    QCOMPARE(undoSpy.last().first().toBool(), false);
    // The redo stack became non-empty once, on the first undo, so there is one signal carrying
    // true.
    QCOMPARE(redoSpy.size(), 1);
    QCOMPARE(redoSpy.last().first().toBool(), true);

    // A new move recorded after the undos discards the redo stack, so redo fails and the item
    // stays at 160.
    recordMove(item, QPointF(160, 100));
    QCOMPARE(history->redoCount(), 0);
    QCOMPARE(redoSpy.last().first().toBool(), false);
    QCOMPARE(undoSpy.last().first().toBool(), true);
    QVERIFY(!history->redo());
    QCOMPARE(item->position(), QPointF(160, 100));
}

void tst_History::cleanState_data()
{
    // Steps: m records a move, u undoes, r redoes, s marks the clean state (a save), x is a change
    // the history does not record, L records moves until the oldest is trimmed away, U undoes
    // everything. `clean` holds isClean() after each step.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("clean");

    QTest::newRow("new poster, change undone") << "mu"
                                               << "01";
    QTest::newRow("undo back to clean") << "msmu"
                                        << "0101";
    QTest::newRow("redo back to clean") << "msur"
                                        << "0101";
    // After "mmsu u", the clean point at two moves sits on the redo stack. The next m discards it,
    // so no later undo or redo returns to clean.
    QTest::newRow("redo discarded by a new change") << "mmsuumur"
                                                    << "00100000";
    // L records limit + 1 moves, so the first move after the save is trimmed. U then stops one
    // move past the clean point, and the history never reads clean again.
    QTest::newRow("clean state trimmed away") << "sLU"
                                              << "100";
    // After x, undoing back to the saved point is not clean because the unrecorded change remains;
    // only the next save makes it clean.
    QTest::newRow("unrecorded change until the next save") << "msxmus"
                                                           << "010001";
}

void tst_History::cleanState()
{
    QFETCH(QString, steps);
    QFETCH(QString, clean);
    History *history = m_scene->history();
    // The empty history is marked clean, so undoing back to no recorded moves counts as clean, as
    // the "mu" row expects.
    history->setClean();
    TestItem *item = addItem(QPointF(100, 100));
    // x grows by one for each recorded move, so every move goes somewhere new.
    int x = 100;
    for (int index = 0; index < steps.size(); ++index) {
        switch (steps.at(index).toLatin1()) {
        case 'm':
            recordMove(item, QPointF(++x, 100));
            break;
        case 'u':
            QVERIFY(history->undo());
            break;
        case 'r':
            QVERIFY(history->redo());
            break;
        case 's':
            history->setClean();
            break;
        case 'x':
            history->markUnrecordedChange();
            break;
        case 'L':
            // step runs from 0 to limit inclusive, recording one move more than the history keeps.
            for (int step = 0; step <= history->limit(); ++step)
                recordMove(item, QPointF(++x, 100));
            break;
        case 'U':
            while (history->undo()) {
            }
            break;
        }
        // Each character of clean gives the expected isClean() after the step at the same index;
        // the message names the 1-based step that failed.
        QVERIFY2(history->isClean() == (clean.at(index) == QLatin1Char('1')),
                 qPrintable(QStringLiteral("after step %1").arg(index + 1)));
    }
}

void tst_History::emptyStacksRefuse()
{
    History *history = m_scene->history();
    QSignalSpy undoSpy(history, &History::undoEnableSignal);
    // With both stacks empty, undo and redo report failure and emit no enable signal.
    QVERIFY(!history->undo());
    QVERIFY(!history->redo());
    QCOMPARE(undoSpy.size(), 0);
    // Null operations, alone or in a list, add no step.
    m_scene->pushOperation(nullptr);
    m_scene->pushOperations({nullptr, nullptr});
    QCOMPARE(history->undoCount(), 0);
}

void tst_History::deleteLayerUndoRedoUndo()
{
    const int aliveBefore = TestItem::alive();
    // Each new layer becomes the current one, so first and second land on Middle and onTop lands
    // on Top.
    Layer *middle = m_scene->createLayer(QStringLiteral("Middle"));
    TestItem *first = addItem(QPointF(100, 100));
    TestItem *second = addItem(QPointF(200, 100));
    m_scene->createLayer(QStringLiteral("Top"));
    TestItem *onTop = addItem(QPointF(300, 100));
    // Clearing leaves the layer removal as the only recorded step, which the undo and redo counts
    // below rely on.
    m_scene->history()->clear();
    // z is kept so the test can check that undo restores each item's stacking, not just its layer.
    const double firstZ = first->z();

    m_scene->setCurrentLayer(middle);
    QVERIFY(m_scene->removeLayer());
    QVERIFY(!m_scene->hasLayer(middle));
    QVERIFY(!first->scene() && !second->scene());

    // Round 0 undoes, redoes and checks the removal again. Round 1 undoes a second time, so the
    // restore is also checked after a redo.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(m_scene->history()->undo());
        QCOMPARE(m_scene->layerNames(),
                 QStringList(
                     {QStringLiteral("Default"), QStringLiteral("Middle"), QStringLiteral("Top")}));
        QCOMPARE(m_scene->currentLayer(), middle);
        QCOMPARE(first->scene(), m_scene.get());
        QCOMPARE(second->scene(), m_scene.get());
        QCOMPARE(first->layerId(), middle->id());
        QCOMPARE(first->z(), firstZ);
        QVERIFY(first->flags() & QGraphicsItem::ItemIsSelectable);
        QCOMPARE(m_scene->history()->undoCount(), 0);
        QCOMPARE(m_scene->history()->redoCount(), 1);
        if (round == 0) {
            QVERIFY(m_scene->history()->redo());
            QVERIFY(!m_scene->hasLayer(middle));
            QVERIFY(!first->scene() && !second->scene());
            QCOMPARE(m_scene->history()->undoCount(), 1);
        }
    }
    QCOMPARE(onTop->scene(), m_scene.get());
    // None of the three items was freed while the removal went back and forth.
    QCOMPARE(TestItem::alive(), aliveBefore + 3);
}

void tst_History::deleteLayerThenDropHistory()
{
    const int aliveBefore = TestItem::alive();
    // An empty name lets the scene pick one. The new layer becomes current, so both items go on
    // it.
    Layer *layer = m_scene->createLayer(QString());
    addItem(QPointF(100, 100));
    addItem(QPointF(200, 100));
    QVERIFY(m_scene->removeLayer(layer));
    // After removal, both items are still alive, held by the recorded step.
    QCOMPARE(TestItem::alive(), aliveBefore + 2);
    // Dropping the done deletion frees the layer and its items.
    m_scene->history()->clear();
    QCOMPARE(TestItem::alive(), aliveBefore);
}

void tst_History::undoneLayerCreationIsDropped()
{
    // Creating a layer is itself a recorded step; with no clear here, the first undo takes it
    // back.
    Layer *layer = m_scene->createLayer(QString());
    QCOMPARE(m_scene->layerCount(), 2);
    QVERIFY(m_scene->history()->undo());
    QCOMPARE(m_scene->layerCount(), 1);
    QVERIFY(m_scene->history()->redo());
    QCOMPARE(m_scene->layerAt(1), layer);
    QVERIFY(m_scene->history()->undo());
    // A new change drops the undone creation, and with it the layer.
    m_scene->createLayer(QString());
    QCOMPARE(m_scene->layerCount(), 2);
    // The test expects the name Layer3 for the layer created after the dropped one.
    QCOMPARE(m_scene->layerAt(1)->name(), QStringLiteral("Layer3"));
}

void tst_History::undoDeletePutsItemsBackOnTheirLayer()
{
    const int aliveBefore = TestItem::alive();
    Layer *bottom = m_scene->currentLayer();
    TestItem *item = addItem(QPointF(100, 100));
    Layer *top = m_scene->createLayer(QString());
    m_scene->setCurrentLayer(bottom);
    // The item is taken out of the scene first and the deletion recorded afterwards, so undo has
    // to put it back.
    m_scene->removeCanvasItem(item);
    m_scene->pushOperation(new OpDelete({item}));

    // Another layer is made current before the undo, which checks that the item returns to its own
    // layer rather than the current one.
    m_scene->setCurrentLayer(top);
    QVERIFY(m_scene->history()->undo());
    QCOMPARE(item->scene(), m_scene.get());
    QCOMPARE(item->layerId(), bottom->id());
    // The test expects the restored item to be unselectable while its layer is not current.
    QVERIFY(!(item->flags() & QGraphicsItem::ItemIsSelectable));

    // The undone deletion is dropped; the item stays in the scene.
    addItem(QPointF(200, 200));
    m_scene->pushOperation(new OpInsert(m_scene->canvasItems().constLast()));
    QCOMPARE(m_scene->history()->redoCount(), 0);
    QCOMPARE(item->scene(), m_scene.get());
    // Both items are alive: dropping the undone deletion did not free the item that is back in the
    // scene.
    QCOMPARE(TestItem::alive(), aliveBefore + 2);
}

void tst_History::undoneInsertIsDeletedWithItsStep()
{
    const int aliveBefore = TestItem::alive();
    TestItem *item = addItem(QPointF(100, 100));
    // The item already sits in the scene; the recorded insert lets undo take it out and redo put
    // it back.
    m_scene->pushOperation(new OpInsert(item));
    QVERIFY(m_scene->history()->undo());
    QVERIFY(!item->scene());
    QVERIFY(m_scene->history()->redo());
    QCOMPARE(item->scene(), m_scene.get());
    // Left undone, the insert waits on the redo stack. The move recorded next drops it and frees
    // item, so only other stays alive.
    QVERIFY(m_scene->history()->undo());
    TestItem *other = addItem(QPointF(200, 100));
    recordMove(other, QPointF(220, 100));
    QCOMPARE(TestItem::alive(), aliveBefore + 1);
}

void tst_History::compoundUndoesInReverse()
{
    TestItem *item = addItem(QPointF(100, 100));
    item->setPosition(QPointF(150, 100));
    // Each OpMoveXY is built after its move and given the position before it: first covers 100 to
    // 150 and second covers 150 to 200.
    Op *first = new OpMoveXY({{item, QPointF(100, 100)}});
    item->setPosition(QPointF(200, 100));
    Op *second = new OpMoveXY({{item, QPointF(150, 100)}});
    // The null entry is skipped, and the two moves become a single step, so undoCount is 1.
    m_scene->pushOperations({nullptr, first, second});
    QCOMPARE(m_scene->history()->undoCount(), 1);

    // Undo must run second and then first: 200 back to 150, then to 100. In forward order, first
    // would set 100 and second would set 150, failing the check.
    QVERIFY(m_scene->history()->undo());
    QCOMPARE(item->position(), QPointF(100, 100));
    QVERIFY(m_scene->history()->redo());
    QCOMPARE(item->position(), QPointF(200, 100));
}

void tst_History::droppedCompoundKeepsRestoredItems()
{
    const int aliveBefore = TestItem::alive();
    TestItem *moved = addItem(QPointF(100, 100));
    TestItem *deleted = addItem(QPointF(300, 100));
    moved->setPosition(QPointF(150, 100));
    Op *move = new OpMoveXY({{moved, QPointF(100, 100)}});
    m_scene->removeCanvasItem(deleted);
    // The move and the deletion form one step, and its undo puts deleted back in the scene.
    m_scene->pushOperations({move, new OpDelete({deleted})});

    QVERIFY(m_scene->history()->undo());
    QCOMPARE(deleted->scene(), m_scene.get());
    // The new move drops the undone compound. deleted must stay in the scene and alive, so the
    // count is two above the start.
    recordMove(moved, QPointF(120, 120));
    QCOMPARE(deleted->scene(), m_scene.get());
    QCOMPARE(TestItem::alive(), aliveBefore + 2);
}

void tst_History::moveUndoIsExactWithSnapping()
{
    // An off-grid start makes any inexact restore visible.
    TestItem *item = addItem(QPointF(100.3, 77.7));
    DisplaySettings::instance().setSnapToGrid(true);
    // With snapping on, the item lands away from 130,130, but the recorded from-point is the
    // unsnapped original.
    recordMove(item, QPointF(130, 130));
    QVERIFY(item->position() != QPointF(130, 130));
    const QPointF snapped = item->position();

    QVERIFY(m_scene->history()->undo());
    // Undo restores the exact off-grid position without snapping it, and it leaves the snap
    // setting on.
    QCOMPARE(item->position(), QPointF(100.3, 77.7));
    QVERIFY(DisplaySettings::instance().isSnapToGrid());
    QVERIFY(m_scene->history()->redo());
    QCOMPARE(item->position(), snapped);
}

void tst_History::lockedItemsFollowReplayedMoves()
{
    TestItem *item = addItem(QPointF(100, 100));
    item->setLocked(true);
    item->setSelected(true);
    // The item is locked and selected; with the flags 1 | 2, the test expects nothing to be
    // recorded.
    m_scene->centerObjects(1 | 2);
    QCOMPARE(m_scene->history()->undoCount(), 0);

    // Adding 4 to the flags moves the locked item and records the move, while the item stays
    // locked.
    m_scene->centerObjects(1 | 2 | 4);
    QCOMPARE(item->position(), QPointF(240, 245));
    QVERIFY(item->isLocked());
    // Undo and redo replay the move on the locked item, and afterwards the scene's moving-locked
    // state is off again.
    QVERIFY(m_scene->history()->undo());
    QCOMPARE(item->position(), QPointF(100, 100));
    QVERIFY(m_scene->history()->redo());
    QCOMPARE(item->position(), QPointF(240, 245));
    QVERIFY(!m_scene->isMovingLocked());

    // Outside a replay the lock holds.
    item->setPosition(QPointF(50, 50));
    QCOMPARE(item->position(), QPointF(240, 245));
}

void tst_History::fontSizeUndoSkipsLockedItems()
{
    TestItem *free = addItem(QPointF(100, 100));
    TestItem *locked = addItem(QPointF(200, 100));
    for (TestItem *item : {free, locked}) {
        item->setHasFont(true);
        QFont font = item->font();
        font.setPointSizeF(20);
        item->setFont(font);
    }
    // The operation is given 12 as each item's old size while both items are now at 20.
    m_scene->pushOperation(new OpFontSize({{free, 12.0}, {locked, 12.0}}));
    // The lock is set after recording, so undo has to check it when it runs.
    locked->setLocked(true);
    QVERIFY(m_scene->history()->undo());
    QCOMPARE(free->font().pointSizeF(), 12.0);
    // The locked item keeps 20 through the undo.
    QCOMPARE(locked->font().pointSizeF(), 20.0);
    QVERIFY(m_scene->history()->redo());
    QCOMPARE(free->font().pointSizeF(), 20.0);
}

QTEST_MAIN(tst_History)
#include "tst_history.moc"
