/*
 * Round-trips vector items through the poster file format and checks that damaged or cut-short
 * files are refused. addItem builds scenes from a table of item setups. PosterFileBytes::written
 * writes them, load reads them back through PosterReader, and compareItems matches each item to
 * its original by serial number. Rewritten files are compared only from the options field on. The
 * damage tests take one drawing record from recordOf, overwrite bytes at fixed offsets with
 * patched, and append the record to an empty poster with posterWithRecord.
 */
#include "document/displaysettings.h"
#include "document/file/posterreader.h"
#include "document/file/posterwriter.h"
#include "document/layer.h"
#include "document/scene.h"
#include "items/curveitem.h"
#include "items/drawingitem.h"
#include "items/itemfactory.h"

#include "tests/support/posterfilebytes.h"

#include <QBuffer>
#include <QDataStream>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// How one vector item is set up before it is saved.
struct ItemSetup
{
    // Serves both as the data row's name and as the item's help text.
    const char *name;
    // Passed to createItem; addItem handles the result as a curve if it casts to CurveItem,
    // otherwise as a drawing.
    int typeCode;
    // Only read for curves; drawings take their points without it.
    bool cubic;
    QVector<QPointF> points;
    // Mask of PathItem effect flags, applied after addItem has set every effect parameter.
    quint16 effects;
    double penWidth;
    Qt::PenStyle penStyle;
    Qt::PenJoinStyle joinStyle;
    Qt::BrushStyle brushStyle;
    QPointF scale;
    double rotation;
    QPointF position;
    bool locked;
};

// All nine effect flags ORed together, for the setup that turns every effect on at once.
constexpr quint16 everyEffect = PathItem::Invert | PathItem::MirrorHorizontally
                                | PathItem::MirrorVertically | PathItem::OutlineFrame
                                | PathItem::Shadow | PathItem::Perspective | PathItem::Arch
                                | PathItem::Deform | PathItem::Deflate;

// Steps 7.5 right per point and alternates between 3.5 above and 12.25 below the start, beginning
// above: zigzag({20.5, 30.25}, 5) gives x 20.5, 28, 35.5, 43, 50.5 and y 26.75, 42.5, 26.75, 42.5,
// 26.75.
QVector<QPointF> zigzag(const QPointF &start, int count)
{
    QVector<QPointF> points;
    for (int i = 0; i < count; ++i)
        points.append(start + QPointF(7.5 * i, (i % 2) ? 12.25 : -3.5));
    return points;
}

