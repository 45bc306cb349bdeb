/*
 * Checks the geometric path effects in PathEffects against hand-computed points. Mirroring,
 * perspective, arch, deform and deflate each get a table of inputs and expected positions. Helpers
 * build test paths (rectangles, an outline ring through edge middles, a closed path with one
 * cubic, glyph outlines) and mismatch compares element positions within a tolerance of 1e-6.
 * Further tests cover applyEffects as a whole: its fixed order, paths it must leave unchanged,
 * that its input is not altered, that fill rules survive, and that degenerate or non-finite input
 * still gives finite output.
 */
#include "items/patheffects.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace PathEffects;

// Registers the parameter struct with the meta-type system so it can be a QTest data column and be
// read with QFETCH.
Q_DECLARE_METATYPE(PathEffectParameters)

class tst_PathEffects : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mirror_data();
    void mirror();
    void mirrorTwiceIsIdentity_data();
    void mirrorTwiceIsIdentity();
    void perspectiveCorners_data();
    void perspectiveCorners();
    void archPoints_data();
    void archPoints();
    void archBendsLinesAboutItsCentre();
    void deformDisplacement_data();
    void deformDisplacement();
    void deflateEdgeMovement_data();
    void deflateEdgeMovement();
    void deflateBendsLinesOfTheMovingEdge();
    void unchangedPaths_data();
    void unchangedPaths();
    void effectsRunInTheirFixedOrder();
    void effectOnThenOffRestoresTheSource_data();
    void effectOnThenOffRestoresTheSource();
    void fillRuleIsKept_data();
    void fillRuleIsKept();
    void degenerateInputsGiveFiniteResults_data();
    void degenerateInputsGiveFiniteResults();
    void nonFiniteElementsAreLeftOut();
};

namespace {

// The largest distance between an actual and an expected point that mismatch still accepts.
constexpr double tolerance = 1e-6;
constexpr double quietNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double infinite = std::numeric_limits<double>::infinity();

// Parameters that switch every geometric effect on for a path of any size.
PathEffectParameters activeParameters()
{
    // The perspective, arch and deflate points all lie outside the unit square; unchangedPaths
    // shows that values inside [0, 1] leave a rectangle unchanged. Deform pushes at strength 0.5
    // around (50, 50) with radius 25.
    PathEffectParameters parameters;
    parameters.perspectivePoint = QPointF(0.5, -0.5);
    parameters.archCentre = QPointF(0.5, 3.0);
    parameters.deformStrength = 0.5;
    parameters.deformOffset = QPointF(10, 0);
    parameters.deformCentre = QPointF(50, 50);
    parameters.deformRadius = 25;
    parameters.deflateAmount = QPointF(0.5, -0.5);
    return parameters;
}

// The six flags that change geometry; looping over them tests each effect on its own.
const quint16 everyGeometricEffect[]
    = {Perspective, MirrorHorizontally, MirrorVertically, Arch, Deform, Deflate};

QPainterPath rectanglePath(const QRectF &rectangle)
{
    // addRect gives a move-to at the top-left and line-tos clockwise back to it, five elements in
    // all, so the first four are the corners.
    QPainterPath path;
    path.addRect(rectangle);
    return path;
}

// A rectangle's outline through its corners and the middles of its edges, clockwise from the
// top-left corner, so that every edge has a point at its middle and at its ends.
QPainterPath ringPath(const QRectF &r)
{
    // For 100 × 50 at the origin the nine elements are (0, 0), (50, 0), (100, 0), (100, 25), (100,
    // 50), (50, 50), (0, 50), (0, 25) and the closing (0, 0).
    QPainterPath path(r.topLeft());
    const QPointF middle = r.center();
    path.lineTo(middle.x(), r.top());
    path.lineTo(r.topRight());
    path.lineTo(r.right(), middle.y());
    path.lineTo(r.bottomRight());
    path.lineTo(middle.x(), r.bottom());
    path.lineTo(r.bottomLeft());
    path.lineTo(r.left(), middle.y());
    path.closeSubpath();
    return path;
}

QPainterPath curvedPath()
{
    // Six elements: the move to (10, 20), the line to (30, 20), the cubic's controls (40, 25) and
    // (40, 35) with its end (30, 40), and the closing line. The curve reaches x = 37.5 at its
    // middle, short of its control points.
    QPainterPath path(QPointF(10, 20));
    path.lineTo(30, 20);
    path.cubicTo(QPointF(40, 25), QPointF(40, 35), QPointF(30, 40));
    path.closeSubpath();
    return path;
}

QPainterPath textPath()
{
    // Glyph outlines give many subpaths and curves, a denser case than the hand-built paths.
    QPainterPath path;
    path.addText(QPointF(5, 40), QFont(QStringLiteral("Liberation Sans"), 36), "Tessaly");
    return path;
}

// The path with the given point added as a lone move-to, so that the point takes part in an
// effect without changing the path's bounding rectangle.
QPainterPath withProbe(QPainterPath path, const QPointF &probe)
{
    path.moveTo(probe);
    return path;
}

QPointF lastElement(const QPainterPath &path)
{
    // Where a probe added by withProbe ends up, as long as the effect keeps it as the final
    // element.
    return path.elementAt(path.elementCount() - 1);
}

// Every element, control points included.
QPolygonF elements(const QPainterPath &path)
{
    QPolygonF points;
    for (int i = 0; i < path.elementCount(); ++i)
        points << QPointF(path.elementAt(i));
    return points;
}

// The points the path passes through: move-to and line-to elements and the ends of curves.
QPolygonF endPoints(const QPainterPath &path)
{
    QPolygonF points;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element &element = path.elementAt(i);
        // A CurveTo element holds the first control point and is followed by two data elements.
        // Skipping two lands on the curve's end, so each curve contributes one point.
        if (element.isCurveTo())
            i += 2;
        points << QPointF(path.elementAt(i));
    }
    return points;
}

