/*
 * Exercises CanvasItem through TestItem: relative and absolute transforms, how corners map to the
 * scene, reading and writing item records, the serial-number counter, and the edits that go
 * through a Scene and its undo history, such as geometry changes, fitting to the poster, selection
 * and alignment. recordOf and readRecord write and read records with the same stream format.
 * Damaged or rewritten records are built by writing an ItemRecordPrefix and then a rectangle body,
 * in that order. Scene-based tests add items with addCanvasItemToCurrentLayer and use
 * history()->undoCount() to count how many undo steps an edit made.
 */
#include "tests/support/testitem.h"

#include "document/displaysettings.h"
#include "document/file/itemrecordprefix.h"
#include "document/layer.h"
#include "document/scene.h"
#include "document/undo/history.h"
#include "document/undo/opdim.h"
#include "platform/dialogscript.h"

#include <QBuffer>
#include <QDataStream>
#include <QtMath>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

// Each private slot is a test function run by QTest, and a slot with a matching _data slot runs
// once for each row that slot adds.
class tst_CanvasItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void angleNormalisation_data();
    void relativeTransforms_data();
    void relativeTransforms();
    void angleNormalisation();
    void geometryOfTransformedItem_data();
    void geometryOfTransformedItem();
    void sizeOfZeroWidthItem();
    void recordRoundTrip();
    void damagedRecordIsRefused_data();
    void damagedRecordIsRefused();
    void wrongVersionWarns();
    void serialNumbersStayAheadOfReadOnes();
    void serialNumbersNearTheLimit();
    void lockedItemRefusesGeometry();
    void geometryChangeIsOneUndoStep();
    void fitToPoster_data();
    void fitToPoster();
    void fitDegenerateItemStaysFinite_data();
    void fitDegenerateItemStaysFinite();
    void selectionOrderNeverTies();
    void alignedItemRecordsNoMove();
    void typeCodes();
    void geometryText_data();
    void geometryText();
};

// Serializes the item's whole record, common prefix then body, into memory with the Qt 4.7 stream
// format; readRecord uses the same format, so bytes from here read back field for field.
static QByteArray recordOf(const TestItem &item)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_7);
    item.write(stream);
    return bytes;
}

// Reads a record into an existing item, by default as the current record version;
// wrongVersionWarns passes other versions.
static bool readRecord(TestItem *item, const QByteArray &bytes,
                       uint version = CanvasItem::recordVersion)
{
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_4_7);
    return item->read(stream, version);
}

void tst_CanvasItem::init()
{
    // QTest runs init before every test function, so units chosen in geometryText cannot carry
    // over into later tests.
    DisplaySettings::instance().restoreDefaults();
}

void tst_CanvasItem::relativeTransforms_data()
{
    // From position (10, 20), scale (2, 1) and rotation 20 degrees, one relative change.
    QTest::addColumn<QString>("change");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<QPointF>("scale");
    QTest::addColumn<double>("rotation");

    // Expected values follow from the starting state: scale (2, 1) times (1.5, 3) gives (3, 3); a
    // factor of 0 keeps x at 2 while y becomes 1 * 0.5; translating (10, 20) by (5, -3) gives (15,
    // 17); 20 + 350 = 370 wraps to 10 and 20 - 30 = -10 wraps to 350. Any non-finite argument
    // leaves the whole state as it was, including the finite second value in the last row.
    const QPointF at(10, 20);
    const QPointF scaled(2, 1);
    QTest::newRow("scale both") << "scale" << 1.5 << 3.0 << at << QPointF(3, 3) << 20.0;
    QTest::newRow("scale factor 0 keeps that axis")
        << "scale" << 0.0 << 0.5 << at << QPointF(2, 0.5) << 20.0;
    QTest::newRow("translate") << "translate" << 5.0 << -3.0 << QPointF(15, 17) << scaled << 20.0;
    QTest::newRow("translate nothing") << "translate" << 0.0 << 0.0 << at << scaled << 20.0;
    QTest::newRow("rotate past 360") << "rotate" << 350.0 << 0.0 << at << scaled << 10.0;
    QTest::newRow("rotate below 0") << "rotate" << -30.0 << 0.0 << at << scaled << 350.0;
    QTest::newRow("rotate not finite") << "rotate" << qQNaN() << 0.0 << at << scaled << 20.0;
    QTest::newRow("scale not finite") << "scale" << qInf() << qQNaN() << at << scaled << 20.0;
    QTest::newRow("translate not finite") << "translate" << qQNaN() << 1.0 << at << scaled << 20.0;
}

