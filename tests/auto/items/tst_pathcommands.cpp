/*
 * Checks the PathCommands functions that restyle the selected path items in a scene. A change that
 * does something must add exactly one undo step, leave the locked item's style and effects
 * unchanged, and undo and redo as a whole; a change that does nothing adds no step.
 * SelectionFixture supplies three selected drawings, the last one locked, and reads back their
 * path states and effect masks for comparison.
 */
#include "document/scene.h"
#include "document/undo/history.h"
#include "items/drawingitem.h"
#include "items/pathcommands.h"
#include "items/pathstate.h"

#include <QTest>

// A scene with three selected drawings, the last of them locked.
class SelectionFixture
{
public:
    // Each drawing is a closed 40 × 30 rectangle of five points, placed at x = 10, 60 and 110 with
    // y = 10 so they do not overlap. All three are selected before the last is locked.
    SelectionFixture()
    {
        scene.setPosterSize(QSizeF(500, 500));
        for (int i = 0; i < 3; ++i) {
            auto *item = new DrawingItem(scene.currentLayer());
            item->setPoints({{0, 0}, {40, 0}, {40, 30}, {0, 30}, {0, 0}});
            scene.addCanvasItemToCurrentLayer(item);
            item->setPosition(QPointF(10 + 50 * i, 10));
            item->setSelected(true);
            items.append(item);
        }
        items.last()->setLocked(true);
    }

    // Fills a fresh PathState from each item in order, so lists taken before and after a command
    // compare item by item.
    QList<PathState> states() const
    {
        QList<PathState> result;
        for (const DrawingItem *item : items) {
            PathState state;
            item->getPathState(state);
            result.append(state);
        }
        return result;
    }

    QList<quint16> effects() const
    {
        QList<quint16> result;
        for (const DrawingItem *item : items)
            result.append(item->effects());
        return result;
    }

    Scene scene;
    QList<DrawingItem *> items;
};

class TestPathCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void panelChangeIsOneUndoStep_data();
    void panelChangeIsOneUndoStep();
    void nothingChangedRecordsNothing();
    void effectBitIsOneUndoStep();
    void shadowUndoKeepsOffset();
    void onlyPathKindsAreSelected();
};

void TestPathCommands::panelChangeIsOneUndoStep_data()
{
    QTest::addColumn<uint>("field");
    QTest::addColumn<PathState>("state");

    PathState dashed;
    dashed.penStyle = Qt::DashLine;
    PathState filled;
    filled.brushStyle = Qt::CrossPattern;
    PathState wide;
    wide.penWidth = 3.0;
    PathState round;
    round.capStyle = Qt::RoundCap;
    round.joinStyle = Qt::RoundJoin;
    QTest::newRow("dash") << uint(PathState::PenStyle) << dashed;
    QTest::newRow("pattern") << uint(PathState::BrushStyle) << filled;
    QTest::newRow("width") << uint(PathState::PenWidth) << wide;
    QTest::newRow("cap and join") << uint(PathState::CapStyle | PathState::JoinStyle) << round;
}

void TestPathCommands::panelChangeIsOneUndoStep()
{
    QFETCH(uint, field);
    QFETCH(PathState, state);

    SelectionFixture fixture;
    const QList<PathState> before = fixture.states();
    const QList<QPointF> positions{fixture.items[0]->position(), fixture.items[1]->position()};

    // Only the bits in field are applied. The call returns true because the two unlocked items
    // change.
    QVERIFY(PathCommands::applyPathState(&fixture.scene, state, field));
    QCOMPARE(fixture.scene.history()->undoCount(), 1);
    const QList<PathState> after = fixture.states();
    // An unlocked item's expected state is what it reports after applying the same state and field
    // to itself directly, so the command must match the item's own applyPathState. The item's
    // position must not move.
    for (int i = 0; i < 2; ++i) {
        PathState expected = before[i];
        fixture.items[i]->applyPathState(state, field);
        fixture.items[i]->getPathState(expected);
        QCOMPARE(after[i], expected);
        QVERIFY(after[i] != before[i]);
        QCOMPARE(fixture.items[i]->position(), positions[i]);
    }
    // The locked drawing keeps its state.
    QCOMPARE(after[2], before[2]);

    // One undo restores all three states and one redo brings back every change, so the whole
    // selection changes in a single step.
    QVERIFY(fixture.scene.history()->undo());
    QCOMPARE(fixture.states(), before);
    QVERIFY(fixture.scene.history()->redo());
    QCOMPARE(fixture.states(), after);
}

