/*
 * Checks copy, cut and paste through ClipboardCommands between Scenes and a PasteList that is not
 * tied to any Scene. init gives each test default display settings with snapping off, a zero paste
 * offset, an empty PasteList and a 100 by 60 poster; the paste offset lives outside any Scene or
 * PasteList and would otherwise carry over between tests. Each test adds rectangular DrawingItems,
 * selects them through their graphics items, runs a command, and then checks the undo history, the
 * clipboard items and the saved poster bytes.
 */
#include "document/displaysettings.h"
#include "document/layer.h"
#include "document/pastelist.h"
#include "document/scene.h"
#include "document/undo/history.h"
#include "items/clipboardcommands.h"
#include "items/drawingitem.h"
#include "items/group.h"
#include "items/groupcommands.h"
#include "items/undo/opgroup.h"
#include "platform/dialogscript.h"

#include "tests/support/posterfilebytes.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The points start at the origin and the item is moved to rect's top-left only after it is added,
// so the place is held in the position and not in the points; QRectF(10, 10, 5, 5) gives points up
// to (5, 5) and position (10, 10).
DrawingItem *addDrawing(Scene &scene, const QRectF &rect)
{
    auto *item = new DrawingItem(scene.currentLayer());
    item->setPoints({QPointF(0, 0), QPointF(rect.width(), 0), QPointF(rect.width(), rect.height()),
                     QPointF(0, rect.height())});
    scene.addCanvasItemToCurrentLayer(item);
    item->setPosition(rect.topLeft());
    return item;
}

// Uses the top-left of each scene bounding rect, so places are compared as they appear on the
// poster, including any transform from a parent group, in list order.
QList<QPointF> positionsOf(const QList<CanvasItem *> &items)
{
    QList<QPointF> positions;
    for (const CanvasItem *item : items)
        positions.append(item->graphicsItem()->sceneBoundingRect().topLeft());
    return positions;
}

// Keeps only the saved bytes from optionsOffset onwards, so comparisons ignore whatever the writer
// puts before that point.
QByteArray contentsOf(Scene &scene)
{
    const QByteArray bytes = PosterFileBytes::written(scene);
    return bytes.mid(PosterFileBytes::optionsOffset(bytes));
}

} // namespace

class tst_Clipboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void copyOfNothingEmptiesTheClipboard();
    void cutOfLockedItemsRecordsNothing();
    void pasteOffsetAdvancesAndResets();
    void cutUndoGivesTheSameFile();
    void clipboardOutlivesItsPoster();
    void cutAndCopyDissolveTheSelectionGroup_data();
    void cutAndCopyDissolveTheSelectionGroup();
    void copiedGroupPastesWhole();
    void pasteOntoHiddenLayerWarnsOnce();

private:
    // Recreated by init for each test; held in a unique_ptr so clipboardOutlivesItsPoster can
    // destroy the scene partway through.
    std::unique_ptr<Scene> m_scene;
    std::unique_ptr<PasteList> m_clipboard;
};

void tst_Clipboard::init()
{
    DisplaySettings::instance().restoreDefaults();
    DisplaySettings::instance().setSnapToGrid(false);
    ClipboardCommands::resetPasteOffset();
    m_clipboard = std::make_unique<PasteList>();
    m_scene = std::make_unique<Scene>();
    m_scene->setPosterSize(QSizeF(100, 60));
}

// Copying with nothing selected still records an undo step, empties the clipboard and sends
// pasteEnableSignal with false.
void tst_Clipboard::copyOfNothingEmptiesTheClipboard()
{
    Scene &scene = *m_scene;
    CanvasItem *item = addDrawing(scene, QRectF(10, 10, 5, 5));
    item->graphicsItem()->setSelected(true);
    QSignalSpy enable(m_clipboard.get(), &PasteList::pasteEnableSignal);
    ClipboardCommands::copySelection(&scene, *m_clipboard);
    QCOMPARE(m_clipboard->items().size(), 1);
    // takeFirst removes the oldest recorded emission, so each copy is matched with its own signal.
    QCOMPARE(enable.takeFirst().at(0).toBool(), true);

    scene.clearSelection();
    ClipboardCommands::copySelection(&scene, *m_clipboard);
    QVERIFY(m_clipboard->isEmpty());
    QCOMPARE(enable.takeFirst().at(0).toBool(), false);
    // Both copies count in the history, the empty one included.
    QCOMPARE(scene.history()->undoCount(), 2);
    // Undoing the second copy gives the first copy's contents back.
    QVERIFY(scene.history()->undo());
    QCOMPARE(m_clipboard->items().size(), 1);
}

