/*
 * Checks the geometry, stroke width, colours, curve building and cloning of path items, using
 * DrawingItem and CurveItem. Colour expectations depend on initTestCase storing the ink and paper
 * colours in DisplaySettings before any item is drawn. Rendering tests draw a bare QGraphicsScene
 * into a QImage through the local render helper, so stroke widths are measured in image pixels
 * with no view involved. Each such test reads back pixels and compares them with three distinct
 * colour constants.
 */
#include "document/displaysettings.h"
#include "items/curveitem.h"
#include "items/drawingitem.h"

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// Three distinct colours, so that each sampled pixel tells whether it was drawn in ink, in paper,
// or not at all.
const QColor ink(0, 0, 255);
const QColor paper(255, 255, 0);
const QColor background(128, 128, 128);

// Closed square with one corner at the origin; the start point is repeated as the fifth point to
// close the outline.
QVector<QPointF> square(double side)
{
    return {{0, 0}, {side, 0}, {side, side}, {0, side}, {0, 0}};
}

// Changes only the pen width through setPen. The tests expect this to leave the points and size
// alone, unlike setPenWidth, which penWidthKeepsOuterSizeAndPosition shows clamping the width and
// keeping the outer size.
void setPenWidthDirectly(PathItem &item, double width)
{
    QPen pen = item.pen();
    pen.setWidthF(width);
    item.setPen(pen);
}

// Renders a scene holding only the item at `pixelsPerMillimetre`, with no view.
QImage render(QGraphicsScene &scene, const QSizeF &millimetres, double pixelsPerMillimetre)
{
    // The image is the millimetre size times the density; for example 50 x 40 mm at 2 px/mm gives
    // 100 x 80 pixels.
    QImage image((millimetres * pixelsPerMillimetre).toSize(), QImage::Format_RGB32);
    // Pixels the scene leaves undrawn keep this colour, so a sample equal to background means
    // nothing was drawn there.
    image.fill(background);
    QPainter painter(&image);
    // Maps the scene rectangle starting at the origin, in millimetres, onto the whole image, so
    // scene x lands at pixel x * pixelsPerMillimetre.
    scene.render(&painter, QRectF(QPointF(), image.size()), QRectF(QPointF(), millimetres));
    return image;
}

} // namespace

class TestPathItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void boundingRect_data();
    void boundingRect();
    void twoPointLines();
    void penWidthKeepsOuterSizeAndPosition();
    void deviceStrokeWidth_data();
    void deviceStrokeWidth();
    void strokeWidthWithoutView_data();
    void strokeWidthWithoutView();
    void colours_data();
    void colours();
    void transparentKeepsBrushColour();
    void curveSegments_data();
    void curveSegments();
    void tooFewPointsKeepPath();
    void cloneCopiesEverything();
};

// Item colours are taken from these settings, so this runs before any item is made, and all colour
// expectations below assume these values.
void TestPathItem::initTestCase()
{
    DisplaySettings::instance().setInkColor(ink);
    DisplaySettings::instance().setPaperColor(paper);
}