void tst_CanvasItem::relativeTransforms()
{
    QFETCH(QString, change);
    QFETCH(double, first);
    QFETCH(double, second);
    QFETCH(QPointF, position);
    QFETCH(QPointF, scale);
    QFETCH(double, rotation);

    // Same starting state the data rows are computed from; any change other than scale or
    // translate runs rotateBy with only the first value.
    TestItem item;
    item.setPosition(QPointF(10, 20));
    item.setScale(QPointF(2, 1));
    item.setRotation(20);
    if (change == QLatin1String("scale"))
        item.scaleBy(first, second);
    else if (change == QLatin1String("translate"))
        item.translateBy(first, second);
    else
        item.rotateBy(first);

    QCOMPARE(item.position(), position);
    QCOMPARE(item.scale(), scale);
    QCOMPARE(item.rotation(), rotation);
}

void tst_CanvasItem::angleNormalisation_data()
{
    // Angles wrap into [0, 360): -450 + 720 = 270 and 725.5 - 720 = 5.5. A tiny negative angle
    // must give 0, not 360, which is what -1e-20 + 360 rounds to in double arithmetic, and NaN
    // also gives 0.
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("expected");
    QTest::newRow("minus 90") << -90.0 << 270.0;
    QTest::newRow("720") << 720.0 << 0.0;
    QTest::newRow("360") << 360.0 << 0.0;
    QTest::newRow("minus 360") << -360.0 << 0.0;
    QTest::newRow("minus 450") << -450.0 << 270.0;
    QTest::newRow("fraction") << 725.5 << 5.5;
    QTest::newRow("tiny negative") << -1e-20 << 0.0;
    QTest::newRow("not a number") << std::nan("") << 0.0;
}

void tst_CanvasItem::angleNormalisation()
{
    QFETCH(double, angle);
    QFETCH(double, expected);
    TestItem item;
    // Calls through a CanvasItem pointer resolve to CanvasItem's setRotation and rotation.
    CanvasItem *canvasItem = &item;
    canvasItem->setRotation(angle);
    QCOMPARE(canvasItem->rotation(), expected);
    QVERIFY(canvasItem->rotation() >= 0.0 && canvasItem->rotation() < 360.0);
}

void tst_CanvasItem::geometryOfTransformedItem_data()
{
    // Angles are chosen off the axes, and the last row adds shear in both directions, so scale,
    // shear and rotation must be combined in the right order.
    QTest::addColumn<double>("angle");
    QTest::addColumn<QPointF>("scale");
    QTest::addColumn<QPointF>("shear");
    QTest::newRow("rotated") << 30.0 << QPointF(1, 1) << QPointF(0, 0);
    QTest::newRow("scaled and rotated") << 90.0 << QPointF(2, 3) << QPointF(0, 0);
    QTest::newRow("sheared, scaled, rotated") << 215.0 << QPointF(1.5, 0.5) << QPointF(0.25, -0.4);
}

