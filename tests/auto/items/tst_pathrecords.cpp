/*
 * Checks the serialized record format of path items. The tests write and read records back, snap
 * out-of-range style codes, and refuse damaged, truncated or unknown-version records. Damaged
 * records are built by hand as an ItemRecordPrefix followed by a Body, a point count and the
 * points, in the field order the reader expects, so one field at a time can be given a bad value.
 * ItemRecordBytes writes and reads whole records, and createItem makes an item from its type code.
 */
#include "document/file/itemrecordprefix.h"
#include "tests/support/itemrecordbytes.h"

#include "items/curveitem.h"
#include "items/drawingitem.h"
#include "items/itemfactory.h"
#include "items/patheffectparameters.h"

#include <QBuffer>
#include <QDataStream>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// The body of a path item record with valid values, for building damaged records field by field.
struct Body
{
    qint32 brushStyle = Qt::SolidPattern;
    double penWidth = 1.0;
    qint32 penStyle = Qt::SolidLine;
    qint32 capStyle = Qt::SquareCap;
    qint32 joinStyle = Qt::BevelJoin;
    double miterLimit = 2.0;
    qint32 effects = 0;
    double frameWidth = 0.5;
    qint32 frameStyle = Qt::DotLine;
    QPointF shadowOffset{2, 2};
    PathEffectParameters effect;
};

QDataStream &operator<<(QDataStream &stream, const Body &body)
{
    // The field order must match the order in which the item reads its body, or every later field
    // would be read from the wrong bytes.
    return stream << body.brushStyle << body.penWidth << body.penStyle << body.capStyle
                  << body.joinStyle << body.miterLimit << body.effects << body.frameWidth
                  << body.frameStyle << body.shadowOffset << body.effect.perspectivePoint
                  << body.effect.archCentre << body.effect.deflateAmount
                  << body.effect.deformStrength << body.effect.deformOffset
                  << body.effect.deformCentre << body.effect.deformRadius;
}

// The count is passed apart from the points, so a record can claim a count that disagrees with the
// points written, such as -1 or the qint32 maximum.
QByteArray drawingRecord(const ItemRecordPrefix &prefix, const Body &body, qint32 count,
                         const QVector<QPointF> &points)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_7);
    prefix.write(stream);
    stream << body << count;
    for (const QPointF &point : points)
        stream << point;
    return bytes;
}

QByteArray drawingRecord(const Body &body)
{
    // Three points, enough for a valid drawing, used by the style snapping tests.
    const QVector<QPointF> points{{1, 2}, {30, 4}, {12, 25}};
    return drawingRecord(ItemRecordPrefix(), body, qint32(points.size()), points);
}

QVector<QPointF> pointsOf(const CanvasItem *item)
{
    if (auto *curve = dynamic_cast<const CurveItem *>(item))
        return curve->points();
    // Any item that is not a CurveItem is taken as a DrawingItem; the reference cast throws
    // std::bad_cast for any other kind.
    return dynamic_cast<const DrawingItem &>(*item).points();
}

} // namespace

class TestPathRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void stylesSnapToValidValues_data();
    void stylesSnapToValidValues();
    void damagedRecordsAreRefused_data();
    void damagedRecordsAreRefused();
    void truncatedRecordsAreRefused();
    void unknownVersionIsRefused();
    void factoryBuildsOnlyKnownKinds();
};

void TestPathRecords::roundTrip_data()
{
    QTest::addColumn<int>("typeCode");
    QTest::addColumn<bool>("cubic");
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::addColumn<int>("effects");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("rotation");

    // Points start away from the origin, so a reader that moved the item to its first point would
    // fail the position checks.
    const QVector<QPointF> offOrigin{{20.5, 30.25}, {40, 10}, {60.75, 32}, {70, 50}, {90, 45.5}};
    QTest::newRow("quadratic curve away from the origin")
        << int(CurveItemType) << false << offOrigin << 0 << 1.0 << 0.0;
    // Two extra points make seven, enough for two cubic segments.
    QTest::newRow("cubic curve with shadow and frame, scaled and rotated")
        << int(CurveItemType) << true << (offOrigin + QVector<QPointF>{{95, 60}, {100, 70}})
        << int(PathItem::Shadow | PathItem::OutlineFrame) << 2.0 << 30.0;
    QTest::newRow("drawing away from the origin")
        << int(DrawingItemType) << false << offOrigin << int(PathItem::Invert) << 1.0 << 0.0;
    // A one-point drawing has no path, yet its record must still round-trip.
    QTest::newRow("drawing with too few points")
        << int(DrawingItemType) << false << QVector<QPointF>{{3, 4}} << 0 << 1.0 << 0.0;
}

