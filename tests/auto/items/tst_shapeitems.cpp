/*
 * Tests shape items: stock shapes drawn from named paths in a 10 by 10 box, and smart shapes,
 * which are lines with optional arrow heads set by length and angle. It checks the stock
 * catalogues, warnings for unknown shape names, palette enlargement, end-point dragging with undo,
 * default length from the poster, pen width limits, and how stored records are laid out and how
 * damaged ones are handled. Record tests write bytes with QDataStream at Qt_4_7, splice tails onto
 * records written from real items, and read them back through ItemRecordBytes. Scene tests hand
 * new items to a Scene and compare scene points within pointTolerance.
 */
#include "document/displaysettings.h"
#include "document/file/itemrecordprefix.h"
#include "document/scene.h"
#include "document/undo/history.h"
#include "items/itemfactory.h"
#include "items/shapeitem.h"
#include "items/shapestate.h"
#include "items/smartshape.h"
#include "items/stockshapes.h"
#include "items/stocksmartshapes.h"
#include "platform/dialogscript.h"
#include "tests/support/itemrecordbytes.h"

#include <QDataStream>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Scene points compare within what single-precision rotation leaves of them.
constexpr double pointTolerance = 1e-4;

// True when both coordinates differ by at most pointTolerance; end points pass through rotation,
// so exact equality would fail on rounding.
bool near(const QPointF &a, const QPointF &b)
{
    return std::abs(a.x() - b.x()) <= pointTolerance && std::abs(a.y() - b.y()) <= pointTolerance;
}

// A ShapeItem set to the named stock shape; an unknown name leaves the item as constructed and
// asks for a warning dialog.
std::unique_ptr<ShapeItem> shapeNamed(const QString &name)
{
    auto shape = std::make_unique<ShapeItem>(nullptr);
    shape->setShapeName(name);
    return shape;
}

// Wraps the raw pointer from create; an unknown name gives null, which callers check.
std::unique_ptr<SmartShape> stockLine(const QString &name)
{
    return std::unique_ptr<SmartShape>(StockSmartShapes::create(name));
}

// A stored path field by field: count, then type and coordinates per element, then the subpath
// start and fill rule, in the layout poster files hold.
QByteArray storedPathBytes(const QPainterPath &path)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_7);
    // A path of fewer than two elements is stored as a lone zero count, so an empty path takes
    // four bytes.
    if (path.elementCount() < 2) {
        stream << qint32(0);
        return bytes;
    }
    stream << qint32(path.elementCount());
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        stream << qint32(element.type) << double(element.x) << double(element.y);
    }
    // The zero is the subpath start; the fill rule is written as its enum value.
    stream << qint32(0) << qint32(path.fillRule());
    return bytes;
}

// A smart shape record with the given tail after a valid prefix and path body.
QByteArray smartRecord(const QByteArray &tail)
{
    SmartShape plain(nullptr);
    const QByteArray whole = ItemRecordBytes::written(plain);
    // Two empty paths at 4 bytes each plus two doubles give 4 * 2 + 16 = 24 bytes. A plain
    // SmartShape has no heads, so its record ends in exactly those 24 bytes, which are cut off
    // before the given tail is appended.
    const qsizetype tailSize = storedPathBytes({}).size() * 2 + 16;
    return whole.chopped(tailSize) + tail;
}

QByteArray smartTail(const QPainterPath &startHead, double length, double angle)
{
    // Start head, empty end head, then length and angle as doubles: the field order a smart record
    // ends with.
    QByteArray bytes = storedPathBytes(startHead) + storedPathBytes({});
    QDataStream stream(&bytes, QIODevice::WriteOnly | QIODevice::Append);
    stream.setVersion(QDataStream::Qt_4_7);
    stream << length << angle;
    return bytes;
}

} // namespace

