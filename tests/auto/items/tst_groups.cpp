/*
 * Tests Group and GroupCommands: stacking order on grouping and ungrouping, resizing, cloning,
 * undo across layers, deletion together with members, and reading and writing group records in
 * poster files. Helpers build DrawingItems at given places and z values, group them through
 * scene.pushOperation so each grouping is one undo step, and read poster bytes back through
 * PosterReader with createItem. groupRecord writes a raw group record by hand in Qt 4.7 stream
 * format, so the read path can be given counts and serials that disagree.
 */
#include "tests/support/itemrecordbytes.h"

#include "document/displaysettings.h"
#include "document/file/itemrecordprefix.h"
#include "document/file/posterreader.h"
#include "document/layer.h"
#include "document/scene.h"
#include "document/undo/history.h"
#include "items/drawingitem.h"
#include "items/group.h"
#include "items/groupcommands.h"
#include "items/itemfactory.h"
#include "items/undo/opgroup.h"
#include "items/undo/opungroup.h"
#include "platform/dialogscript.h"

#include "tests/support/posterfilebytes.h"

#include <QBuffer>
#include <QDataStream>
#include <QTest>

#include <memory>

namespace {

// Only a non-zero z is set, so z = 0 leaves whatever z the item received when it was added to the
// layer.
DrawingItem *addDrawing(Scene &scene, const QRectF &rect, double z = 0.0)
{
    auto *item = new DrawingItem(scene.currentLayer());
    item->setPoints({QPointF(0, 0), QPointF(rect.width(), 0), QPointF(rect.width(), rect.height()),
                     QPointF(0, rect.height())});
    scene.addCanvasItemToCurrentLayer(item);
    item->setPosition(rect.topLeft());
    if (z != 0.0)
        item->setZ(z);
    return item;
}

QList<QRectF> sceneRectsOf(const QList<CanvasItem *> &items)
{
    QList<QRectF> rects;
    for (const CanvasItem *item : items)
        rects.append(item->graphicsItem()->sceneBoundingRect());
    return rects;
}

// Compares each field within 1e-9 rather than exactly, since scaled members may differ in their
// last bits; the failure message names the index. A failed check returns only from this helper, so
// the calling test keeps running after it.
void compareRects(const QList<QRectF> &actual, const QList<QRectF> &expected)
{
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype index = 0; index < actual.size(); ++index) {
        const QRectF a = actual.at(index);
        const QRectF e = expected.at(index);
        QVERIFY2(qAbs(a.x() - e.x()) < 1e-9 && qAbs(a.y() - e.y()) < 1e-9
                     && qAbs(a.width() - e.width()) < 1e-9 && qAbs(a.height() - e.height()) < 1e-9,
                 qPrintable(QStringLiteral("rect %1").arg(index)));
    }
}

// The group is built on the current layer and pushed as one undo operation; temporary = true makes
// it the selection group.
Group *groupOf(Scene &scene, const QList<CanvasItem *> &items, bool temporary = false)
{
    auto *group = new Group(scene.currentLayer(), temporary);
    scene.pushOperation(GroupCommands::groupItems(&scene, group, items));
    return group;
}

// bytes is taken by value because QBuffer needs a non-const QByteArray to point at while the
// reader runs.
bool readPoster(Scene &scene, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    PosterReader reader(&scene, &createItem);
    return reader.read(&buffer);
}

// count is written apart from the serials so a record can claim more members than it lists;
// groupRecord({1, 2}, 3) declares three serials but holds two.
QByteArray groupRecord(const QList<qint32> &serials, quint32 count)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // Qt_4_7 fixes the encoding; memberSerialsAreChecked reads with the same version.
    stream.setVersion(QDataStream::Qt_4_7);
    ItemRecordPrefix().write(stream);
    stream << count;
    for (qint32 serial : serials)
        stream << serial;
    return bytes;
}

} // namespace