// The item's own matrix (scale and shear) applies first, then the rotation about the centre of
// the scaled rectangle, then the position.
void tst_CanvasItem::geometryOfTransformedItem()
{
    QFETCH(double, angle);
    QFETCH(QPointF, scale);
    QFETCH(QPointF, shear);
    const QRectF rect(0, 0, 20, 10);
    const QPointF pos(50, 40);
    TestItem item(rect);
    CanvasItem *canvasItem = &item;
    canvasItem->setPosition(pos);
    canvasItem->setScale(scale);
    canvasItem->setShear(shear.x(), shear.y());
    canvasItem->setRotation(angle);

    // Each setter's value reads back unchanged, and geometry() reports the position before
    // rotation together with the scaled size.
    QCOMPARE(canvasItem->rotation(), angle);
    QCOMPARE(canvasItem->scale(), scale);
    QCOMPARE(canvasItem->shear(), shear);
    QCOMPARE(canvasItem->position(), pos);
    // size() ignores shear and rotation: it is the 20 by 10 rectangle times the scale, for example
    // 40 by 30 for scale (2, 3).
    QCOMPARE(canvasItem->size(), QSizeF(20 * scale.x(), 10 * scale.y()));
    QCOMPARE(canvasItem->geometry(),
             (ItemGeometry{angle, pos.x(), pos.y(), 20 * scale.x(), 10 * scale.y()}));

    // The rotation origin is the rectangle's centre (10, 5) after scaling only, without shear; for
    // scale (1.5, 0.5) that is (15, 2.5).
    const QPointF origin(rect.center().x() * scale.x(), rect.center().y() * scale.y());
    const double radians = qDegreesToRadians(angle);
    for (const QPointF corner :
         {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()}) {
        // Applies the item's matrix by hand: scale on the diagonal, with shear x weighting the y
        // coordinate and shear y weighting the x coordinate.
        const QPointF transformed(scale.x() * corner.x() + shear.x() * corner.y(),
                                  shear.y() * corner.x() + scale.y() * corner.y());
        const QPointF fromOrigin = transformed - origin;
        // Rotates the offset from the origin with the standard rotation formula, then adds back
        // the origin and the position.
        const QPointF expected
            = pos + origin
              + QPointF(fromOrigin.x() * std::cos(radians) - fromOrigin.y() * std::sin(radians),
                        fromOrigin.x() * std::sin(radians) + fromOrigin.y() * std::cos(radians));
        const QPointF actual = item.mapToScene(corner);
        // Compares by distance with a 1e-4 tolerance because the trigonometry is not exact; the
        // message names the failing corner and both points.
        QVERIFY2(QLineF(actual, expected).length() < 1e-4,
                 qPrintable(QStringLiteral("corner (%1, %2) at (%3, %4), expected (%5, %6)")
                                .arg(corner.x())
                                .arg(corner.y())
                                .arg(actual.x())
                                .arg(actual.y())
                                .arg(expected.x())
                                .arg(expected.y())));
    }
}

void tst_CanvasItem::sizeOfZeroWidthItem()
{
    TestItem item(QRectF(0, 0, 0, 10));
    CanvasItem *canvasItem = &item;
    canvasItem->setSize(QSizeF(5, 20));
    // For a zero-width item the x scale becomes the requested width, 5, since there is no width to
    // divide by; y is 20 / 10 = 2.
    QCOMPARE(canvasItem->scale(), QPointF(5, 2));
}

void tst_CanvasItem::recordRoundTrip()
{
    // Every field the record carries is set to a non-default value, including non-ASCII help text,
    // and the copy starts with a different rectangle so the body must be read too.
    TestItem original(QRectF(0, 0, 30, 12));
    original.setValue(77);
    CanvasItem *source = &original;
    source->setPosition(QPointF(12.5, 40.25));
    source->setZ(3.500002);
    source->setScale(QPointF(2, 0.5));
    source->setShear(0.1, 0.2);
    source->setRotation(33);
    source->setLocked(true);
    source->setHelpText(QStringLiteral("Preis in €"));
    source->setLayer(4, 4.5);

    TestItem copy(QRectF(0, 0, 1, 1));
    CanvasItem *target = &copy;
    QVERIFY(readRecord(&copy, recordOf(original)));
    QCOMPARE(copy.value(), 77);
    QCOMPARE(target->position(), source->position());
    QCOMPARE(target->z(), source->z());
    // After reading, the stored z also sets QGraphicsItem's zValue.
    QCOMPARE(copy.zValue(), source->z());
    QCOMPARE(copy.transform(), original.transform());
    QCOMPARE(target->rotation(), 33.0);
    QVERIFY(target->isLocked());
    // Reading the locked flag also clears ItemIsMovable.
    QVERIFY(!(copy.flags() & QGraphicsItem::ItemIsMovable));
    // The serial number comes from the record rather than being assigned fresh.
    QCOMPARE(target->serialNumber(), source->serialNumber());
    QCOMPARE(target->layerId(), 4);
    QCOMPARE(target->helpText(), source->helpText());
}