class TestShapeItems : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void stockShapesFitTheirBox();
    void lineShapeGetsAGrabbableHeight();
    void unknownNameKeepsTheShape();
    void copyKeepsAnUnknownName();
    void readingWarnsOnceForUnknownNames();
    void paletteShapeIsEnlarged();
    void arrowGeometry();
    void stockLinesPointTheirWay_data();
    void stockLinesPointTheirWay();
    void moveEndPoint_data();
    void moveEndPoint();
    void sizeSetsTheLength();
    void newLineIsAQuarterOfThePoster_data();
    void newLineIsAQuarterOfThePoster();
    void lineCanBeThick();
    void endPointUndo();
    void recordRoundTrip_data();
    void recordRoundTrip();
    void recordLayout();
    void damagedSmartRecords_data();
    void damagedSmartRecords();
};

// Settings are shared, so each test restores the defaults and turns snapping off before moving end
// points.
void TestShapeItems::init()
{
    DisplaySettings::instance().restoreDefaults();
    DisplaySettings::instance().setSnapToGrid(false);
}

void TestShapeItems::stockShapesFitTheirBox()
{
    const QStringList names = StockShapes::names();
    // There are 16 stock names; each path must lie inside the 0 to 10 box, with 1e-9 slack for
    // rounding.
    QCOMPARE(names.size(), 16);
    for (const QString &name : names) {
        const QPainterPath path = StockShapes::path(name);
        QVERIFY2(!path.isEmpty(), qPrintable(name));
        const QRectF bounds = path.boundingRect();
        QVERIFY2(bounds.left() >= -1e-9 && bounds.top() >= -1e-9 && bounds.right() <= 10 + 1e-9
                     && bounds.bottom() <= 10 + 1e-9,
                 qPrintable(name));
    }
    // Lookup is by exact name; a lowercase spelling gives an empty path.
    QVERIFY(StockShapes::path("rectangle").isEmpty());
    QCOMPARE(StockShapes::path("Oval").elementCount(), 13);
    // Polygons close with a line back, not with closeSubpath.
    const QPainterPath star = StockShapes::path("Star");
    // Ten star points plus the line back to (5, 0) give 11 elements.
    QCOMPARE(star.elementCount(), 11);
    QCOMPARE(QPointF(star.elementAt(7)), QPointF(6.82, 5.54));
    QCOMPARE(QPointF(star.elementAt(10)), QPointF(5, 0));
    // HalfCircle covers only the right half of the box, from x 5 to 10.
    const QRectF half = StockShapes::path("HalfCircle").boundingRect();
    QCOMPARE(half.left(), 5.0);
    QCOMPARE(half.right(), 10.0);
}

void TestShapeItems::lineShapeGetsAGrabbableHeight()
{
    const auto line = shapeNamed("HorizontalLine");
    line->setPenWidth(0.0);
    // With zero pen width the path has no height, yet the bounding rect is 10 tall, 5 on each side
    // of the line.
    QCOMPARE(line->boundingRect(), QRectF(0, -5, 10, 10));
    QVERIFY(!line->hasHeight());
    QVERIFY(line->hasWidth());
}

void TestShapeItems::unknownNameKeepsTheShape()
{
    DialogScript script;
    const auto shape = shapeNamed("Star");
    const QPainterPath before = shape->path();
    // setShapeName returns false for an unknown name, asks for one warning, and keeps both the
    // name and the path.
    QVERIFY(!shape->setShapeName("Circle"));
    QCOMPARE(script.requests().size(), 1);
    QCOMPARE(script.requests().constFirst().title, QString("Warning"));
    QCOMPARE(script.requests().constFirst().text, QString("Shape \"Circle\" not found"));
    QCOMPARE(shape->shapeName(), QString("Star"));
    QCOMPARE(shape->path(), before);
}