// Every kind with mixed effects, strokes and fills, away from the origin, scaled and rotated.
const QList<ItemSetup> &itemSetups()
{
    // Built once on the first call. Data rows refer to setups by index, and the truncation test
    // reuses rows 1 and 3.
    static const QList<ItemSetup> setups{
        {"plain quadratic curve",
         CurveItemType,
         false,
         zigzag({20.5, 30.25}, 5),
         0,
         0.5,
         Qt::SolidLine,
         Qt::BevelJoin,
         Qt::NoBrush,
         {1, 1},
         0.0,
         {120.5, 80.25},
         false},
        {"cubic curve, perspective and shadow, scaled and rotated",
         CurveItemType,
         true,
         zigzag({40, 15}, 7),
         PathItem::Perspective | PathItem::Shadow,
         1.5,
         Qt::SolidLine,
         Qt::BevelJoin,
         Qt::SolidPattern,
         {2, 1.5},
         30.0,
         {300.75, 410.5},
         false},
        {"curve, arch, both mirrors and frame, miter join",
         CurveItemType,
         false,
         zigzag({5, 60}, 9),
         PathItem::Arch | PathItem::MirrorHorizontally | PathItem::MirrorVertically
             | PathItem::OutlineFrame,
         2.0,
         Qt::DotLine,
         Qt::MiterJoin,
         Qt::Dense4Pattern,
         {0.5, 0.5},
         275.5,
         {50, 600},
         false},
        {"drawing, deflate and invert, stretched",
         DrawingItemType,
         false,
         zigzag({12, 8}, 6),
         PathItem::Deflate | PathItem::Invert,
         0.25,
         Qt::DashLine,
         Qt::RoundJoin,
         Qt::CrossPattern,
         {1, 3},
         90.0,
         {700.125, 220},
         false},
        {"drawing, deform and shadow",
         DrawingItemType,
         false,
         zigzag({-15, -20}, 8),
         PathItem::Deform | PathItem::Shadow,
         3.0,
         Qt::DashDotLine,
         Qt::RoundJoin,
         Qt::SolidPattern,
         {1.25, 0.75},
         180.0,
         {410, 35.5},
         false},
        {"drawing with every effect",
         DrawingItemType,
         false,
         zigzag({3, 4}, 5),
         everyEffect,
         1.0,
         Qt::SolidLine,
         Qt::BevelJoin,
         Qt::Dense6Pattern,
         {0.8, 1.6},
         333.25,
         {222.5, 777.75},
         false},
        {"locked curve",
         CurveItemType,
         true,
         zigzag({60, 70}, 4),
         PathItem::OutlineFrame,
         0.75,
         Qt::SolidLine,
         Qt::BevelJoin,
         Qt::NoBrush,
         {1, 1},
         45.0,
         {500, 500},
         true},
    };
    return setups;
}

// Creates the item on the current layer and gives it its points, then adds it to the scene before
// setting effects, styles, placement, help text and lock.
PathItem *addItem(Scene &scene, const ItemSetup &setup)
{
    // The static_cast relies on every type code in the setups producing a PathItem subclass.
    auto *item = static_cast<PathItem *>(createItem(setup.typeCode, scene.currentLayer()));
    if (auto *curve = dynamic_cast<CurveItem *>(item))
        curve->setPoints(setup.points, setup.cubic);
    else
        static_cast<DrawingItem *>(item)->setPoints(setup.points);
    scene.addCanvasItem(item, scene.currentLayer()->id());
    // Parameters that make each effect visibly reshape the path.
    item->setPerspectivePoint(QPointF(0.5, -1.5));
    item->setArchCentre(QPointF(0.5, 2.5));
    item->setDeflateAmount(QPointF(0.5, -0.3));
    item->setDeform(20.0, QPointF(5, -5), QPointF(50, 50), 40.0);
    item->setShadowOffset(QPointF(1.5, -2.0));
    item->setFrameWidth(0.75);
    item->setFrameStyle(Qt::DashLine);
    // Every setup gets the same effect parameters; the setups differ only in which effects this
    // mask turns on.
    item->setEffects(setup.effects);
    item->setBrushStyle(setup.brushStyle);
    item->setPenStyle(setup.penStyle);
    item->setJoinStyle(setup.joinStyle);
    item->setMiterLimit(3.0);
    item->setPenWidth(setup.penWidth);
    item->setScale(setup.scale);
    item->setRotation(setup.rotation);
    item->setPosition(setup.position);
    // The setup's name goes into the saved record as the item's help text.
    item->setHelpText(QString::fromUtf8(setup.name));
    item->setLocked(setup.locked);
    return item;
}

// Reads bytes into scene through an in-memory read-only buffer, with createItem as the factory for
// item records. The reader's error text is copied out whether or not the read succeeded.
bool load(Scene &scene, const QByteArray &bytes, QString *errorString = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    PosterReader reader(&scene, &createItem);
    const bool read = reader.read(&buffer);
    if (errorString)
        *errorString = reader.errorString();
    return read;
}

// Both rewrite comparisons use this, so only the bytes from the options field to the end have to
// match.
QByteArray fromOptionsOn(const QByteArray &bytes)
{
    return bytes.mid(PosterFileBytes::optionsOffset(bytes));
}