void tst_CanvasItem::damagedRecordIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    TestItem item;
    // Each row either cuts a default item's record short inside one field or writes a well-formed
    // prefix that carries a non-finite value.
    const QByteArray whole = recordOf(item);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut in the position") << whole.left(5);
    QTest::newRow("cut in the matrix") << whole.left(60);
    QTest::newRow("cut in the help text") << whole.left(whole.size() - 20);

    // The prefix is written by hand so it can hold values the item's setters would reject; an
    // intact 1 by 1 body follows, so the bad value is the only reason to refuse.
    ItemRecordPrefix prefix;
    prefix.x = std::numeric_limits<double>::quiet_NaN();
    QByteArray notANumber;
    {
        QDataStream stream(&notANumber, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_4_7);
        prefix.write(stream);
        stream << QRectF(0, 0, 1, 1);
    }
    QTest::newRow("position not a number") << notANumber;

    // x is reset so this row fails only on the infinite horizontal-scale entry of the matrix.
    prefix.x = 0;
    prefix.transform = QTransform(std::numeric_limits<double>::infinity(), 0, 0, 1, 0, 0);
    QByteArray infinite;
    {
        QDataStream stream(&infinite, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_4_7);
        prefix.write(stream);
        stream << QRectF(0, 0, 1, 1);
    }
    QTest::newRow("infinite scale") << infinite;

    // Drops the 32-byte rectangle body and the 8 bytes before it, then appends a string length of
    // 0x7ffffffe, far more bytes than the data holds.
    QByteArray hugeText = whole.left(whole.size() - 32 - 4 - 4);
    {
        QDataStream stream(&hugeText, QIODevice::Append);
        stream << quint32(0x7ffffffe);
    }
    QTest::newRow("help text longer than the data") << hugeText;
}

void tst_CanvasItem::damagedRecordIsRefused()
{
    QFETCH(QByteArray, bytes);
    TestItem item(QRectF(0, 0, 7, 7));
    CanvasItem *canvasItem = &item;
    canvasItem->setPosition(QPointF(3, 4));
    QVERIFY(!readRecord(&item, bytes));
    // A refused record must leave the item as it was: the 7 by 7 rectangle and the position (3, 4)
    // stay.
    QCOMPARE(item.rect(), QRectF(0, 0, 7, 7));
    QCOMPARE(canvasItem->position(), QPointF(3, 4));
}

void tst_CanvasItem::wrongVersionWarns()
{
    DialogScript script;
    TestItem item;
    // An unknown version must be refused with exactly one warning that names both the given and
    // the expected version.
    QVERIFY(!readRecord(&item, recordOf(item), 999999));
    QCOMPARE(script.requests().size(), 1);
    QCOMPARE(script.requests().constFirst().title, QStringLiteral("Warning"));
    QCOMPARE(script.requests().constFirst().text,
             QStringLiteral("Invalid poster file version (999999 != 1000001)"));

    script.clearRequests();
    // The oldest supported version is accepted without any warning.
    QVERIFY(readRecord(&item, recordOf(item), CanvasItem::firstRecordVersion));
    QVERIFY(script.requests().isEmpty());
}

// Writes a record of `item` with its serial number replaced.
static QByteArray recordWithSerial(const TestItem &item, qint32 serialNumber)
{
    QByteArray bytes = recordOf(item);
    TestItem probe;
    ItemRecordPrefix prefix;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_7);
    // Reads the prefix and the rectangle body back, changes only the serial number, and writes
    // both out again in the same order and stream format.
    prefix.read(in);
    QRectF body;
    in >> body;
    prefix.serialNumber = serialNumber;
    QByteArray rewritten;
    QDataStream out(&rewritten, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_7);
    prefix.write(out);
    out << body;
    return rewritten;
}

void tst_CanvasItem::serialNumbersStayAheadOfReadOnes()
{
    TestItem source;
    // 41 ahead of the live counter, so the following check can only pass if reading pushed the
    // counter past the stored number.
    const qint32 stored = source.serialNumber() + 41;
    TestItem read;
    QVERIFY(readRecord(&read, recordWithSerial(source, stored)));
    QCOMPARE(read.serialNumber(), stored);
    TestItem next;
    QVERIFY(next.serialNumber() > stored);
}