// Each row builds a 20 mm square and gives its expected local bounding rect.
void TestPathItem::boundingRect_data()
{
    QTest::addColumn<double>("penWidth");
    QTest::addColumn<int>("joinStyle");
    QTest::addColumn<int>("effects");
    QTest::addColumn<double>("frameWidth");
    QTest::addColumn<QPointF>("shadowOffset");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRectF>("expected");

    const int bevel = Qt::BevelJoin;
    QTest::newRow("no stroke") << 0.0 << bevel << 0 << 0.0 << QPointF() << 1.0
                               << QRectF(0, 0, 20, 20);
    // The stroke adds half its width, 1, on each side.
    QTest::newRow("stroke") << 2.0 << bevel << 0 << 0.0 << QPointF() << 1.0
                            << QRectF(-1, -1, 22, 22);
    // With the miter join and a miter limit of 2, the expected margin is 4, the limit times the
    // pen width 2.
    QTest::newRow("miter reaches further")
        << 2.0 << int(Qt::MiterJoin) << 0 << 0.0 << QPointF() << 1.0 << QRectF(-4, -4, 28, 28);
    // At scale 2 the margin is 0.5, half the pen width divided by the scale, so the stroke does
    // not grow with the item; size() is then 21 x 2 = 42.
    QTest::newRow("stroke does not scale")
        << 2.0 << bevel << 0 << 0.0 << QPointF() << 2.0 << QRectF(-0.5, -0.5, 21, 21);
    // The offset (-2, 3) widens the rect 2 to the left and 3 downwards only; the other sides stay
    // on the square.
    QTest::newRow("shadow up left") << 0.0 << bevel << int(PathItem::Shadow) << 0.0
                                    << QPointF(-2, 3) << 1.0 << QRectF(-2, 0, 22, 23);
    // Without the Shadow bit the offset has no effect on the bounds.
    QTest::newRow("shadow bit off")
        << 0.0 << bevel << 0 << 0.0 << QPointF(-2, 3) << 1.0 << QRectF(0, 0, 20, 20);
    // Margin 0 + 1 + max(1, 1), then the frame width once more.
    QTest::newRow("frame") << 0.0 << bevel << int(PathItem::OutlineFrame) << 1.0 << QPointF() << 1.0
                           << QRectF(-3, -3, 26, 26);
    // The margin is 3 on the left and top; right and bottom get the same 3 plus the shadow offset
    // 4, giving 3 + 20 + 7 = 30.
    QTest::newRow("stroke, frame and shadow")
        << 2.0 << bevel << int(PathItem::OutlineFrame | PathItem::Shadow) << 0.5 << QPointF(4, 4)
        << 1.0 << QRectF(-3, -3, 30, 30);
}

void TestPathItem::boundingRect()
{
    QFETCH(double, penWidth);
    QFETCH(int, joinStyle);
    QFETCH(int, effects);
    QFETCH(double, frameWidth);
    QFETCH(QPointF, shadowOffset);
    QFETCH(double, scale);
    QFETCH(QRectF, expected);

    DrawingItem item(nullptr);
    item.setPoints(square(20));
    setPenWidthDirectly(item, penWidth);
    item.setJoinStyle(joinStyle);
    item.setMiterLimit(2.0);
    item.setFrameWidth(frameWidth);
    item.setShadowOffset(shadowOffset);
    item.setEffects(quint16(effects));
    item.setScale(QPointF(scale, scale));

    // The shape must cover exactly the same rect as boundingRect.
    QCOMPARE(item.boundingRect(), expected);
    // size() is in scaled units, so it is the local size times the scale.
    QCOMPARE(item.size(), expected.size() * scale);
    QCOMPARE(item.shape().boundingRect(), expected);
}

// With zero pen width, a straight line has no extent across it. The expectations show a 10 unit
// band centred on the line instead, with hasWidth and hasHeight telling which axis really has
// extent.
void TestPathItem::twoPointLines()
{
    DrawingItem horizontal(nullptr);
    setPenWidthDirectly(horizontal, 0.0);
    horizontal.setPoints({{0, 0}, {20, 0}});
    QCOMPARE(horizontal.boundingRect(), QRectF(0, -5, 20, 10));
    QVERIFY(horizontal.hasWidth());
    QVERIFY(!horizontal.hasHeight());

    DrawingItem vertical(nullptr);
    setPenWidthDirectly(vertical, 0.0);
    vertical.setPoints({{3, 0}, {3, 20}});
    // The band is centred on x = 3, running from -2 to 8.
    QCOMPARE(vertical.boundingRect(), QRectF(-2, 0, 10, 20));
    QVERIFY(!vertical.hasWidth());
    QVERIFY(vertical.hasHeight());

    DrawingItem empty(nullptr);
    // An item with no points has a null rect yet reports both axes as present.
    QVERIFY(empty.boundingRect().isNull());
    QVERIFY(empty.hasWidth() && empty.hasHeight());
}