void TestShapeItems::copyKeepsAnUnknownName()
{
    // A record from a newer program names a shape this one does not know.
    ShapeItem known(nullptr);
    known.setShapeName("Diamond");
    // The name is the last field of a shape record, so chopping the serialized "Diamond" and
    // appending "Trapezoid" changes only the name.
    QByteArray record = ItemRecordBytes::written(known);
    QByteArray tail;
    QDataStream tailStream(&tail, QIODevice::WriteOnly);
    tailStream.setVersion(QDataStream::Qt_4_7);
    tailStream << QString("Trapezoid");
    QByteArray diamondTail;
    QDataStream diamondStream(&diamondTail, QIODevice::WriteOnly);
    diamondStream.setVersion(QDataStream::Qt_4_7);
    diamondStream << QString("Diamond");
    record = record.chopped(diamondTail.size()) + tail;

    // No ReadWarning is in scope, so reading the unknown name asks for no dialog.
    DialogScript script;
    const std::unique_ptr<CanvasItem> read = ItemRecordBytes::read(record, ShapeItemType);
    QVERIFY(read);
    // The clone keeps the unknown name and does not fall back to a known shape.
    const std::unique_ptr<CanvasItem> copy(read->clone(nullptr));
    QCOMPARE(dynamic_cast<ShapeItem &>(*copy).shapeName(), QString("Trapezoid"));
    QVERIFY(script.requests().isEmpty());
    // Saved again, the name is still there.
    QVERIFY(ItemRecordBytes::written(*copy).endsWith(tail));
}

void TestShapeItems::readingWarnsOnceForUnknownNames()
{
    // Builds a Rectangle record and replaces its trailing name with the given one.
    auto recordNamed = [](const QString &name) -> QByteArray {
        ShapeItem shape(nullptr);
        shape.setShapeName("Rectangle");
        QByteArray known;
        QDataStream knownStream(&known, QIODevice::WriteOnly);
        knownStream.setVersion(QDataStream::Qt_4_7);
        knownStream << QString("Rectangle");
        QByteArray wanted;
        QDataStream wantedStream(&wanted, QIODevice::WriteOnly);
        wantedStream.setVersion(QDataStream::Qt_4_7);
        wantedStream << name;
        return ItemRecordBytes::written(shape).chopped(known.size()) + wanted;
    };
    DialogScript script;
    {
        // While a ReadWarning exists, unknown names are collected, each once and in first-seen
        // order, instead of being warned about; the known Rectangle is not listed.
        ShapeItem::ReadWarning warning;
        for (const char *name : {"Cloud", "Cloud", "Heart", "Rectangle"})
            QVERIFY(ItemRecordBytes::read(recordNamed(name), ShapeItemType));
        QVERIFY(script.requests().isEmpty());
        QCOMPARE(warning.unknownNames(), QStringList({"Cloud", "Heart"}));
    }
    // Leaving the scope shows one dialog that names them all.
    QCOMPARE(script.requests().size(), 1);
    QCOMPARE(script.requests().constFirst().text, QString("Shape \"Cloud\", \"Heart\" not found"));
    // Without a warning in place (no user to tell), reading stays silent.
    QVERIFY(ItemRecordBytes::read(recordNamed("Cloud"), ShapeItemType));
    QCOMPARE(script.requests().size(), 1);
}

void TestShapeItems::paletteShapeIsEnlarged()
{
    ShapeState defaults;
    defaults.penWidth = 0.0;
    // Pen width is 0; the palette scale is 25.4, so Hexagon's 10 by 9.33 path gives 254 by 9.33 *
    // 25.4.
    const std::unique_ptr<ShapeItem> shape(ShapeItem::createForPalette("Hexagon", defaults));
    QCOMPARE(shape->shapeName(), QString("Hexagon"));
    QVERIFY(std::abs(shape->size().width() - 254.0) < 1e-9);
    QVERIFY(std::abs(shape->size().height() - 9.33 * 25.4) < 1e-9);
    QCOMPARE(shape->scale(), QPointF(25.4, 25.4));
}

void TestShapeItems::arrowGeometry()
{
    const auto arrow = stockLine("Horizontal 1 Arrow");
    QVERIFY(arrow);
    // Stock lines start 25.4 long with pen width 2; the bounding rect spans the length, plus 3 on
    // each side for the head.
    QCOMPARE(arrow->lineLength(), 25.4);
    QCOMPARE(arrow->penWidth(), 2.0);
    QCOMPARE(arrow->boundingRect(), QRectF(0, -3, 25.4, 6));
    // The line stops at the back of the arrow (3 units at a = 2) and runs to the origin.
    const QPainterPath drawn = arrow->path();
    QCOMPARE(drawn.elementCount(), 2);
    QCOMPARE(QPointF(drawn.elementAt(0)), QPointF(22.4, 0));
    QCOMPARE(QPointF(drawn.elementAt(1)), QPointF(0, 0));
    QCOMPARE(arrow->size(), QSizeF(25.4, 6));
}