void TestPathRecords::roundTrip()
{
    QFETCH(int, typeCode);
    QFETCH(bool, cubic);
    QFETCH(QVector<QPointF>, points);
    QFETCH(int, effects);
    QFETCH(double, scale);
    QFETCH(double, rotation);

    std::unique_ptr<CanvasItem> original(createItem(typeCode, nullptr));
    auto *item = dynamic_cast<PathItem *>(original.get());
    QVERIFY(item);
    if (auto *curve = dynamic_cast<CurveItem *>(item))
        curve->setPoints(points, cubic);
    else
        dynamic_cast<DrawingItem *>(item)->setPoints(points);
    item->setBrushStyle(Qt::Dense4Pattern);
    item->setJoinStyle(Qt::RoundJoin);
    item->setShadowOffset(QPointF(1.5, -2));
    item->setFrameWidth(0.75);
    item->setEffects(quint16(effects));
    item->setScale(QPointF(scale, scale));
    item->setRotation(rotation);
    item->setPosition(QPointF(100.5, 200.25));
    item->setHelpText(QStringLiteral("help"));

    // The record is written, read back and written again; the last check requires the second write
    // to match the first byte for byte.
    const QByteArray first = ItemRecordBytes::written(*item);
    const std::unique_ptr<CanvasItem> read = ItemRecordBytes::read(first, typeCode);
    QVERIFY(read);
    QCOMPARE(read->graphicsItem()->type(), typeCode);
    QCOMPARE(pointsOf(read.get()), points);
    // The item is placed where it was, not shifted by where its points start.
    QCOMPARE(read->position(), item->position());
    QCOMPARE(read->graphicsItem()->pos(), item->pos());
    QCOMPARE(dynamic_cast<PathItem *>(read.get())->currentPath(), item->currentPath());
    QCOMPARE(ItemRecordBytes::written(*read), first);
}

// Each expected value is the valid style nearest to the stored code, clamped at either end. For
// caps (FlatCap 0x00, SquareCap 0x10, RoundCap 0x20), 0x1c is 4 from round and 12 from square, so
// it reads as RoundCap.
void TestPathRecords::stylesSnapToValidValues_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("expected");

    QTest::newRow("cap between flat and square") << "cap" << 0x05 << int(Qt::FlatCap);
    QTest::newRow("cap near round") << "cap" << 0x1c << int(Qt::RoundCap);
    QTest::newRow("cap above range") << "cap" << 0x300 << int(Qt::RoundCap);
    QTest::newRow("cap below range") << "cap" << -7 << int(Qt::FlatCap);
    // For joins (MiterJoin 0x00, BevelJoin 0x40, RoundJoin 0x80), 0x61 is 31 from round and 33
    // from bevel. SvgMiterJoin lies above RoundJoin and is clamped to it.
    QTest::newRow("join near bevel") << "join" << 0x30 << int(Qt::BevelJoin);
    QTest::newRow("join near round") << "join" << 0x61 << int(Qt::RoundJoin);
    QTest::newRow("join svg miter") << "join" << int(Qt::SvgMiterJoin) << int(Qt::RoundJoin);
    // NoPen reads as SolidLine, and CustomDashLine, one above DashDotDotLine, is clamped to it;
    // the frame style follows the same rule.
    QTest::newRow("pen none") << "pen" << 0 << int(Qt::SolidLine);
    QTest::newRow("pen custom dash") << "pen" << int(Qt::CustomDashLine) << int(Qt::DashDotDotLine);
    QTest::newRow("brush textured")
        << "brush" << int(Qt::TexturePattern) << int(Qt::DiagCrossPattern);
    QTest::newRow("frame custom dash")
        << "frame" << int(Qt::CustomDashLine) << int(Qt::DashDotDotLine);
}

void TestPathRecords::stylesSnapToValidValues()
{
    QFETCH(QString, field);
    QFETCH(int, stored);
    QFETCH(int, expected);

    // Only the chosen field differs from the valid defaults, so a wrong value points at that
    // field.
    Body body;
    if (field == "cap")
        body.capStyle = stored;
    else if (field == "join")
        body.joinStyle = stored;
    else if (field == "pen")
        body.penStyle = stored;
    else if (field == "brush")
        body.brushStyle = stored;
    else
        body.frameStyle = stored;
    const std::unique_ptr<CanvasItem> read
        = ItemRecordBytes::read(drawingRecord(body), DrawingItemType);
    QVERIFY(read);
    const auto *item = dynamic_cast<PathItem *>(read.get());
    // Every style is read back, but only the one under test is compared.
    const QHash<QString, int> actual{{"cap", item->capStyle()},
                                     {"join", item->joinStyle()},
                                     {"pen", item->penStyle()},
                                     {"brush", item->brushStyle()},
                                     {"frame", item->frameStyle()}};
    QCOMPARE(actual.value(field), expected);
}