// Any item that is not a CurveItem is treated as a DrawingItem; the reference dynamic_cast throws
// std::bad_cast for anything else.
QVector<QPointF> pointsOf(const CanvasItem *item)
{
    if (auto *curve = dynamic_cast<const CurveItem *>(item))
        return curve->points();
    return dynamic_cast<const DrawingItem &>(*item).points();
}

// Finds an item by the serial number saved with it, so the matching does not depend on the order
// in which items come back. Returns null if no item has that number or if the match is not a
// PathItem, which fails compareItems at its first check.
PathItem *itemWithSerial(const Scene &scene, qint32 serialNumber)
{
    for (CanvasItem *item : scene.canvasItems()) {
        if (item->serialNumber() == serialNumber)
            return dynamic_cast<PathItem *>(item);
    }
    return nullptr;
}

// Compares everything that places and shapes a vector item on the poster.
void compareItems(const PathItem *read, const PathItem *original)
{
    QVERIFY(read);
    QCOMPARE(read->type(), original->type());
    QCOMPARE(pointsOf(read), pointsOf(original));
    QCOMPARE(read->effects(), original->effects());
    QCOMPARE(read->penWidth(), original->penWidth());
    QCOMPARE(read->brushStyle(), original->brushStyle());
    QCOMPARE(read->joinStyle(), original->joinStyle());
    QCOMPARE(read->isLocked(), original->isLocked());
    QCOMPARE(read->CanvasItem::scale(), original->CanvasItem::scale());
    QCOMPARE(read->CanvasItem::rotation(), original->CanvasItem::rotation());
    QCOMPARE(read->position(), original->position());
    QCOMPARE(read->size(), original->size());
    QCOMPARE(read->currentPath(), original->currentPath());
    QCOMPARE(read->sceneBoundingRect(), original->sceneBoundingRect());
}

// A poster with one empty layer, followed by one item record as given.
QByteArray posterWithRecord(int typeCode, const QByteArray &record)
{
    // Writes a 600 × 600 poster with only the default layer. It then appends the type code as a
    // big-endian int32 and the raw record after it, so the file ends with exactly one item record.
    Scene scene;
    scene.setPosterSize(QSizeF(600.0, 600.0));
    QByteArray bytes = PosterFileBytes::written(scene);
    // Append mode keeps the written poster and adds bytes after its last one.
    QDataStream stream(&bytes, QIODevice::Append);
    stream << qint32(typeCode);
    stream.writeRawData(record.constData(), int(record.size()));
    return bytes;
}

QByteArray recordOf(const CanvasItem &item)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(PosterWriter::streamVersion);
    item.write(stream);
    return bytes;
}

// Offsets in an item record. The common prefix is a bool, 12 doubles (position, z, transform),
// the rotation, two int32 and a null help text: 117 bytes; the path body follows with 160 bytes.
constexpr qsizetype transformM11Offset = 1 + 3 * 8;
// The prefix adds up as 1 + 12 × 8 + 8 + 2 × 4 + 4 = 117, the null help text taking 4 bytes. The
// transform's first double starts at 1 + 3 × 8 = 25, after the bool, the position and z. In the
// path body a 4-byte field precedes the pen width, so the pen width starts at 121.
constexpr qsizetype penWidthOffset = 117 + 4;
// 149: the pen width is followed by three 4-byte fields and a double, and then the effect code.
constexpr qsizetype effectsOffset = 117 + 4 + 8 + 3 * 4 + 8;
// 277: the point count follows the 160-byte path body; the first point's x follows it at 281.
constexpr qsizetype pointCountOffset = 117 + 160; // of a drawing
constexpr qsizetype firstPointOffset = pointCountOffset + 4;

// Streams value with a default, big-endian QDataStream and overwrites exactly that many bytes at
// offset, so the record keeps its length: a qint32 replaces 4 bytes, a double 8. The record is
// taken by value, so the caller's copy is not changed.
template<typename T>
QByteArray patched(QByteArray record, qsizetype offset, T value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << value;
    record.replace(offset, bytes.size(), bytes);
    return record;
}

} // namespace