void TestShapeItems::stockLinesPointTheirWay_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("angle");
    QTest::addColumn<bool>("startHead");
    QTest::addColumn<bool>("endHead");
    // The angle is the rotation in degrees; a head counts as present when its path has more than
    // one element.
    QTest::newRow("vertical") << "Vertical" << 90.0 << false << false;
    QTest::newRow("horizontal 2 double arrows")
        << "Horizontal 2 Double Arrows" << 0.0 << true << true;
    QTest::newRow("vertical 1 large arrow") << "Vertical 1 Large Arrow" << 90.0 << true << false;
    QTest::newRow("horizontal dimension") << "Horizontal Dimension" << 0.0 << true << true;
}

void TestShapeItems::stockLinesPointTheirWay()
{
    QFETCH(QString, name);
    QFETCH(double, angle);
    QFETCH(bool, startHead);
    QFETCH(bool, endHead);
    // There are 16 stock line names; "Diagonal" is not one of them, so create returns null.
    QCOMPARE(StockSmartShapes::names().size(), 16);
    const auto line = stockLine(name);
    QVERIFY(line);
    QCOMPARE(line->rotation(), angle);
    QCOMPARE(line->startHead().elementCount() > 1, startHead);
    QCOMPARE(line->endHead().elementCount() > 1, endHead);
    QVERIFY(!StockSmartShapes::create("Diagonal"));
}

void TestShapeItems::moveEndPoint_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QPointF>("offset"); // from the other end point
    QTest::addColumn<bool>("moved");
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("length");

    // Rotation is the direction from end 1 to end 0. Offset (30, 40) gives atan2(40, 30) = 53.13
    // degrees and length 50; (0, -30) gives 270, not -90; end 1 placed 40 to the right of end 0
    // gives 180. Moving an end onto the other is refused and keeps angle 0 and length 25.4.
    QTest::newRow("end 0 straight up") << 0 << QPointF(0, -30) << true << 270.0 << 30.0;
    QTest::newRow("end 0 down and right") << 0 << QPointF(30, 40) << true << 53.130102 << 50.0;
    QTest::newRow("end 1 to the right of end 0") << 1 << QPointF(40, 0) << true << 180.0 << 40.0;
    QTest::newRow("end 0 onto end 1") << 0 << QPointF(0, 0) << false << 0.0 << 25.4;
}

void TestShapeItems::moveEndPoint()
{
    QFETCH(int, index);
    QFETCH(QPointF, offset);
    QFETCH(bool, moved);
    QFETCH(double, angle);
    QFETCH(double, length);

    Scene scene;
    // The scene receives the raw pointer; the test never deletes it.
    auto *line = new SmartShape(nullptr);
    line->setPosition(QPointF(100, 100));
    QVERIFY(scene.addCanvasItemToCurrentLayer(line));
    // Offsets are added to the fixed end's scene position.
    const QPointF other = line->endPointScene(1 - index);
    QCOMPARE(line->moveEndPoint(index, other + offset), moved);
    QVERIFY(std::abs(line->rotation() - angle) < 1e-5);
    QVERIFY(std::abs(line->lineLength() - length) < 1e-9);
    // The other end point stays where it was.
    QVERIFY(near(line->endPointScene(1 - index), other));
    if (moved)
        QVERIFY(near(line->endPointScene(index), other + offset));
}

void TestShapeItems::sizeSetsTheLength()
{
    // The second constructor argument is the angle; setSize takes the width as the length and
    // leaves rotation alone, and a NaN width is ignored.
    SmartShape line(nullptr, 30.0);
    line.setSize(QSizeF(50, 10));
    QCOMPARE(line.lineLength(), 50.0);
    QCOMPARE(line.rotation(), 30.0);
    line.setSize(QSizeF(std::numeric_limits<double>::quiet_NaN(), 10));
    QCOMPARE(line.lineLength(), 50.0);
}