// When every selected item is locked, cut returns false, deselects the item, leaves it in the
// scene and records no step.
void tst_Clipboard::cutOfLockedItemsRecordsNothing()
{
    Scene &scene = *m_scene;
    CanvasItem *item = addDrawing(scene, QRectF(10, 10, 5, 5));
    item->setLocked(true);
    item->graphicsItem()->setSelected(true);
    QVERIFY(!ClipboardCommands::cutSelection(&scene, *m_clipboard));
    QVERIFY(!item->graphicsItem()->isSelected());
    QCOMPARE(item->graphicsItem()->scene(), &scene);
    QCOMPARE(scene.history()->undoCount(), 0);
    QVERIFY(m_clipboard->isEmpty());
}

void tst_Clipboard::pasteOffsetAdvancesAndResets()
{
    Scene &source = *m_scene;
    addDrawing(source, QRectF(30, 20, 5, 5))->graphicsItem()->setSelected(true);
    ClipboardCommands::copySelection(&source, *m_clipboard);

    // Into an empty poster the copy keeps its place and the offset stays.
    Scene target;
    target.setPosterSize(QSizeF(100, 60));
    QVERIFY(ClipboardCommands::paste(&target, *m_clipboard));
    QCOMPARE(target.selectedCanvasItems().constFirst()->position(), QPointF(30, 20));
    QCOMPARE(ClipboardCommands::pasteOffset(), QPointF(0, 0));

    const QSizeF step = target.gridSpacing();
    // A zero step would never reach the reset, so the loop needs a positive grid height.
    QVERIFY(step.height() > 0.0);
    QPointF expected(0, 0);
    // The offset passes half the poster height (30 mm) after a few steps and starts again.
    for (int paste = 0; paste < 40; ++paste) {
        QVERIFY(ClipboardCommands::paste(&target, *m_clipboard));
        const QList<CanvasItem *> selected = target.selectedCanvasItems();
        QCOMPARE(selected.size(), 1);
        // Each paste lands at the offset as it was before the paste: the first in the loop at (0,
        // 0), then (w, h), (2w, 2h) and so on, where w and h are the grid spacing.
        QCOMPARE(selected.constFirst()->position(), expected);
        expected += QPointF(step.width(), step.height());
        // 50 and 30 are half of the 100 by 60 poster; once either is passed, the next offset
        // starts again at (0, 0).
        if (expected.x() > 50.0 || expected.y() > 30.0)
            expected = QPointF(0, 0);
        QCOMPARE(ClipboardCommands::pasteOffset(), expected);
    }
}

// Cutting two of three items and undoing must give back the same saved bytes, so undo restores
// everything the file records; redo cuts them again.
void tst_Clipboard::cutUndoGivesTheSameFile()
{
    Scene &scene = *m_scene;
    CanvasItem *first = addDrawing(scene, QRectF(10, 10, 5, 5));
    addDrawing(scene, QRectF(30, 10, 8, 5));
    CanvasItem *third = addDrawing(scene, QRectF(50, 10, 5, 9));
    const QByteArray before = contentsOf(scene);
    first->graphicsItem()->setSelected(true);
    third->graphicsItem()->setSelected(true);
    QVERIFY(ClipboardCommands::cutSelection(&scene, *m_clipboard));
    QCOMPARE(scene.canvasItems().size(), 1);
    QCOMPARE(m_clipboard->items().size(), 2);
    QVERIFY(scene.history()->undo());
    QCOMPARE(contentsOf(scene), before);
    QVERIFY(scene.history()->redo());
    QCOMPARE(scene.canvasItems().size(), 1);
}

// Cut items stay usable after their scene is destroyed, and pasted into another scene they land on
// that scene's current layer.
void tst_Clipboard::clipboardOutlivesItsPoster()
{
    addDrawing(*m_scene, QRectF(10, 10, 5, 5))->graphicsItem()->setSelected(true);
    QVERIFY(ClipboardCommands::cutSelection(m_scene.get(), *m_clipboard));
    m_scene.reset();
    Scene other;
    other.setPosterSize(QSizeF(100, 60));
    QVERIFY(ClipboardCommands::paste(&other, *m_clipboard));
    QCOMPARE(other.canvasItems().size(), 1);
    QCOMPARE(other.canvasItems().constFirst()->layerId(), other.currentLayer()->id());
}

void tst_Clipboard::cutAndCopyDissolveTheSelectionGroup_data()
{
    QTest::addColumn<bool>("cut");
    QTest::newRow("copy") << false;
    QTest::newRow("cut") << true;
}