// Each private slot runs as a test; the slot named like a test plus _data supplies that test's
// rows.
class TestItemFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void itemSurvivesSaveAndReload_data();
    void itemSurvivesSaveAndReload();
    void mixedPosterSurvivesSaveAndReload();
    void damagedItemRecordsAreRefused_data();
    void damagedItemRecordsAreRefused();
    void everyTruncationIsRefusedOrARecordBoundary();
};

void TestItemFiles::initTestCase()
{
    DisplaySettings &config = DisplaySettings::instance();
    config.setSnapToGrid(false);
    config.setUnits(UnitsMillimeters);
}

void TestItemFiles::itemSurvivesSaveAndReload_data()
{
    // Each row carries only its setup's index and is named after the setup.
    QTest::addColumn<int>("setupIndex");
    for (int i = 0; i < itemSetups().size(); ++i)
        QTest::newRow(itemSetups().at(i).name) << i;
}

void TestItemFiles::itemSurvivesSaveAndReload()
{
    QFETCH(int, setupIndex);
    Scene scene;
    scene.setPosterSize(QSizeF(914.4, 1168.4));
    const PathItem *original = addItem(scene, itemSetups().at(setupIndex));

    const QByteArray first = PosterFileBytes::written(scene);
    Scene reread;
    QString error;
    QVERIFY2(load(reread, first, &error), qPrintable(error));
    // Exactly one item must come back, and it must carry the original's serial number.
    QCOMPARE(reread.canvasItems().size(), 1);
    compareItems(itemWithSerial(reread, original->serialNumber()), original);
    // Writing the reread scene must reproduce the first file from the options field on, so the
    // reader keeps everything the writer stores.
    const QByteArray second = PosterFileBytes::written(reread);
    QCOMPARE(fromOptionsOn(second), fromOptionsOn(first));
}

void TestItemFiles::mixedPosterSurvivesSaveAndReload()
{
    Scene scene;
    scene.setPosterSize(QSizeF(914.4, 1168.4));
    QList<const PathItem *> originals;
    // With seven setups the new layer is created at index 3: items 0 to 2 stay on the first layer
    // and items 3 to 6 go on the new one.
    for (int i = 0; i < itemSetups().size(); ++i) {
        // Half of the items on a second layer, which stays current.
        if (i == itemSetups().size() / 2)
            scene.createLayer(QStringLiteral("Top"));
        originals.append(addItem(scene, itemSetups().at(i)));
    }

    const QByteArray first = PosterFileBytes::written(scene);
    Scene reread;
    QString error;
    QVERIFY2(load(reread, first, &error), qPrintable(error));
    // Layer names must match in order, and each item must come back on the layer it was saved on.
    QCOMPARE(reread.layerNames(), scene.layerNames());
    QCOMPARE(reread.canvasItems().size(), originals.size());
    for (const PathItem *original : originals) {
        const PathItem *read = itemWithSerial(reread, original->serialNumber());
        compareItems(read, original);
        QCOMPARE(read->layerId(), original->layerId());
    }
    const QByteArray second = PosterFileBytes::written(reread);
    QCOMPARE(fromOptionsOn(second), fromOptionsOn(first));
    // A second generation changes nothing either.
    Scene again;
    QVERIFY(load(again, second));
    // A third read and write still gives the first file's bytes.
    QCOMPARE(fromOptionsOn(PosterFileBytes::written(again)), fromOptionsOn(first));
}