void tst_CanvasItem::serialNumbersNearTheLimit()
{
    TestItem source;
    TestItem read;
    QVERIFY(readRecord(&read, recordWithSerial(source, std::numeric_limits<qint32>::max())));
    // The counter starts again from 0 instead of overflowing.
    TestItem next;
    QVERIFY(next.serialNumber() >= 0);
    QVERIFY(next.serialNumber() != std::numeric_limits<qint32>::max());
    // After the wrap, numbering continues one by one: the next two items differ by exactly 1.
    TestItem after;
    QCOMPARE(after.serialNumber(), next.serialNumber() + 1);
}

void tst_CanvasItem::lockedItemRefusesGeometry()
{
    Scene scene;
    scene.setPosterSize(QSizeF(500, 500));
    auto *item = new TestItem;
    QVERIFY(scene.addCanvasItemToCurrentLayer(item));
    item->setPosition(QPointF(100, 100));
    // Locking comes after setPosition so the start position is applied; after that, applyGeometry
    // must return false, and neither call may change the geometry or push an undo step.
    item->setLocked(true);
    const ItemGeometry before = item->geometry();
    QVERIFY(!item->applyGeometry(ItemGeometry{45, 10, 10, 50, 50}, ItemGeometry::All));
    item->fitToPoster(Qt::Vertical, 500);
    QCOMPARE(item->geometry(), before);
    QCOMPARE(scene.history()->undoCount(), 0);
}

void tst_CanvasItem::geometryChangeIsOneUndoStep()
{
    Scene scene;
    scene.setPosterSize(QSizeF(500, 500));
    auto *item = new TestItem;
    QVERIFY(scene.addCanvasItemToCurrentLayer(item));
    // An x off by 0.0004 from 100 lets the test show that a requested x equal after rounding is
    // left alone.
    item->setPosition(QPointF(100.0004, 100));
    const ItemGeometry before = item->geometry();

    // x equals the current value rounded to 1/1000, so only y, width and rotation change.
    QVERIFY(item->applyGeometry(ItemGeometry{30, 100, 150, 40, 10}, ItemGeometry::All));
    // x keeps its unrounded value because nothing wrote it.
    QCOMPARE(item->position(), QPointF(100.0004, 150));
    QCOMPARE(item->size(), QSizeF(40, 10));
    QCOMPARE(item->rotation(), 30.0);
    // The three changed fields are recorded as a single undo step.
    QCOMPARE(scene.history()->undoCount(), 1);

    // The step holds the geometry rounded to 1/1000, and x already matches that.
    QVERIFY(scene.history()->undo());
    QCOMPARE(item->rotation(), before.rotation);
    QCOMPARE(item->position(), QPointF(100.0004, 100));
    QCOMPARE(item->size(), QSizeF(before.width, before.height));
    QVERIFY(scene.history()->redo());
    // After redo, geometry() again shows the unrounded x with the applied y, size and rotation.
    QCOMPARE(item->geometry(), (ItemGeometry{30, 100.0004, 150, 40, 10}));
}

void tst_CanvasItem::fitToPoster_data()
{
    // Rows cover both axes, zero-area lines and angles where the rotated bounding box differs from
    // the rectangle; for example, a 20 by 10 item at 90 degrees is 10 wide and 20 tall in the
    // scene.
    QTest::addColumn<bool>("height");
    QTest::addColumn<double>("angle");
    QTest::addColumn<QSizeF>("size");
    QTest::newRow("height, unrotated") << true << 0.0 << QSizeF(20, 10);
    QTest::newRow("height, upside down") << true << 180.0 << QSizeF(20, 10);
    QTest::newRow("height, quarter turn") << true << 90.0 << QSizeF(20, 10);
    QTest::newRow("height, 45 degrees") << true << 45.0 << QSizeF(20, 10);
    QTest::newRow("height, 120 degrees") << true << 120.0 << QSizeF(30, 8);
    QTest::newRow("height, line at 30 degrees") << true << 30.0 << QSizeF(20, 0);
    QTest::newRow("width, unrotated") << false << 0.0 << QSizeF(20, 10);
    QTest::newRow("width, quarter turn") << false << 270.0 << QSizeF(20, 10);
    QTest::newRow("width, 45 degrees") << false << 45.0 << QSizeF(20, 10);
    QTest::newRow("width, upright line at 60 degrees") << false << 60.0 << QSizeF(0, 20);
}