void TestPathItem::penWidthKeepsOuterSizeAndPosition()
{
    DrawingItem item(nullptr);
    setPenWidthDirectly(item, 0.0);
    // A 30 x 3 rectangle placed away from the origin, so any shift caused by the stroke would show
    // in size() or position().
    item.setPoints({{10, 20}, {40, 20}, {40, 23}, {10, 23}, {10, 20}});
    item.setPosition(QPointF(50, 60));
    const QSizeF outer = item.size();
    QCOMPARE(outer, QSizeF(30, 3));

    // Half the smaller side is the widest stroke the item can take.
    item.setPenWidth(2.0);
    QCOMPARE(item.penWidth(), 1.5);
    QCOMPARE(item.size().width(), outer.width());
    QCOMPARE(item.size().height(), outer.height());
    QCOMPARE(item.position(), QPointF(50, 60));

    item.setPenWidth(0.5);
    QCOMPARE(item.penWidth(), 0.5);
    // Unlike the clamped case above, this width is compared with a 1e-9 tolerance for
    // floating-point rounding.
    QVERIFY(qAbs(item.size().width() - outer.width()) < 1e-9);
    QVERIFY(qAbs(item.size().height() - outer.height()) < 1e-9);
}

// On screen, 1.9 mm becomes 0, a cosmetic pen, at both zoom levels shown, while 2.0 mm at 3 px/mm
// becomes 6. In output mode every row is the width times pixelsPerMillimetre, e.g. 2.4 x 0.5 =
// 1.2.
void TestPathItem::deviceStrokeWidth_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("outputMode");
    QTest::addColumn<double>("pixelsPerMillimetre");
    QTest::addColumn<double>("expected");

    QTest::newRow("zero stays cosmetic") << 0.0 << true << 11.811 << 0.0;
    QTest::newRow("thin on screen, zoomed in") << 1.9 << false << 40.0 << 0.0;
    QTest::newRow("thin on screen, zoomed out") << 1.9 << false << 0.5 << 0.0;
    QTest::newRow("wide on screen") << 2.0 << false << 3.0 << 6.0;
    QTest::newRow("printed at 300 dpi") << 1.9 << true << 300.0 / 25.4 << 1.9 * 300.0 / 25.4;
    QTest::newRow("small preview") << 2.4 << true << 0.5 << 1.2;
}

void TestPathItem::deviceStrokeWidth()
{
    QFETCH(double, width);
    QFETCH(bool, outputMode);
    QFETCH(double, pixelsPerMillimetre);
    QFETCH(double, expected);
    QCOMPARE(PathItem::deviceStrokeWidth(width, outputMode, pixelsPerMillimetre), expected);
}

void TestPathItem::strokeWidthWithoutView_data()
{
    QTest::addColumn<bool>("outputMode");
    QTest::addColumn<double>("pixelsPerMillimetre");
    QTest::addColumn<double>("penWidth");
    QTest::addColumn<int>("expectedPixels");

    // 3 mm at 2 px/mm is 6 pixels; the 1 mm hairline on screen draws one pixel rather than 4.
    QTest::newRow("screen") << false << 2.0 << 3.0 << 6;
    QTest::newRow("screen, hairline") << false << 4.0 << 1.0 << 1;
    // 1.9 x 300 / 25.4 is about 22.4 pixels.
    QTest::newRow("printed") << true << 300.0 / 25.4 << 1.9 << 22;
    // A small preview must not draw the stroke at printer resolution.
    QTest::newRow("preview") << true << 0.5 << 4.0 << 2;
}