void TestShapeItems::newLineIsAQuarterOfThePoster_data()
{
    QTest::addColumn<QSizeF>("poster");
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("length");

    // The length is a quarter of the poster's shorter side: 500 by 800 gives 125, 1000 by 400
    // gives 100, and 101.6 gives the default 25.4; scale and angle stay unchanged.
    QTest::newRow("tall poster") << QSizeF(500, 800) << 30.0 << 125.0;
    QTest::newRow("wide poster") << QSizeF(1000, 400) << 0.0 << 100.0;
    QTest::newRow("already the length") << QSizeF(101.6, 101.6) << 90.0 << 25.4;
}

void TestShapeItems::newLineIsAQuarterOfThePoster()
{
    QFETCH(QSizeF, poster);
    QFETCH(double, angle);
    QFETCH(double, length);

    Scene scene;
    scene.setPosterSize(poster);
    auto *line = new SmartShape(nullptr, angle);
    QVERIFY(scene.addCanvasItemToCurrentLayer(line));
    scene.fitNewItem(line);
    QCOMPARE(line->lineLength(), length);
    QCOMPARE(line->rotation(), angle);
    QCOMPARE(line->scale(), QPointF(1, 1));
}

void TestShapeItems::lineCanBeThick()
{
    SmartShape line(nullptr);
    // The default length is 25.4, so the cap is 12.7.
    line.setPenWidth(10.0);
    QCOMPARE(line.penWidth(), 10.0);
    // Half the length at most, and never below 2.
    line.setPenWidth(100.0);
    QCOMPARE(line.penWidth(), 12.7);
    line.setPenWidth(0.5);
    QCOMPARE(line.penWidth(), 2.0);
}

void TestShapeItems::endPointUndo()
{
    Scene scene;
    // Angle 0 and length 40, placed at (50, 50).
    auto *line = new SmartShape(nullptr, 0.0, 40.0);
    line->setPosition(QPointF(50, 50));
    QVERIFY(scene.addCanvasItemToCurrentLayer(line));
    const QPointF start = line->endPointScene(0);
    const QPointF end = line->endPointScene(1);
    // The move comes first; the operation pushed afterwards is given the start position from
    // before the move, which undo restores.
    QVERIFY(line->moveEndPoint(0, end + QPointF(0, 60)));
    scene.pushOperation(line->endPointOperation(0, start));
    const QPointF moved = line->endPointScene(0);

    QVERIFY(scene.history()->undo());
    QVERIFY(near(line->endPointScene(0), start));
    QVERIFY(near(line->endPointScene(1), end));
    // Undo may leave the rotation as 0 or 360; both mean the original direction.
    QVERIFY(std::abs(line->rotation()) < 1e-9 || std::abs(line->rotation() - 360) < 1e-9);
    QVERIFY(scene.history()->redo());
    QVERIFY(near(line->endPointScene(0), moved));
    QVERIFY(near(line->endPointScene(1), end));
}

void TestShapeItems::recordRoundTrip_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("star") << "Star";
    QTest::newRow("oval") << "Oval";
    QTest::newRow("arrow") << "Horizontal 1 Arrow";
    QTest::newRow("dimension line") << "Vertical Dimension";
}

void TestShapeItems::recordRoundTrip()
{
    QFETCH(QString, kind);
    std::unique_ptr<PathItem> original;
    int typeCode = SmartShapeType;
    // Names that StockSmartShapes knows become smart lines of length 73.25 at angle 33.5; other
    // names become stock shapes with a scale and rotation.
    if (auto line = stockLine(kind)) {
        line->setLengthAndAngle(73.25, 33.5);
        original = std::move(line);
    } else {
        original = shapeNamed(kind);
        original->setScale(QPointF(12.5, 4.0));
        original->setRotation(15.0);
        typeCode = ShapeItemType;
    }
    original->setBrushStyle(Qt::Dense4Pattern);
    original->setPosition(QPointF(120.5, 80.25));

    const QByteArray first = ItemRecordBytes::written(*original);
    const std::unique_ptr<CanvasItem> read = ItemRecordBytes::read(first, typeCode);
    QVERIFY(read);
    QCOMPARE(read->graphicsItem()->type(), typeCode);
    QCOMPARE(read->position(), original->position());
    QCOMPARE(read->rotation(), original->rotation());
    QCOMPARE(dynamic_cast<PathItem &>(*read).path(), original->path());
    QCOMPARE(read->graphicsItem()->boundingRect(), original->boundingRect());
    // Writing the read item must give the first bytes again, compared as hex text.
    QCOMPARE(ItemRecordBytes::written(*read).toHex(), first.toHex());
}