QPointF polar(const QPointF &centre, double radius, double degrees)
{
    const double radians = qDegreesToRadians(degrees);
    return centre + radius * QPointF(std::cos(radians), std::sin(radians));
}

// Empty when the points agree within the tolerance, else what differs.
QString mismatch(const QPolygonF &actual, const QPolygonF &expected)
{
    // A size difference is reported first; otherwise the first pair farther apart than the
    // tolerance is reported.
    if (actual.size() != expected.size())
        return QStringLiteral("%1 points instead of %2").arg(actual.size()).arg(expected.size());
    for (int i = 0; i < actual.size(); ++i) {
        if (QLineF(actual[i], expected[i]).length() > tolerance)
            return QStringLiteral("point %1 is (%2, %3) instead of (%4, %5)")
                .arg(i)
                .arg(actual[i].x())
                .arg(actual[i].y())
                .arg(expected[i].x())
                .arg(expected[i].y());
    }
    return {};
}

bool isFinite(const QPainterPath &path)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element &element = path.elementAt(i);
        if (!std::isfinite(element.x) || !std::isfinite(element.y))
            return false;
    }
    return true;
}

} // namespace

void tst_PathEffects::mirror_data()
{
    // Rows list all six elements in order. Horizontally x becomes 47.5 − x, so 10 turns into 37.5
    // and 40 into 7.5; vertically y becomes 60 − y.
    QTest::addColumn<bool>("horizontally");
    QTest::addColumn<QPolygonF>("expected");
    // The curve reaches x = 37.5, so the centre lines are x = 23.75 and y = 30; the curve's
    // control points lie outside the bounding rectangle and must not move the centre.
    QTest::newRow("horizontally")
        << true
        << QPolygonF({{37.5, 20}, {17.5, 20}, {7.5, 25}, {7.5, 35}, {17.5, 40}, {37.5, 20}});
    QTest::newRow("vertically")
        << false << QPolygonF({{10, 40}, {30, 40}, {40, 35}, {40, 25}, {30, 20}, {10, 40}});
}