void TestPathItem::strokeWidthWithoutView()
{
    QFETCH(bool, outputMode);
    QFETCH(double, pixelsPerMillimetre);
    QFETCH(double, penWidth);
    QFETCH(int, expectedPixels);

    QGraphicsScene scene;
    auto *item = new DrawingItem(nullptr);
    item->setPoints({{0, 0}, {40, 0}});
    setPenWidthDirectly(*item, penWidth);
    item->setCapStyle(Qt::FlatCap);
    item->setPos(5, 20);
    item->setOutputMode(outputMode);
    scene.addItem(item);

    const QImage image = render(scene, QSizeF(50, 40), pixelsPerMillimetre);
    // The column at scene x = 25 crosses the middle of the line, which runs from x = 5 to 45;
    // counting ink pixels down it measures the stroke's thickness.
    const int column = int(25 * pixelsPerMillimetre);
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        inked += image.pixelColor(column, y) == ink;
    // One pixel of slack allows for rounding at the stroke's two edges; the message gives the
    // count found.
    QVERIFY2(qAbs(inked - expectedPixels) <= 1, qPrintable(QString::number(inked)));
}

// Rows give the expected stroke, fill and shadow colours for each effect combination; background
// as the shadow colour means no shadow is drawn.
void TestPathItem::colours_data()
{
    QTest::addColumn<int>("effects");
    QTest::addColumn<bool>("fillLast");
    QTest::addColumn<QColor>("stroke");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("shadow");

    const int invert = PathItem::Invert;
    const int shadow = PathItem::Shadow;
    // Each combination runs twice, setting the brush style before or after the effects, so the
    // colours must not depend on that order.
    for (bool fillLast : {false, true}) {
        const char *when = fillLast ? ", filled afterwards" : "";
        QTest::addRow("plain%s", when) << 0 << fillLast << ink << ink << background;
        QTest::addRow("invert%s", when) << invert << fillLast << paper << paper << background;
        QTest::addRow("shadow%s", when) << shadow << fillLast << ink << paper << ink;
        QTest::addRow("invert and shadow%s", when)
            << (invert | shadow) << fillLast << paper << ink << paper;
    }
}

void TestPathItem::colours()
{
    QFETCH(int, effects);
    QFETCH(bool, fillLast);
    QFETCH(QColor, stroke);
    QFETCH(QColor, fill);
    QFETCH(QColor, shadow);

    QGraphicsScene scene;
    auto *item = new DrawingItem(nullptr);
    item->setPoints(square(20));
    setPenWidthDirectly(*item, 4.0);
    // The shadow is offset 6, so it reaches 26 at its far corner, past the stroke's outer edge at
    // 22.
    item->setShadowOffset(QPointF(6, 6));
    if (!fillLast)
        item->setBrushStyle(Qt::SolidPattern);
    item->setEffects(quint16(effects));
    if (fillLast)
        item->setBrushStyle(Qt::SolidPattern);
    item->setPos(10, 10);
    scene.addItem(item);
    QCOMPARE(item->pen().color(), stroke);
    QCOMPARE(item->brush().color(), fill);

    const double scale = 4.0;
    const QImage image = render(scene, QSizeF(50, 50), scale);
    // Converts item coordinates to pixels: the item sits at (10, 10) and the density is 4 px/mm,
    // so sample(10, 10) reads pixel (80, 80).
    auto sample = [&](double x, double y) {
        return image.pixelColor(QPointF((x + 10) * scale, (y + 10) * scale).toPoint());
    };
    // (0, 10) lies on the square's left edge, inside the 4 mm stroke; (10, 10) is its centre.
    QCOMPARE(sample(0, 10), stroke);
    QCOMPARE(sample(10, 10), fill);
    // Beyond the stroke, inside the shadow.
    QCOMPARE(sample(24.5, 24.5), shadow);
}

void TestPathItem::transparentKeepsBrushColour()
{
    DrawingItem item(nullptr);
    item.setPoints(square(10));
    item.setBrushStyle(Qt::SolidPattern);
    item.setEffects(PathItem::Invert);
    QCOMPARE(item.brush().color(), paper);
    // Switching to NoBrush changes only the style: brushStyle() reports 0, Qt::NoBrush, and the
    // colour stays the paper colour that Invert chose.
    item.setBrushStyle(Qt::NoBrush);
    QCOMPARE(item.brushStyle(), 0);
    QCOMPARE(item.brush().color(), paper);
}