class tst_Groups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void permanentGroupStacking();
    void temporaryGroupStacking();
    void resizeScalesOnlyTheGroup();
    void cloneKeepsPlacesAndScale();
    void undoRedoAfterLayerSwitch();
    void groupLeavingTheSceneTakesItsMembers();
    void posterRoundTrip_data();
    void posterRoundTrip();
    void memberSerialsAreChecked_data();
    void memberSerialsAreChecked();
    void memberCountIsBoundedByTheBytesLeft();

private:
    std::unique_ptr<Scene> m_scene;
};

// Each test starts on a 600 by 400 poster with snapping off, so item places stay exactly where
// addDrawing puts them.
void tst_Groups::init()
{
    DisplaySettings::instance().restoreDefaults();
    DisplaySettings::instance().setSnapToGrid(false);
    m_scene = std::make_unique<Scene>();
    m_scene->setPosterSize(QSizeF(600, 400));
}

// A permanent group takes the highest member z, 4.0. Ungrouping keeps the top member at 4.0 and
// sets each item below it 0.000001 lower in turn, the ungrouped item below included: 3.999999,
// 3.999998, then 3.999997.
void tst_Groups::permanentGroupStacking()
{
    Scene &scene = *m_scene;
    CanvasItem *low = addDrawing(scene, QRectF(10, 10, 20, 20), 3.0);
    CanvasItem *middle = addDrawing(scene, QRectF(40, 10, 20, 20), 3.5);
    CanvasItem *high = addDrawing(scene, QRectF(70, 10, 20, 20), 4.0);
    CanvasItem *below = addDrawing(scene, QRectF(10, 60, 20, 20), 2.0);

    Group *group = groupOf(scene, {low, middle, high});
    QCOMPARE(group->z(), 4.0);
    QCOMPARE(group->members().size(), 3);

    scene.pushOperation(GroupCommands::ungroupItems(&scene, group, false));
    QCOMPARE(high->z(), 4.0);
    QVERIFY(qFuzzyCompare(middle->z(), 3.999999));
    QVERIFY(qFuzzyCompare(low->z(), 3.999998));
    QVERIFY(qFuzzyCompare(below->z(), 3.999997));
    QVERIFY(!high->graphicsItem()->parentItem());
}

void tst_Groups::temporaryGroupStacking()
{
    Scene &scene = *m_scene;
    // The layer's own z (1.5) lies above both items.
    CanvasItem *first = addDrawing(scene, QRectF(10, 10, 20, 20), 1.2);
    CanvasItem *second = addDrawing(scene, QRectF(40, 10, 20, 20), 1.4);
    // A temporary group sits 0.000001 under its lowest member (1.2 gives 1.199999), becomes the
    // selection group and selects its members; ungrouping gives back the members' own z values and
    // clears both.
    Group *group = groupOf(scene, {first, second}, true);
    QVERIFY(qFuzzyCompare(group->z(), 1.199999));
    QCOMPARE(scene.selectionGroup(), group);
    QVERIFY(first->graphicsItem()->isSelected());

    scene.pushOperation(GroupCommands::ungroupItems(&scene, group, true));
    QCOMPARE(first->z(), 1.2);
    QCOMPARE(second->z(), 1.4);
    QVERIFY(!scene.selectionGroup());
    QVERIFY(!first->graphicsItem()->isSelected());
}

void tst_Groups::resizeScalesOnlyTheGroup()
{
    Scene &scene = *m_scene;
    CanvasItem *first = addDrawing(scene, QRectF(10, 10, 20, 20));
    CanvasItem *second = addDrawing(scene, QRectF(50, 30, 30, 10));
    Group *group = groupOf(scene, {first, second});
    const QSizeF size = group->size();
    // Doubling the width sets a 2 by 1 scale on the group alone; members keep identity transforms
    // and are scaled only through their parent.
    group->setSize(QSizeF(2 * size.width(), size.height()));
    QCOMPARE(group->transform(), QTransform::fromScale(2, 1));
    QVERIFY(first->graphicsItem()->transform().isIdentity());
    QVERIFY(second->graphicsItem()->transform().isIdentity());
    QCOMPARE(group->size(), QSizeF(2 * size.width(), size.height()));
}