void TestItemFiles::damagedItemRecordsAreRefused_data()
{
    // Each row is a whole drawing record damaged in one way; the test appends it to an empty
    // poster.
    QTest::addColumn<QByteArray>("record");

    // A free-standing four-point drawing, so its record ends with a point count of 4 and four
    // points of two doubles each.
    DrawingItem drawing(nullptr);
    drawing.setPoints(zigzag({10, 10}, 4));
    const QByteArray whole = recordOf(drawing);
    const double nan = std::numeric_limits<double>::quiet_NaN();

    // 28 bytes stop three bytes into the first transform double, 151 stops two bytes into the
    // effect code, and dropping the last 5 bytes cuts into the final point's y.
    QTest::newRow("cut inside the common prefix") << whole.left(transformM11Offset + 3);
    QTest::newRow("cut inside the path body") << whole.left(effectsOffset + 2);
    QTest::newRow("cut inside the points") << whole.left(whole.size() - 5);
    // The count claims 5 points while the record holds 4, so the reader runs out of bytes; the
    // next two rows give counts no record of this size can hold.
    QTest::newRow("more points than the file holds") << patched(whole, pointCountOffset, qint32(5));
    QTest::newRow("point count near the int32 limit")
        << patched(whole, pointCountOffset, std::numeric_limits<qint32>::max());
    QTest::newRow("negative point count") << patched(whole, pointCountOffset, qint32(-4));
    QTest::newRow("point not a number") << patched(whole, firstPointOffset, nan);
    QTest::newRow("pen width not a number") << patched(whole, penWidthOffset, nan);
    // 0x10200 does not fit in 16 bits.
    QTest::newRow("effect code beyond 16 bits") << patched(whole, effectsOffset, qint32(0x10200));
    // A transform that flattens the item to nothing: it could be neither drawn nor hit.
    QTest::newRow("singular transform") << patched(whole, transformM11Offset, 0.0);
}

void TestItemFiles::damagedItemRecordsAreRefused()
{
    QFETCH(QByteArray, record);
    Scene scene;
    // The default layer's name is read before loading, so the check afterwards shows that the
    // failed read did not replace the layer.
    const QString defaultLayer = scene.layerAt(0)->name();
    QString error;
    QVERIFY(!load(scene, posterWithRecord(DrawingItemType, record), &error));
    QVERIFY2(error.contains(QString::number(DrawingItemType)), qPrintable(error));
    // The scene is left as it was: its own layer, no items.
    QCOMPARE(scene.layerCount(), 1);
    QCOMPARE(scene.layerAt(0)->name(), defaultLayer);
    QVERIFY(scene.canvasItems().isEmpty());
}

void TestItemFiles::everyTruncationIsRefusedOrARecordBoundary()
{
    // Offsets are counted from field 4, since the preview before it differs with the contents.
    Scene scene;
    scene.setPosterSize(QSizeF(600.0, 600.0));
    // Written before any item is added, so its length marks where the first item record begins.
    const qsizetype itemsStart = fromOptionsOn(PosterFileBytes::written(scene)).size();
    addItem(scene, itemSetups().at(1));
    // With one item written, this length marks where the second record starts in the full file.
    const qsizetype secondItemStart = fromOptionsOn(PosterFileBytes::written(scene)).size();
    addItem(scene, itemSetups().at(3));
    const QByteArray whole = PosterFileBytes::written(scene);
    const qsizetype optionsStart = PosterFileBytes::optionsOffset(whole);

    // The full length is left out of the loop, so every cut except the two boundaries must be
    // refused.
    for (qsizetype length = itemsStart; length < whole.size() - optionsStart; ++length) {
        Scene reread;
        const bool boundary = length == itemsStart || length == secondItemStart;
        QVERIFY2(load(reread, whole.left(optionsStart + length)) == boundary,
                 qPrintable(QStringLiteral("cut at %1").arg(length)));
        // A refused load must leave no items; the cut before the second record loads exactly one.
        QCOMPARE(reread.canvasItems().size(), length == secondItemStart ? 1 : 0);
    }
}

QTEST_MAIN(TestItemFiles)
#include "tst_itemfiles.moc"