void TestPathCommands::nothingChangedRecordsNothing()
{
    SelectionFixture fixture;
    PathState unchanged;
    fixture.items[0]->getPathState(unchanged);
    // All three drawings share one state, so applying a pen style they already have changes
    // nothing and returns false.
    QVERIFY(!PathCommands::applyPathState(&fixture.scene, unchanged, PathState::PenStyle));
    // With nothing selected, neither a real style change nor an effect bit finds any item to
    // change.
    fixture.scene.clearSelection();
    PathState dashed;
    dashed.penStyle = Qt::DotLine;
    QVERIFY(!PathCommands::applyPathState(&fixture.scene, dashed, PathState::PenStyle));
    QVERIFY(!PathCommands::setEffectBit(&fixture.scene, PathItem::Invert, true));
    QCOMPARE(fixture.scene.history()->undoCount(), 0);
}

void TestPathCommands::effectBitIsOneUndoStep()
{
    SelectionFixture fixture;
    // The first item starts with another flag set, so the new bit must be ORed into its mask
    // rather than replace it.
    fixture.items[0]->setEffects(PathItem::MirrorVertically);
    const QList<quint16> before = fixture.effects();

    QVERIFY(PathCommands::setEffectBit(&fixture.scene, PathItem::Invert, true));
    QCOMPARE(fixture.scene.history()->undoCount(), 1);
    // The locked third item keeps a mask of 0.
    QCOMPARE(fixture.effects(),
             (QList<quint16>{PathItem::MirrorVertically | PathItem::Invert, PathItem::Invert, 0}));
    QVERIFY(fixture.scene.history()->undo());
    QCOMPARE(fixture.effects(), before);
    QVERIFY(fixture.scene.history()->redo());
    // After the redo, clearing the bit again is a second, separate step that brings every mask
    // back.
    QVERIFY(PathCommands::setEffectBit(&fixture.scene, PathItem::Invert, false));
    QCOMPARE(fixture.effects(), before);
    QCOMPARE(fixture.scene.history()->undoCount(), 2);
}

void TestPathCommands::shadowUndoKeepsOffset()
{
    SelectionFixture fixture;
    QVERIFY(PathCommands::setShadow(&fixture.scene, true));
    QCOMPARE(fixture.items[0]->effects(), quint16(PathItem::Shadow));
    // The locked item keeps its code but still takes the offset.
    QCOMPARE(fixture.items[2]->effects(), quint16(0));
    for (const DrawingItem *item : std::as_const(fixture.items))
        QCOMPARE(item->shadowOffset(), QPointF(2, 2));
    // Undo removes the Shadow flag but leaves the offset at (2, 2).
    QVERIFY(fixture.scene.history()->undo());
    QCOMPARE(fixture.items[0]->effects(), quint16(0));
    QCOMPARE(fixture.items[0]->shadowOffset(), QPointF(2, 2));
}

void TestPathCommands::onlyPathKindsAreSelected()
{
    SelectionFixture fixture;
    // selectedPathItems counts the locked drawing too. Deselecting one item drops the count to 2,
    // and a null scene gives an empty list.
    QCOMPARE(PathCommands::selectedPathItems(&fixture.scene).size(), 3);
    QCOMPARE(PathCommands::selectedEffectItems(&fixture.scene).size(), 3);
    fixture.items[1]->setSelected(false);
    QCOMPARE(PathCommands::selectedPathItems(&fixture.scene).size(), 2);
    QVERIFY(PathCommands::selectedPathItems(nullptr).isEmpty());
}

QTEST_MAIN(TestPathCommands)
#include "tst_pathcommands.moc"