void TestShapeItems::recordLayout()
{
    const auto arrow = stockLine("Horizontal 1 Arrow");
    arrow->setLengthAndAngle(50.0, 45.0);
    // The record ends with the arrow as start head, an empty end head, then 50 and 45 as doubles.
    QVERIFY(
        ItemRecordBytes::written(*arrow).endsWith(smartTail(SmartShape::arrowHead(), 50.0, 45.0)));

    ShapeItem shape(nullptr);
    shape.setShapeName("Pentagon");
    // QString: byte count, then UTF-16 big-endian.
    const QByteArray name
        = QByteArray::fromHex("00000010") + QByteArray("\0P\0e\0n\0t\0a\0g\0o\0n", 16);
    QVERIFY(ItemRecordBytes::written(shape).endsWith(name));
}

void TestShapeItems::damagedSmartRecords_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("length");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const QPainterPath arrow = SmartShape::arrowHead();
    // A zero or negative length is accepted but leaves the default 25.4; non-finite values, or
    // sizes beyond any poster, reject the whole record.
    QTest::newRow("valid") << smartRecord(smartTail(arrow, 40.0, 10.0)) << true << 40.0;
    QTest::newRow("zero length keeps the default")
        << smartRecord(smartTail(arrow, 0.0, 10.0)) << true << 25.4;
    QTest::newRow("negative length keeps the default")
        << smartRecord(smartTail(arrow, -5.0, 10.0)) << true << 25.4;
    QTest::newRow("length not a number")
        << smartRecord(smartTail(arrow, nan, 10.0)) << false << 0.0;
    QTest::newRow("infinite angle")
        << smartRecord(smartTail(arrow, 40.0, infinity)) << false << 0.0;
    QTest::newRow("length beyond any poster")
        << smartRecord(smartTail(arrow, 1e300, 10.0)) << false << 0.0;
    QPainterPath huge(QPointF(0, 0));
    huge.lineTo(1e9, 1e9);
    QTest::newRow("head beyond any poster")
        << smartRecord(smartTail(huge, 40.0, 10.0)) << false << 0.0;
    // Byte 3 is the low byte of the big-endian element count, so the count claims far more
    // elements than follow.
    QByteArray lyingCount = storedPathBytes(arrow);
    lyingCount[3] = char(0x7f);
    QTest::newRow("head count beyond the record")
        << smartRecord(lyingCount + storedPathBytes({}) + QByteArray(16, '\0')) << false << 0.0;
    // Cuts three bytes off the angle.
    QTest::newRow("truncated") << smartRecord(smartTail(arrow, 40.0, 10.0)).chopped(3) << false
                               << 0.0;
}

void TestShapeItems::damagedSmartRecords()
{
    QFETCH(QByteArray, record);
    QFETCH(bool, accepted);
    QFETCH(double, length);
    const std::unique_ptr<CanvasItem> read = ItemRecordBytes::read(record, SmartShapeType);
    // Accepted records must keep the arrow as start head and an empty end head.
    QCOMPARE(bool(read), accepted);
    if (read) {
        const auto &line = dynamic_cast<SmartShape &>(*read);
        QCOMPARE(line.lineLength(), length);
        QCOMPARE(line.startHead(), SmartShape::arrowHead());
        QVERIFY(line.endHead().isEmpty());
    }
}

QTEST_MAIN(TestShapeItems)
#include "tst_shapeitems.moc"