// After fitting, the rotated item spans the poster from edge to edge along the fitted axis.
void tst_CanvasItem::fitToPoster()
{
    QFETCH(bool, height);
    QFETCH(double, angle);
    QFETCH(QSizeF, size);
    const double poster = 300;
    Scene scene;
    scene.setPosterSize(QSizeF(poster, poster));
    auto *item = new TestItem(QRectF(QPointF(0, 0), size));
    QVERIFY(scene.addCanvasItemToCurrentLayer(item));
    item->setPosition(QPointF(120, 120));
    item->setRotation(angle);
    // Scene-space centre before fitting; for angles other than 0 and 180 the fit must keep the
    // centre on the other axis.
    const QPointF centre = item->sceneBoundingRect().center();

    if (height)
        item->fitToPoster(Qt::Vertical, poster);
    else
        item->fitToPoster(Qt::Horizontal, poster);

    const QRectF box = item->sceneBoundingRect();
    if (height) {
        // The box must start at 0 and span exactly the poster along the fitted axis, within 0.01.
        QVERIFY2(std::abs(box.top()) < 0.01, qPrintable(QString::number(box.top())));
        QVERIFY2(std::abs(box.height() - poster) < 0.01, qPrintable(QString::number(box.height())));
        if (angle != 0.0 && angle != 180.0)
            QVERIFY(std::abs(box.center().x() - centre.x()) < 0.01);
    } else {
        QVERIFY2(std::abs(box.left()) < 0.01, qPrintable(QString::number(box.left())));
        QVERIFY2(std::abs(box.width() - poster) < 0.01, qPrintable(QString::number(box.width())));
        if (angle != 0.0 && angle != 180.0)
            QVERIFY(std::abs(box.center().y() - centre.y()) < 0.01);
    }
    // One fit is recorded as a single undo step.
    QCOMPARE(scene.history()->undoCount(), 1);
}

void tst_CanvasItem::fitDegenerateItemStaysFinite_data()
{
    // A point, and lines turned to within 0.04 degrees of the axis across from their length, have
    // almost no extent along the fitted axis, so fitting them would need a very large or unbounded
    // scale.
    QTest::addColumn<double>("angle");
    QTest::addColumn<QSizeF>("size");
    QTest::newRow("point at 30 degrees") << 30.0 << QSizeF(0, 0);
    QTest::newRow("flat line at 90.04 degrees") << 90.04 << QSizeF(0, 20);
    QTest::newRow("upright line at 0.04 degrees") << 0.04 << QSizeF(20, 0);
}

void tst_CanvasItem::fitDegenerateItemStaysFinite()
{
    QFETCH(double, angle);
    QFETCH(QSizeF, size);
    Scene scene;
    scene.setPosterSize(QSizeF(300, 300));
    auto *item = new TestItem(QRectF(QPointF(0, 0), size));
    QVERIFY(scene.addCanvasItemToCurrentLayer(item));
    item->setPosition(QPointF(120, 120));
    item->setRotation(angle);
    // Both axes are fitted in turn, and every value in the resulting geometry must stay finite.
    item->fitToPoster(Qt::Vertical, 300);
    item->fitToPoster(Qt::Horizontal, 300);
    const ItemGeometry geometry = item->geometry();
    for (double value : {geometry.x, geometry.y, geometry.width, geometry.height})
        QVERIFY(std::isfinite(value));
    QVERIFY(item->transform().isInvertible() || size.isEmpty());
}

void tst_CanvasItem::selectionOrderNeverTies()
{
    Scene scene;
    scene.setPosterSize(QSizeF(500, 500));
    auto *first = new TestItem;
    auto *second = new TestItem;
    QVERIFY(scene.addCanvasItemToCurrentLayer(first));
    QVERIFY(scene.addCanvasItemToCurrentLayer(second));
    first->setSelected(true);
    second->setSelected(true);
    // Selecting gives an item a non-zero stamp and a sequence number that grows with each
    // selection, so no two selected items tie.
    QVERIFY(first->selectionStamp() != 0);
    QVERIFY(second->selectionSequence() > first->selectionSequence());
    // The most recently selected item becomes primary and is lifted to Scene::raisedZ.
    QCOMPARE(scene.primaryItem(), second);
    QCOMPARE(second->zValue(), Scene::raisedZ);

    // Deselecting clears the stamp to 0, makes the remaining selected item primary, and sets
    // zValue back to the item's own z.
    second->setSelected(false);
    QCOMPARE(second->selectionStamp(), 0u);
    QCOMPARE(scene.primaryItem(), first);
    QCOMPARE(second->zValue(), second->z());
}