void TestPathRecords::damagedRecordsAreRefused_data()
{
    QTest::addColumn<QByteArray>("record");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const QVector<QPointF> points{{1, 2}, {3, 4}};
    // Applies one change to a fresh valid Body and writes it with two valid points, so each row is
    // damaged in exactly one field.
    auto withBody = [&](auto change) {
        Body body;
        change(body);
        return drawingRecord(ItemRecordPrefix(), body, qint32(points.size()), points);
    };
    QTest::newRow("pen width not a number") << withBody([&](Body &b) { b.penWidth = nan; });
    QTest::newRow("negative pen width") << withBody([](Body &b) { b.penWidth = -1.0; });
    QTest::newRow("infinite miter limit") << withBody([&](Body &b) { b.miterLimit = infinity; });
    QTest::newRow("negative frame width") << withBody([](Body &b) { b.frameWidth = -0.5; });
    QTest::newRow("shadow offset not a number")
        << withBody([&](Body &b) { b.shadowOffset.rx() = nan; });
    QTest::newRow("infinite deform radius")
        << withBody([&](Body &b) { b.effect.deformRadius = -infinity; });
    // Effects are stored in 32 bits but set as quint16, so 0x10000 and -1 don't fit and must be
    // refused.
    QTest::newRow("effect code beyond 16 bits") << withBody([](Body &b) { b.effects = 0x10000; });
    QTest::newRow("negative effect code") << withBody([](Body &b) { b.effects = -1; });
    QTest::newRow("infinite point")
        << drawingRecord(ItemRecordPrefix(), Body(), 2, {{1, 2}, {infinity, 4}});
    QTest::newRow("negative point count")
        << drawingRecord(ItemRecordPrefix(), Body(), -1, QVector<QPointF>());
    // The count claims far more points than the two written, so reading runs out of bytes.
    QTest::newRow("more points than bytes")
        << drawingRecord(ItemRecordPrefix(), Body(), std::numeric_limits<qint32>::max(), points);

    ItemRecordPrefix flattened;
    // m11, m12 and m13 are zero, so the matrix has determinant 0 and maps every x to 0.
    flattened.transform = QTransform(0, 0, 0, 0, 1, 0, 0, 0, 1);
    QTest::newRow("singular transform") << drawingRecord(flattened, Body(), 2, points);
}

void TestPathRecords::damagedRecordsAreRefused()
{
    QFETCH(QByteArray, record);
    QVERIFY(!ItemRecordBytes::read(record, DrawingItemType));
}

void TestPathRecords::truncatedRecordsAreRefused()
{
    CurveItem curve(nullptr);
    curve.setPoints({{1, 2}, {3, 4}, {5, 6}}, false);
    const QByteArray whole = ItemRecordBytes::written(curve);
    QVERIFY(ItemRecordBytes::read(whole, CurveItemType));
    // Every strict prefix, from empty up to one byte short, must be refused while the whole record
    // reads; the message gives the failing length.
    for (qsizetype length = 0; length < whole.size(); ++length)
        QVERIFY2(!ItemRecordBytes::read(whole.left(length), CurveItemType),
                 qPrintable(QString::number(length)));
}

void TestPathRecords::unknownVersionIsRefused()
{
    // A bare body without the record prefix: the Body fields, a false flag and a point count of 0,
    // passed straight to readBody with an explicit version.
    QByteArray body;
    {
        // The writing stream lives in its own scope, so it is gone before body is read.
        QDataStream stream(&body, QIODevice::WriteOnly);
        stream << Body() << false << qint32(0);
    }
    QDataStream stream(body);
    CurveItem curve(nullptr);
    // Version 999999 is refused and 1000000 accepted; the second try uses a new stream, so it
    // starts again at the first byte.
    QVERIFY(!curve.readBody(stream, 999999));
    QDataStream again(body);
    QVERIFY(curve.readBody(again, 1000000));
}

void TestPathRecords::factoryBuildsOnlyKnownKinds()
{
    // Both path kinds build, report their own type code and have stroke and fill.
    for (int code : {int(DrawingItemType), int(CurveItemType)}) {
        const std::unique_ptr<CanvasItem> item(createItem(code, nullptr));
        QVERIFY(item);
        QCOMPARE(item->graphicsItem()->type(), code);
        QVERIFY(item->hasStrokeFill());
    }
    // A layer record code and 0 build nothing.
    QVERIFY(!createItem(LayerRecordType, nullptr));
    QVERIFY(!createItem(0, nullptr));
}

QTEST_MAIN(TestPathRecords)
#include "tst_pathrecords.moc"