void tst_Groups::cloneKeepsPlacesAndScale()
{
    Scene &scene = *m_scene;
    CanvasItem *first = addDrawing(scene, QRectF(100, 50, 20, 20));
    CanvasItem *second = addDrawing(scene, QRectF(150, 80, 30, 10));
    Group *group = groupOf(scene, {first, second});
    group->setSize(QSizeF(2 * group->size().width(), 2 * group->size().height()));
    // These member rects after a 2x scale are the places every copy must reproduce.
    const QList<QRectF> expected = sceneRectsOf(group->members());

    // A copy of a copy still lands where the original is, at its scale.
    std::unique_ptr<CanvasItem> copy(group->clone(scene.currentLayer()));
    // The second clone gets nullptr as its layer, yet once added to the current layer its members
    // still land on the originals.
    std::unique_ptr<CanvasItem> copyOfCopy(copy->clone(nullptr));
    auto *twice = dynamic_cast<Group *>(copyOfCopy.get());
    QCOMPARE(twice->members().size(), 2);
    QCOMPARE(twice->memberSerials().size(), 2);
    QVERIFY(scene.addCanvasItemToCurrentLayer(twice));
    // release() after a successful add hands the group over to the scene, so the unique_ptr does
    // not delete it a second time.
    copyOfCopy.release();
    compareRects(sceneRectsOf(twice->members()), expected);
    QCOMPARE(twice->size(), group->size());
}

void tst_Groups::undoRedoAfterLayerSwitch()
{
    Scene &scene = *m_scene;
    Layer *first = scene.currentLayer();
    // createLayer makes the new layer current, hence the switch back before adding items.
    Layer *second = scene.createLayer(QStringLiteral("Second"));
    scene.setCurrentLayer(first);
    CanvasItem *a = addDrawing(scene, QRectF(10, 10, 20, 20));
    CanvasItem *b = addDrawing(scene, QRectF(50, 10, 20, 20));
    const QList<QRectF> placed = sceneRectsOf({a, b});
    Group *group = groupOf(scene, {a, b});
    scene.setCurrentLayer(second);

    // Undone on another current layer, the members come back on their own layer.
    QVERIFY(scene.history()->undo());
    QVERIFY(!group->scene());
    for (CanvasItem *item : {a, b}) {
        QCOMPARE(item->graphicsItem()->scene(), &scene);
        QVERIFY(!item->graphicsItem()->parentItem());
        QCOMPARE(item->layerId(), first->id());
    }
    compareRects(sceneRectsOf({a, b}), placed);

    // Redone, the group goes back on its own layer, not the current one.
    QVERIFY(scene.history()->redo());
    QCOMPARE(group->scene(), &scene);
    QCOMPARE(group->layerId(), first->id());
    QCOMPARE(group->members().size(), 2);
    QCOMPARE(a->layerId(), first->id());
    compareRects(sceneRectsOf({a, b}), placed);
}

void tst_Groups::groupLeavingTheSceneTakesItsMembers()
{
    Scene &scene = *m_scene;
    CanvasItem *a = addDrawing(scene, QRectF(10, 10, 20, 20));
    CanvasItem *b = addDrawing(scene, QRectF(50, 10, 20, 20));
    Group *group = groupOf(scene, {a, b});
    // Deleted outside the scene: the members go with it (the leak checker watches).
    scene.removeCanvasItem(group);
    delete group;
    QVERIFY(scene.canvasItems().isEmpty());

    // Deleted inside the scene: the members stay on the poster.
    CanvasItem *c = addDrawing(scene, QRectF(10, 10, 20, 20));
    CanvasItem *d = addDrawing(scene, QRectF(50, 10, 20, 20));
    // This group enters the scene first and gets its members through addMembers, not through a
    // grouping operation.
    auto *inScene = new Group(scene.currentLayer(), false);
    scene.addCanvasItemToCurrentLayer(inScene);
    inScene->addMembers({c, d});
    delete inScene;
    QCOMPARE(scene.canvasItems().size(), 2);
    QVERIFY(!c->graphicsItem()->parentItem());

    // An undone grouping that is dropped from the history deletes its empty group.
    groupOf(scene, {c, d});
    QVERIFY(scene.history()->undo());
    addDrawing(scene, QRectF(90, 10, 5, 5));
    // Pushing a new operation drops the undone grouping from the history; there is no check, so
    // the test relies on the run finishing without a crash or leak.
    scene.pushOperation(GroupCommands::ungroupItems(&scene, groupOf(scene, {c, d}), false));
}