// Quadratic segments take two more points each after the first, cubic ones three; points that
// don't complete a segment are left unused, as with four quadratic or six cubic points.
void TestPathItem::curveSegments_data()
{
    QTest::addColumn<bool>("cubic");
    QTest::addColumn<int>("pointCount");
    QTest::addColumn<int>("segments");

    QTest::newRow("quadratic, two points draw nothing") << false << 2 << 0;
    QTest::newRow("quadratic, three points") << false << 3 << 1;
    QTest::newRow("quadratic, four points leave one over") << false << 4 << 1;
    QTest::newRow("quadratic, five points") << false << 5 << 2;
    QTest::newRow("cubic, six points") << true << 6 << 1;
    QTest::newRow("cubic, seven points") << true << 7 << 2;
}

void TestPathItem::curveSegments()
{
    QFETCH(bool, cubic);
    QFETCH(int, pointCount);
    QFETCH(int, segments);

    QVector<QPointF> points;
    for (int i = 0; i < pointCount; ++i)
        points.append(QPointF(10 * i, (i % 2) * 10));
    CurveItem item(nullptr);
    item.setPoints(points, cubic);
    const QPainterPath drawn = item.currentPath();
    if (segments == 0) {
        QVERIFY(drawn.isEmpty());
        return;
    }
    // Both segment kinds are stored as cubic curves of three elements after the move-to.
    QCOMPARE(drawn.elementCount(), 1 + 3 * segments);
    QCOMPARE(drawn.elementAt(0).type, QPainterPath::MoveToElement);
    // Index of the last segment's end point: 2 * segments for quadratic, 3 * segments for cubic;
    // five quadratic points give 2 segments ending at points[4].
    const int last = (cubic ? 3 : 2) * segments;
    QCOMPARE(QPointF(drawn.elementAt(drawn.elementCount() - 1)), points.at(last));
}

void TestPathItem::tooFewPointsKeepPath()
{
    DrawingItem drawing(nullptr);
    drawing.setPoints({{0, 0}, {5, 5}, {10, 0}});
    const QPainterPath before = drawing.currentPath();
    // A single point is too few: rebuild() returns false and the earlier three-point path is kept.
    drawing.setPoints({{3, 3}});
    QVERIFY(!drawing.rebuild());
    QCOMPARE(drawing.currentPath(), before);

    CurveItem curve(nullptr);
    // A curve that never had enough points keeps an empty path.
    curve.setPoints({{0, 0}}, false);
    QVERIFY(curve.currentPath().isEmpty());
}

void TestPathItem::cloneCopiesEverything()
{
    CurveItem original(nullptr);
    original.setPoints({{5, 5}, {10, 20}, {15, 5}}, false);
    setPenWidthDirectly(original, 1.0);
    original.setBrushStyle(Qt::Dense3Pattern);
    original.setShadowOffset(QPointF(1, 2));
    original.setEffects(PathItem::Shadow | PathItem::Invert);
    original.setPosition(QPointF(30, 40));

    // clone returns a new CanvasItem owned here; the cast checks that the copy is still a
    // CurveItem.
    std::unique_ptr<CanvasItem> copy(original.clone(nullptr));
    auto *curve = dynamic_cast<CurveItem *>(copy.get());
    QVERIFY(curve);
    QCOMPARE(curve->points(), original.points());
    QCOMPARE(curve->effects(), original.effects());
    QCOMPARE(curve->brush(), original.brush());
    QCOMPARE(curve->pen(), original.pen());
    QCOMPARE(curve->shadowOffset(), original.shadowOffset());
    QCOMPARE(curve->position(), original.position());
    // Equal paths show the copy rebuilt the same curve from the copied points.
    QCOMPARE(curve->currentPath(), original.currentPath());
}

QTEST_MAIN(TestPathItem)
#include "tst_pathitem.moc"