void tst_PathEffects::mirror()
{
    QFETCH(bool, horizontally);
    QFETCH(QPolygonF, expected);
    const QPainterPath source = curvedPath();
    const QPainterPath mirrored
        = horizontally ? mirrorHorizontally(source) : mirrorVertically(source);
    const QString difference = mismatch(elements(mirrored), expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // Only positions may change: every element keeps its type, so the curve stays a curve.
    for (int i = 0; i < source.elementCount(); ++i)
        QCOMPARE(mirrored.elementAt(i).type, source.elementAt(i).type);
}

void tst_PathEffects::mirrorTwiceIsIdentity_data()
{
    QTest::addColumn<QPainterPath>("source");
    QTest::addColumn<bool>("horizontally");
    QTest::newRow("rectangle off the origin, horizontally")
        << rectanglePath(QRectF(-30, 12.5, 70, 20)) << true;
    QTest::newRow("curve, horizontally") << curvedPath() << true;
    QTest::newRow("curve, vertically") << curvedPath() << false;
    QTest::newRow("glyph outlines, horizontally") << textPath() << true;
    QTest::newRow("glyph outlines, vertically") << textPath() << false;
}

void tst_PathEffects::mirrorTwiceIsIdentity()
{
    QFETCH(QPainterPath, source);
    QFETCH(bool, horizontally);
    const auto mirror = horizontally ? mirrorHorizontally : mirrorVertically;
    const QPainterPath once = mirror(source);
    // Rules out a mirror that does nothing, which would pass the identity check trivially.
    QVERIFY(once != source);
    // Compared point by point within the tolerance, not with exact path equality.
    const QString difference = mismatch(elements(mirror(once)), elements(source));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_PathEffects::perspectiveCorners_data()
{
    QTest::addColumn<QPointF>("perspectivePoint");
    QTest::addColumn<QPolygonF>("corners"); // top-left, top-right, bottom-right, bottom-left
    // On a 100 × 50 rectangle at (10, 20): the edge facing the vanishing point narrows to half
    // its length, the opposite edge widens to one and a half, both centred on the axis.
    QTest::newRow("top") << QPointF(0.5, -0.5)
                         << QPolygonF({{35, 20}, {85, 20}, {135, 70}, {-15, 70}});
    // In "top" and "bottom" both edges stay centred on x = 60, the rectangle's middle: one runs 35
    // to 85 (length 50), the other −15 to 135 (length 150).
    QTest::newRow("bottom") << QPointF(0.5, 1.5)
                            << QPolygonF({{-15, 20}, {135, 20}, {85, 70}, {35, 70}});
    QTest::newRow("left") << QPointF(-0.5, 0.5)
                          << QPolygonF({{10, 32.5}, {110, 7.5}, {110, 82.5}, {10, 57.5}});
    QTest::newRow("right") << QPointF(1.5, 0.5)
                           << QPolygonF({{10, 7.5}, {110, 32.5}, {110, 57.5}, {10, 82.5}});
    // The diagonal through the vanishing point stays; the other corners turn towards it.
    QTest::newRow("off a corner") << QPointF(-1, -1)
                                  << QPolygonF({{10, 20}, {114, 12}, {110, 70}, {14, 62}});
}

void tst_PathEffects::perspectiveCorners()
{
    QFETCH(QPointF, perspectivePoint);
    QFETCH(QPolygonF, corners);
    const QPainterPath result
        = applyPerspective(rectanglePath(QRectF(10, 20, 100, 50)), perspectivePoint);
    // The first four elements of the transformed rectangle are its corners, in the column's order.
    const QString difference = mismatch(elements(result).first(4), corners);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_PathEffects::archPoints_data()
{
    QTest::addColumn<QRectF>("rectangle");
    QTest::addColumn<QPointF>("archCentre");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPointF>("expected");
    // For a 100 × 50 rectangle at the origin and the centre (0.5, 1.5), Z = (50, 75) lies 50
    // below the rectangle's middle; a point at ρ from Z and β from the axis ends up at the angle
    // −90° + β·ρ / 50.
    const QRectF atOrigin(0, 0, 100, 50);
    const QPointF below(0.5, 1.5);
    const QPointF z(50, 75);
    // A point on the axis, or at radius 50 (the distance from Z to the middle), keeps its place.
    // The middles of the sides lie at ρ = 50√2 and β = ∓45°, so they end up at −90° ∓ 45√2°.
    QTest::newRow("on the axis") << atOrigin << below << QPointF(50, 0) << QPointF(50, 0);
    QTest::newRow("as far as the middle")
        << atOrigin << below << polar(z, 50, -60) << polar(z, 50, -60);
    QTest::newRow("left middle") << atOrigin << below << QPointF(0, 25)
                                 << polar(z, 50 * M_SQRT2, -90 - 45 * M_SQRT2);
    QTest::newRow("right middle") << atOrigin << below << QPointF(100, 25)
                                  << polar(z, 50 * M_SQRT2, -90 + 45 * M_SQRT2);
    // The centre is measured from the path's origin, not from the rectangle's corner.
    QTest::newRow("rectangle off the origin")
        << QRectF(100, 0, 100, 50) << QPointF(1.5, 1.5) << QPointF(100, 25)
        << polar(QPointF(150, 75), 50 * M_SQRT2, -90 - 45 * M_SQRT2);
    // With the centre right of the rectangle the axis points at 180°; angles across it must be
    // taken the short way round.
    const double rho = std::hypot(200.0, 25.0);
    const double beta = qRadiansToDegrees(std::atan(25.0 / 200.0));
    QTest::newRow("angle across ±180°") << atOrigin << QPointF(2, 0.5) << QPointF(0, 0)
                                        << polar(QPointF(200, 25), rho, 180 + beta * rho / 150);
    QTest::newRow("angle across ±180°, other side")
        << atOrigin << QPointF(2, 0.5) << QPointF(0, 50)
        << polar(QPointF(200, 25), rho, 180 - beta * rho / 150);
}

void tst_PathEffects::archPoints()
{
    QFETCH(QRectF, rectangle);
    QFETCH(QPointF, archCentre);
    QFETCH(QPointF, point);
    QFETCH(QPointF, expected);
    // The probe is the last element of the result, and the rectangle fixes the size the centre is
    // measured against.
    const QPainterPath result = applyArch(withProbe(rectanglePath(rectangle), point), archCentre);
    const QString difference = mismatch({lastElement(result)}, {expected});
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// The top edge of the rectangle becomes one quadratic segment whose control point lies on the
// axis at the corners' distance from the centre Z = (50, 75).
void tst_PathEffects::archBendsLinesAboutItsCentre()
{
    // The move-to (50, 50) draws nothing but gives the path a height of 50, so the centre (0.5,
    // 1.5) lands at Z = (50, 75).
    QPainterPath topEdge(QPointF(0, 0));
    topEdge.lineTo(100, 0);
    topEdge.moveTo(50, 50);
    const QPainterPath result = applyArch(topEdge, QPointF(0.5, 1.5));

    // Five elements: the start, the curve's first control point, its second control point and end
    // as data elements, and the move-to.
    QCOMPARE(result.elementCount(), 5);
    QCOMPARE(result.elementAt(1).type, QPainterPath::CurveToElement);
    // A quadratic is kept as a cubic whose first control point is two thirds of the way from
    // the start to the quadratic's control point.
    const QPointF start = result.elementAt(0);
    const QPointF control = start + 1.5 * (QPointF(result.elementAt(1)) - start);
    // The ends lie hypot(50, 75) ≈ 90.1 from Z, so the control point sits that far above Z on the
    // axis, near y = −15.1.
    const QString difference = mismatch({control}, {QPointF(50, 75 - std::hypot(50.0, 75.0))});
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_PathEffects::deformDisplacement_data()
{
    QTest::addColumn<QRectF>("rectangle");
    QTest::addColumn<double>("strength");
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPointF>("expected");
    // Centre (50, 50) % and radius 25 %: on a 100 × 50 rectangle the centre point is (50, 25)
    // and the reach 25.
    const QRectF wide(0, 0, 100, 50);
    // A point 10 from the centre moves out by 0.75 at strength 0.5, both sideways and downwards. A
    // point at the reach or at the centre stays, and strength −0.5 moves it in by the same 0.75.
    QTest::newRow("10 from the centre")
        << wide << 0.5 << QPointF() << QPointF(60, 25) << QPointF(60.75, 25);
    QTest::newRow("10 below the centre")
        << wide << 0.5 << QPointF() << QPointF(50, 35) << QPointF(50, 35.75);
    QTest::newRow("at the reach") << wide << 0.5 << QPointF() << QPointF(75, 25) << QPointF(75, 25);
    QTest::newRow("negative strength pulls")
        << wide << -0.5 << QPointF() << QPointF(60, 25) << QPointF(59.25, 25);
    QTest::newRow("at the centre")
        << wide << 0.5 << QPointF() << QPointF(50, 25) << QPointF(50, 25);
    // The offset shifts by 10 % of the width and 20 % of the height; this point stays out of
    // reach after the shift.
    QTest::newRow("offset shifts every point")
        << wide << 0.5 << QPointF(10, 20) << QPointF(90, 45) << QPointF(100, 55);
    // The reach follows the larger side: 25 % of 100 on a tall rectangle too.
    QTest::newRow("tall rectangle")
        << QRectF(0, 0, 50, 100) << 0.5 << QPointF() << QPointF(35, 50) << QPointF(35.75, 50);
}

void tst_PathEffects::deformDisplacement()
{
    QFETCH(QRectF, rectangle);
    QFETCH(double, strength);
    QFETCH(QPointF, offset);
    QFETCH(QPointF, point);
    QFETCH(QPointF, expected);
    // Centre (50, 50) and radius 25 are the same for every row; only strength and offset vary.
    const QPainterPath result = applyDeform(withProbe(rectanglePath(rectangle), point), strength,
                                            offset, QPointF(50, 50), 25);
    const QString difference = mismatch({lastElement(result)}, {expected});
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_PathEffects::deflateEdgeMovement_data()
{
    QTest::addColumn<QPointF>("deflateAmount");
    QTest::addColumn<QPolygonF>("expected");
    // The ring around the 100 × 50 rectangle at the origin: the chosen edge moves in by f at its
    // middle and by f·cos 45° at its ends, where f is a fraction of the side across it.
    const double half = 2 * (std::sqrt(0.5) - 0.5);
    const double stock = 2 * (std::sqrt(0.26) - 0.1);
    const double end = std::cos(M_PI / 4);
    // For the top edge the corners move down by 50·f·cos 45° and its middle by 50·f; the side
    // middles move half as far and the bottom edge stays.
    const auto top = [&](double f) {
        return QPolygonF({{0, 50 * f * end},
                          {50, 50 * f},
                          {100, 50 * f * end},
                          {100, 25 + 25 * f * end},
                          {100, 50},
                          {50, 50},
                          {0, 50},
                          {0, 25 + 25 * f * end},
                          {0, 50 * f * end}});
    };
    const auto bottom = [&](double f) {
        return QPolygonF({{0, 0},
                          {50, 0},
                          {100, 0},
                          {100, 25 - 25 * f * end},
                          {100, 50 - 50 * f * end},
                          {50, 50 - 50 * f},
                          {0, 50 - 50 * f * end},
                          {0, 25 - 25 * f * end},
                          {0, 0}});
    };
    QTest::newRow("top") << QPointF(0.5, -0.5) << top(half);
    QTest::newRow("bottom") << QPointF(0.5, 1.5) << bottom(half);
    QTest::newRow("Deflate Top style") << QPointF(0.5, -0.1) << top(stock);
    QTest::newRow("Deflate Bottom style") << QPointF(0.5, 1.1) << bottom(stock);
    // For left and right the side across is the width of 100, so the moving edge's middle shifts
    // by 100·f and the middles of the top and bottom edges by 50·f·cos 45°.
    QTest::newRow("left") << QPointF(-0.5, 0.5)
                          << QPolygonF({{100 * half * end, 0},
                                        {50 + 50 * half * end, 0},
                                        {100, 0},
                                        {100, 25},
                                        {100, 50},
                                        {50 + 50 * half * end, 50},
                                        {100 * half * end, 50},
                                        {100 * half, 25},
                                        {100 * half * end, 0}});
    QTest::newRow("right") << QPointF(1.5, 0.5)
                           << QPolygonF({{0, 0},
                                         {50 - 50 * half * end, 0},
                                         {100 - 100 * half * end, 0},
                                         {100 - 100 * half, 25},
                                         {100 - 100 * half * end, 50},
                                         {50 - 50 * half * end, 50},
                                         {0, 50},
                                         {0, 25},
                                         {0, 0}});
}

void tst_PathEffects::deflateEdgeMovement()
{
    QFETCH(QPointF, deflateAmount);
    QFETCH(QPolygonF, expected);
    // endPoints keeps one point per curve, so a bent edge is compared by the points it passes
    // through, not by its control points.
    const QPainterPath result = applyDeflate(ringPath(QRectF(0, 0, 100, 50)), deflateAmount);
    const QString difference = mismatch(endPoints(result), expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// Lines of the moving edge bend, lines along the fixed opposite edge stay straight.
void tst_PathEffects::deflateBendsLinesOfTheMovingEdge()
{
    QPainterPath lines(QPointF(0, 0));
    lines.lineTo(100, 0);
    lines.moveTo(0, 50);
    lines.lineTo(100, 50);
    const QPainterPath result = applyDeflate(lines, QPointF(0.5, -0.5));

    // Six elements: the top line turns into a move-to and one curve with its two data elements,
    // while the bottom stays a move-to and a line.
    QCOMPARE(result.elementCount(), 6);
    QCOMPARE(result.elementAt(1).type, QPainterPath::CurveToElement);
    QCOMPARE(result.elementAt(4).type, QPainterPath::MoveToElement);
    QCOMPARE(result.elementAt(5).type, QPainterPath::LineToElement);
    // The top line sags: halfway along it lies below its two ends.
    QVERIFY(result.pointAtPercent(0.25).y() > QPointF(result.elementAt(3)).y() + 1);
}

void tst_PathEffects::unchangedPaths_data()
{
    QTest::addColumn<quint16>("effects");
    QTest::addColumn<PathEffectParameters>("parameters");
    QTest::addColumn<QPainterPath>("source");

    QPainterPath unitLine(QPointF(3, 4));
    unitLine.lineTo(4, 4);
    for (const quint16 effect : {Perspective, Arch, Deform, Deflate}) {
        QTest::addRow("length 1, effect 0x%03x", effect)
            << effect << activeParameters() << unitLine;
    }
    PathEffectParameters inner;
    inner.perspectivePoint = QPointF(1, 0);
    inner.archCentre = QPointF(0.5, 0.5);
    inner.deflateAmount = QPointF(0, 1);
    const QPainterPath rectangle = rectanglePath(QRectF(10, 20, 100, 50));
    for (const quint16 effect : {Perspective, Arch, Deflate})
        QTest::addRow("parameter within [0, 1], effect 0x%03x", effect)
            << effect << inner << rectangle;
    QTest::newRow("paint-time effects only")
        << quint16(Invert | OutlineFrame | DropShadow) << activeParameters() << rectangle;
}

void tst_PathEffects::unchangedPaths()
{
    QFETCH(quint16, effects);
    QFETCH(PathEffectParameters, parameters);
    QFETCH(QPainterPath, source);
    // Compared with QPainterPath equality, not within the tolerance.
    QCOMPARE(applyEffects(source, effects, parameters), source);
}

void tst_PathEffects::effectsRunInTheirFixedOrder()
{
    const QPainterPath source = curvedPath();
    const PathEffectParameters parameters = activeParameters();
    // The fixture must be one where the order shows.
    QVERIFY(mirrorHorizontally(applyPerspective(source, parameters.perspectivePoint))
            != applyPerspective(mirrorHorizontally(source), parameters.perspectivePoint));

    // Perspective first, then the horizontal and vertical mirrors, arch, deform and deflate. The
    // paint-time flags in the mask must not add a step.
    QPainterPath expected = applyPerspective(source, parameters.perspectivePoint);
    expected = mirrorHorizontally(expected);
    expected = mirrorVertically(expected);
    expected = applyArch(expected, parameters.archCentre);
    expected = applyDeform(expected, parameters.deformStrength, parameters.deformOffset,
                           parameters.deformCentre, parameters.deformRadius);
    expected = applyDeflate(expected, parameters.deflateAmount);
    // geometricEffects holds all six geometric flags; Invert and DropShadow are added on top of
    // it.
    const quint16 all = geometricEffects | Invert | DropShadow;
    QCOMPARE(applyEffects(source, all, parameters), expected);
}

void tst_PathEffects::effectOnThenOffRestoresTheSource_data()
{
    QTest::addColumn<quint16>("effect");
    for (const quint16 effect : everyGeometricEffect)
        QTest::addRow("0x%03x", effect) << effect;
}

void tst_PathEffects::effectOnThenOffRestoresTheSource()
{
    QFETCH(quint16, effect);
    const QPainterPath source = ringPath(QRectF(0, 0, 100, 50));
    // A copy taken before any call, to show that applyEffects leaves its input as it was.
    const QPainterPath kept = source;
    const PathEffectParameters parameters = activeParameters();
    const quint16 before = Invert | DropShadow;

    // With the effect on the result differs, and with only paint-time flags it equals the source,
    // so turning the effect off gives the source back.
    QVERIFY(applyEffects(source, before | effect, parameters) != source);
    QCOMPARE(applyEffects(source, before, parameters), source);
    QCOMPARE(source, kept);
    QCOMPARE(elements(source), elements(kept));
}

void tst_PathEffects::fillRuleIsKept_data()
{
    QTest::addColumn<quint16>("effect");
    QTest::addColumn<Qt::FillRule>("fillRule");
    // Each geometric effect is tried with both fill rules on the glyph outlines.
    for (const quint16 effect : everyGeometricEffect) {
        QTest::addRow("0x%03x, winding", effect) << effect << Qt::WindingFill;
        QTest::addRow("0x%03x, odd-even", effect) << effect << Qt::OddEvenFill;
    }
}

void tst_PathEffects::fillRuleIsKept()
{
    QFETCH(quint16, effect);
    QFETCH(Qt::FillRule, fillRule);
    QPainterPath glyphs = textPath();
    glyphs.setFillRule(fillRule);
    const QPainterPath result = applyEffects(glyphs, effect, activeParameters());
    // The effect must have changed the outlines, so the fill rule is checked on a new path.
    QVERIFY(result != glyphs);
    QCOMPARE(result.fillRule(), fillRule);
}

void tst_PathEffects::degenerateInputsGiveFiniteResults_data()
{
    QTest::addColumn<QPainterPath>("source");
    QTest::addColumn<PathEffectParameters>("parameters");
    const PathEffectParameters active = activeParameters();

    QTest::newRow("empty") << QPainterPath() << active;
    QTest::newRow("single point") << QPainterPath(QPointF(5, 5)) << active;
    QPainterPath vertical(QPointF(5, 0));
    vertical.lineTo(5, 80);
    QTest::newRow("zero width") << vertical << active;
    QPainterPath horizontal(QPointF(0, 5));
    horizontal.lineTo(80, 5);
    QTest::newRow("zero height") << horizontal << active;
    QPainterPath collapsed(QPointF(5, 5));
    collapsed.moveTo(5, 5);
    collapsed.lineTo(5, 5);
    collapsed.cubicTo(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    collapsed.moveTo(40, 40);
    collapsed.lineTo(40, 40);
    QTest::newRow("collapsed subpaths") << collapsed << active;

    QPainterPath notANumber = rectanglePath(QRectF(0, 0, 100, 50));
    // Element 2 of the rectangle is its bottom-right corner; element 3 of the curve is the cubic's
    // second control point.
    notANumber.setElementPositionAt(2, quietNaN, 50);
    QTest::newRow("NaN coordinate") << notANumber << active;
    QPainterPath infiniteControlPoint = curvedPath();
    infiniteControlPoint.setElementPositionAt(3, 40, infinite);
    QTest::newRow("infinite control point") << infiniteControlPoint << active;
    QPainterPath everyPointBad(QPointF(0, 0));
    everyPointBad.lineTo(10, 10);
    everyPointBad.setElementPositionAt(0, -infinite, 0);
    everyPointBad.setElementPositionAt(1, quietNaN, quietNaN);
    QTest::newRow("every point non-finite") << everyPointBad << active;
    QPainterPath huge = rectanglePath(QRectF(0, 0, 100, 50));
    huge.setElementPositionAt(2, 1e300, -1e300);
    QTest::newRow("huge coordinates") << huge << active;

    // The centre (1.5, 1.5) of this rectangle falls on its middle.
    PathEffectParameters archOnMiddle = active;
    // (1.5, 1.5) of 100 × 100, measured from the origin, is (150, 150), the rectangle's own
    // middle, so Z lies at distance zero from it.
    archOnMiddle.archCentre = QPointF(1.5, 1.5);
    QTest::newRow("arch centre on the middle")
        << rectanglePath(QRectF(100, 100, 100, 100)) << archOnMiddle;
    // A left edge pushed into a line of no width: no point can move and no line can bend.
    PathEffectParameters edgeOnly = active;
    edgeOnly.deflateAmount = QPointF(-0.5, 0.5);
    QTest::newRow("deflate left on a vertical line") << vertical << edgeOnly;
    PathEffectParameters notFinite;
    notFinite.perspectivePoint = QPointF(quietNaN, 2);
    notFinite.archCentre = QPointF(infinite, 0);
    notFinite.deformStrength = infinite;
    notFinite.deformOffset = QPointF(quietNaN, 0);
    notFinite.deformCentre = QPointF(50, 50);
    notFinite.deformRadius = 1e308;
    notFinite.deflateAmount = QPointF(quietNaN, quietNaN);
    QTest::newRow("non-finite parameters") << rectanglePath(QRectF(0, 0, 100, 50)) << notFinite;
}

void tst_PathEffects::degenerateInputsGiveFiniteResults()
{
    QFETCH(QPainterPath, source);
    QFETCH(PathEffectParameters, parameters);
    // Each effect alone, then all six together and none at all, must give finite elements and a
    // finite bounding rectangle.
    for (const quint16 effect : everyGeometricEffect) {
        const QPainterPath result = applyEffects(source, effect, parameters);
        const QString message = QStringLiteral("effect 0x%1").arg(effect, 0, 16);
        QVERIFY2(isFinite(result), qPrintable(message));
        const QRectF bounds = result.boundingRect();
        QVERIFY2(std::isfinite(bounds.width()) && std::isfinite(bounds.height()),
                 qPrintable(message));
    }
    QVERIFY(isFinite(applyEffects(source, geometricEffects, parameters)));
    QVERIFY(isFinite(applyEffects(source, 0, parameters)));
}

// A bad element goes, the rest of the path takes the effect as if it had never been there.
void tst_PathEffects::nonFiniteElementsAreLeftOut()
{
    QPainterPath withBadPoint(QPointF(0, 0));
    withBadPoint.lineTo(100, 0);
    withBadPoint.lineTo(77, 77);
    withBadPoint.lineTo(100, 50);
    withBadPoint.lineTo(0, 50);
    // Element 2, the detour to (77, 77), becomes NaN; the expected path simply leaves that point
    // out.
    withBadPoint.setElementPositionAt(2, quietNaN, 77);
    QPainterPath withoutBadPoint(QPointF(0, 0));
    withoutBadPoint.lineTo(100, 0);
    withoutBadPoint.lineTo(100, 50);
    withoutBadPoint.lineTo(0, 50);

    const QPainterPath result = applyEffects(withBadPoint, Perspective, activeParameters());
    QCOMPARE(result, applyEffects(withoutBadPoint, Perspective, activeParameters()));
    // Even with no effect the bad element is removed, so the result does not depend on which flags
    // are set.
    QCOMPARE(applyEffects(withBadPoint, 0, activeParameters()), withoutBadPoint);
}

QTEST_MAIN(tst_PathEffects)
#include "tst_patheffects.moc"