void tst_Groups::posterRoundTrip_data()
{
    QTest::addColumn<bool>("otherLayer");
    QTest::addColumn<bool>("lockedMember");
    QTest::addColumn<bool>("snapping");
    QTest::addColumn<double>("scale");

    // Rows mix another layer on top, a locked member, snapping and a group scale.
    QTest::newRow("plain") << false << false << false << 1.0;
    QTest::newRow("on another layer") << true << false << false << 1.0;
    QTest::newRow("locked member with snapping on") << false << true << true << 1.0;
    QTest::newRow("scaled on another layer") << true << false << false << 2.0;
    QTest::newRow("scaled, locked member, snapping on") << false << true << true << 1.5;
}

void tst_Groups::posterRoundTrip()
{
    QFETCH(bool, otherLayer);
    QFETCH(bool, lockedMember);
    QFETCH(bool, snapping);
    QFETCH(double, scale);

    Scene &scene = *m_scene;
    if (otherLayer)
        scene.createLayer(QStringLiteral("Top"));
    CanvasItem *a = addDrawing(scene, QRectF(10.3, 10.7, 20, 20));
    CanvasItem *b = addDrawing(scene, QRectF(50.1, 33.3, 25, 15));
    // The third item stays outside the group, so the reader must tell members from other items.
    addDrawing(scene, QRectF(200, 200, 10, 10));
    Group *group = groupOf(scene, {a, b});
    group->setSize(QSizeF(scale * group->size().width(), scale * group->size().height()));
    if (lockedMember)
        a->setLocked(true);
    // Snapping is switched on only after the layout is fixed, so any snapping during writing or
    // reading would show up as moved members.
    DisplaySettings::instance().setSnapToGrid(snapping);
    const QList<QRectF> expected = sceneRectsOf(group->members());

    const QByteArray first = PosterFileBytes::written(scene);
    // Writing leaves the members where they were.
    compareRects(sceneRectsOf(group->members()), expected);

    Scene reopened;
    QVERIFY(readPoster(reopened, first));
    QList<Group *> groups;
    for (CanvasItem *item : reopened.canvasItems()) {
        if (auto *found = dynamic_cast<Group *>(item))
            groups.append(found);
    }
    // Exactly one group must come back, with both members at the places they had before writing.
    QCOMPARE(groups.size(), 1);
    QCOMPARE(groups.first()->members().size(), 2);
    compareRects(sceneRectsOf(groups.first()->members()), expected);
    const Group *read = groups.first();
    QVERIFY(qAbs(read->position().x() - group->position().x()) < 1e-9);
    QVERIFY(qAbs(read->position().y() - group->position().y()) < 1e-9);
    QVERIFY(qAbs(read->size().width() - group->size().width()) < 1e-9);
    // Unscaled, the second save repeats the first byte for byte; a scaled group's members pass
    // through the group's scale, which may change their last bit.
    if (scale == 1.0) {
        const qsizetype offset = PosterFileBytes::optionsOffset(first);
        QCOMPARE(PosterFileBytes::written(reopened).mid(offset), first.mid(offset));
    }
}