void tst_Clipboard::cutAndCopyDissolveTheSelectionGroup()
{
    QFETCH(bool, cut);
    Scene &scene = *m_scene;
    CanvasItem *a = addDrawing(scene, QRectF(20, 10, 5, 5));
    CanvasItem *b = addDrawing(scene, QRectF(40, 30, 5, 5));
    const QList<QPointF> placed = positionsOf({a, b});
    // A temporary group, made with true, stands for a multi-selection and is what
    // scene.selectionGroup() returns.
    auto *selection = new Group(scene.currentLayer(), true);
    scene.pushOperation(GroupCommands::groupItems(&scene, selection, {a, b}));
    const int steps = scene.history()->undoCount();

    if (cut)
        QVERIFY(ClipboardCommands::cutSelection(&scene, *m_clipboard));
    else
        ClipboardCommands::copySelection(&scene, *m_clipboard);
    // Cut or copy adds exactly one undo step beyond the grouping, even though it also dissolves
    // the selection group.
    QCOMPARE(scene.history()->undoCount(), steps + 1);
    QVERIFY(!scene.selectionGroup());
    // The clipboard holds the members at their places on the poster, each once.
    QCOMPARE(positionsOf(m_clipboard->items()), placed);

    // Undo brings the same group object back as the selection group, with both members at their
    // places.
    QVERIFY(scene.history()->undo());
    QCOMPARE(scene.selectionGroup(), selection);
    QCOMPARE(selection->members().size(), 2);
    QCOMPARE(positionsOf({a, b}), placed);
}

void tst_Clipboard::copiedGroupPastesWhole()
{
    Scene &scene = *m_scene;
    CanvasItem *a = addDrawing(scene, QRectF(20, 10, 5, 5));
    CanvasItem *b = addDrawing(scene, QRectF(40, 30, 5, 5));
    auto *group = new Group(scene.currentLayer(), false);
    scene.pushOperation(GroupCommands::groupItems(&scene, group, {a, b}));
    // Doubling the width scales the permanent group, and the pasted copy must keep that size.
    group->setSize(QSizeF(2 * group->size().width(), group->size().height()));
    const QSizeF size = group->size();
    ClipboardCommands::copySelection(&scene, *m_clipboard);
    // The group is copied as one item, not as its two members.
    QCOMPARE(m_clipboard->items().size(), 1);

    Scene target;
    target.setPosterSize(QSizeF(100, 60));
    QVERIFY(ClipboardCommands::paste(&target, *m_clipboard));
    // The second paste lands at the current paste offset, still (0, 0) after init, which is why
    // the pasted group sits at the origin.
    QVERIFY(ClipboardCommands::paste(&target, *m_clipboard));
    const QList<CanvasItem *> selected = target.selectedCanvasItems();
    QCOMPARE(selected.size(), 1);
    auto *pasted = dynamic_cast<Group *>(selected.constFirst());
    QVERIFY(pasted);
    QCOMPARE(pasted->members().size(), 2);
    QCOMPARE(pasted->size(), size);
    QCOMPARE(pasted->position(), QPointF(0, 0));
    const QList<QPointF> members = positionsOf(pasted->members());
    const QList<QPointF> originals = positionsOf(group->members());
    // The whole group moves on paste, so members are compared by the distance between them and not
    // by their places.
    QCOMPARE(members.at(1) - members.at(0), originals.at(1) - originals.at(0));
}

void tst_Clipboard::pasteOntoHiddenLayerWarnsOnce()
{
    Scene &scene = *m_scene;
    addDrawing(scene, QRectF(10, 10, 5, 5))->graphicsItem()->setSelected(true);
    addDrawing(scene, QRectF(20, 10, 5, 5))->graphicsItem()->setSelected(true);
    ClipboardCommands::copySelection(&scene, *m_clipboard);
    const int steps = scene.history()->undoCount();
    scene.setLayerVisible(scene.currentLayer(), false);
    DialogScript script;
    // With two items on the clipboard, pasting onto a hidden layer fails with one message rather
    // than one per item, and changes neither the history nor the item count.
    QVERIFY(!ClipboardCommands::paste(&scene, *m_clipboard));
    QCOMPARE(script.requests().size(), 1);
    QCOMPARE(scene.history()->undoCount(), steps);
    QCOMPARE(scene.canvasItems().size(), 2);
}

QTEST_MAIN(tst_Clipboard)
#include "tst_clipboard.moc"