void tst_CanvasItem::alignedItemRecordsNoMove()
{
    Scene scene;
    scene.setPosterSize(QSizeF(500, 500));
    auto *reference = new TestItem;
    auto *other = new TestItem(QRectF(0, 0, 10, 10));
    QVERIFY(scene.addCanvasItemToCurrentLayer(reference));
    QVERIFY(scene.addCanvasItemToCurrentLayer(other));
    reference->setPosition(QPointF(100, 100));
    // other sits 1e-13 to the right of reference, too small a difference to count as a move, so
    // left alignment records no undo step.
    other->setPosition(QPointF(100 + 1e-13, 200));
    other->setSelected(true);
    // Selected last, reference becomes primary; the checks below compare other's edges against it.
    reference->setSelected(true);
    QCOMPARE(scene.primaryItem(), reference);

    scene.alignObjects(Qt::AlignLeft);
    QCOMPARE(scene.history()->undoCount(), 0);

    // Right and bottom alignment does move other, as one undo step, and undo restores even the
    // 1e-13 offset.
    scene.alignObjects(Qt::AlignRight | Qt::AlignBottom);
    QCOMPARE(scene.history()->undoCount(), 1);
    QCOMPARE(other->sceneBoundingRect().right(), reference->sceneBoundingRect().right());
    QCOMPARE(other->sceneBoundingRect().bottom(), reference->sceneBoundingRect().bottom());
    QVERIFY(scene.history()->undo());
    QCOMPARE(other->position(), QPointF(100 + 1e-13, 200));
}

void tst_CanvasItem::typeCodes()
{
    // From UserType to UserType + 14, only UserType itself, LayerRecordType and UserType + 14 are
    // not canvas item types.
    for (int type = QGraphicsItem::UserType; type <= QGraphicsItem::UserType + 14; ++type) {
        const bool expected = type != QGraphicsItem::UserType && type != LayerRecordType
                              && type != QGraphicsItem::UserType + 14;
        QCOMPARE(CanvasItem::isCanvasItemType(type), expected);
    }
    QGraphicsRectItem plain;
    // asCanvasItem gives nullptr for a plain graphics item and the CanvasItem base pointer for a
    // TestItem.
    QCOMPARE(CanvasItem::asCanvasItem(&plain), nullptr);
    TestItem item;
    QCOMPARE(CanvasItem::asCanvasItem(&item), static_cast<CanvasItem *>(&item));
}

void tst_CanvasItem::geometryText_data()
{
    // The millimetre row shows a default TestItem as 20 by 10 at (30, 40). The other rows are
    // conversions of it: 20 / 25.4 = 0.787 inches, with three decimals, and 20 * 72 / 25.4 =
    // 56.69, shown as 57 points.
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("text");
    QTest::newRow("millimetres") << int(UnitsMillimeters)
                                 << QString::fromUtf8("w:20.0 h:10.0 x:30.0 y:40.0 r:0.0°");
    QTest::newRow("inches") << int(UnitsInches)
                            << QString::fromUtf8("w:0.787 h:0.394 x:1.181 y:1.575 r:0.0°");
    QTest::newRow("points") << int(UnitsPoints) << QString::fromUtf8("w:57 h:28 x:85 y:113 r:0.0°");
}

void tst_CanvasItem::geometryText()
{
    QFETCH(int, units);
    QFETCH(QString, text);
    DisplaySettings::instance().setUnits(units);
    TestItem item;
    item.setPosition(QPointF(30, 40));
    QCOMPARE(item.geometryText(), text);
    item.setRotation(-12.5);
    // -12.5 degrees is shown after normalisation, as 347.5.
    QVERIFY(item.geometryText().endsWith(QString::fromUtf8(" r:347.5°")));
}

QTEST_MAIN(tst_CanvasItem)
#include "tst_canvasitem.moc"