void tst_Groups::memberSerialsAreChecked_data()
{
    QTest::addColumn<QString>("listed");
    QTest::addColumn<int>("linked");

    // Names map to serials in the test below, and linked is how many members must remain:
    // duplicates, unknown serials, the group's own serial, an item on another layer and an item
    // already in a group are all left out.
    QTest::newRow("both members") << "a b" << 2;
    QTest::newRow("duplicate") << "a a b" << 2;
    QTest::newRow("no such item") << "a 999999" << 1;
    QTest::newRow("the group itself") << "a self" << 1;
    QTest::newRow("item of another layer") << "a other" << 1;
    QTest::newRow("member of another group") << "a taken" << 1;
}

void tst_Groups::memberSerialsAreChecked()
{
    QFETCH(QString, listed);
    QFETCH(int, linked);

    Scene &scene = *m_scene;
    Layer *firstLayer = scene.currentLayer();
    CanvasItem *taken = addDrawing(scene, QRectF(100, 100, 10, 10));
    CanvasItem *takenPartner = addDrawing(scene, QRectF(120, 100, 10, 10));
    // taken and takenPartner are grouped first, so taken already belongs to a group when the new
    // record lists it.
    groupOf(scene, {taken, takenPartner});
    scene.createLayer(QStringLiteral("Other"));
    CanvasItem *other = addDrawing(scene, QRectF(300, 100, 10, 10));
    scene.setCurrentLayer(firstLayer);
    CanvasItem *a = addDrawing(scene, QRectF(10, 10, 10, 10));
    CanvasItem *b = addDrawing(scene, QRectF(30, 10, 10, 10));

    auto *group = new Group(firstLayer, false);
    const QHash<QString, qint32> serials{{"a", a->serialNumber()},
                                         {"b", b->serialNumber()},
                                         {"self", group->serialNumber()},
                                         {"other", other->serialNumber()},
                                         {"taken", taken->serialNumber()}};
    QList<qint32> list;
    // A name missing from the map falls back to its toInt value, so "a 999999" gives a's serial
    // and then 999999 as a literal serial.
    for (const QString &name : listed.split(QLatin1Char(' ')))
        list.append(serials.value(name, name.toInt()));
    const QByteArray record = groupRecord(list, quint32(list.size()));
    QBuffer buffer;
    buffer.setData(record);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    stream.setVersion(QDataStream::Qt_4_7);
    const qint32 ownSerial = group->serialNumber();
    // read only fills the serials; resolveMembers turns them into members and is called only after
    // the group is in the scene.
    QVERIFY(group->read(stream, CanvasItem::recordVersion));
    Q_UNUSED(ownSerial);
    QVERIFY(scene.addCanvasItem(group, firstLayer->id()));
    group->resolveMembers();
    QCOMPARE(group->members().size(), linked);
    QCOMPARE(group->memberSerials().size(), linked);
    // taken stays in its first group: its parent is still a group item, but not this group.
    QCOMPARE(taken->graphicsItem()->parentItem()->type(), int(GroupItemType));
    QVERIFY(taken->graphicsItem()->parentItem() != group);
}

void tst_Groups::memberCountIsBoundedByTheBytesLeft()
{
    // The count is checked against the bytes left: 0x7fffffff and 3 both claim more serials than
    // the two in the record, so the read fails, while an exact count of 2 reads and writes back
    // the same bytes.
    QVERIFY(!ItemRecordBytes::read(groupRecord({1, 2}, 0x7fffffff), GroupItemType));
    QVERIFY(!ItemRecordBytes::read(groupRecord({1, 2}, 3), GroupItemType));
    const std::unique_ptr<CanvasItem> read
        = ItemRecordBytes::read(groupRecord({1, 2}, 2), GroupItemType);
    QVERIFY(read);
    QCOMPARE(dynamic_cast<Group *>(read.get())->memberSerials(), (QList<qint32>{1, 2}));
    QCOMPARE(ItemRecordBytes::written(*read), groupRecord({1, 2}, 2));
}

QTEST_MAIN(tst_Groups)
#include "tst_groups.moc"
