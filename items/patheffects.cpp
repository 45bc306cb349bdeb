#include "items/patheffects.h"

#include <QLineF>

#include <cmath>
#include <functional>
#include <optional>

namespace PathEffects {

namespace {

constexpr double pi = 3.14159265359;
constexpr double twoPi = 6.28318530718;
constexpr double halfPi = 1.5707963267948966;
// Deform parameters are percentages.
constexpr double percent = 0.01;

bool isFinite(const QPointF &point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

bool hasOnlyFiniteElements(const QPainterPath &path)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        if (!isFinite(path.elementAt(i)))
            return false;
    }
    return true;
}

// Rebuilds the path without the elements that hold a non-finite coordinate; a curve goes as a
// whole when any of its three points is bad. A path that is already finite is shared, not copied.
QPainterPath withFiniteElements(const QPainterPath &path)
{
    if (hasOnlyFiniteElements(path))
        return path;
    QPainterPath result;
    result.setFillRule(path.fillRule());
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element &element = path.elementAt(i);
        if (element.isMoveTo()) {
            if (isFinite(element))
                result.moveTo(element);
        } else if (element.isLineTo()) {
            if (isFinite(element))
                result.lineTo(element);
        } else if (element.isCurveTo() && i + 2 < count) {
            const QPointF first = path.elementAt(i);
            const QPointF second = path.elementAt(i + 1);
            const QPointF end = path.elementAt(i + 2);
            if (isFinite(first) && isFinite(second) && isFinite(end))
                result.cubicTo(first, second, end);
            i += 2;
        }
    }
    return result;
}

// An effect that overflows or divides by almost nothing leaves the path as it was.
QPainterPath finiteOr(const QPainterPath &result, const QPainterPath &fallback)
{
    return hasOnlyFiniteElements(result) ? result : fallback;
}

QPointF cubicPoint(const QPointF &start, const QPointF &control1, const QPointF &control2,
                   const QPointF &end, double t)
{
    const double u = 1.0 - t;
    return u * u * u * start + 3.0 * u * u * t * control1 + 3.0 * u * t * t * control2
           + t * t * t * end;
}

// The length along the path with every curve measured over a fixed number of chords. Qt's own
// measure subdivides until it is exact, which takes seconds on curves with far-off control points
// from a damaged file; a fixed count is as good for telling a path of a millimetre from a longer
// one. The measure stops once it passes `limit`, since callers only ask whether a path is longer.
double approximateLength(const QPainterPath &path, double limit)
{
    constexpr int chordsPerCurve = 16;
    double length = 0.0;
    QPointF current;
    for (int i = 0; i < path.elementCount() && !(length > limit); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (element.isMoveTo()) {
            current = element;
        } else if (element.isLineTo()) {
            length += QLineF(current, element).length();
            current = element;
        } else if (element.isCurveTo() && i + 2 < path.elementCount()) {
            const QPointF control1 = element;
            const QPointF control2 = path.elementAt(i + 1);
            const QPointF end = path.elementAt(i + 2);
            QPointF previous = current;
            for (int chord = 1; chord <= chordsPerCurve; ++chord) {
                const QPointF next
                    = cubicPoint(current, control1, control2, end, double(chord) / chordsPerCurve);
                length += QLineF(previous, next).length();
                previous = next;
            }
            current = end;
            i += 2;
        }
    }
    return length;
}

bool isShortPath(const QPainterPath &path)
{
    constexpr double shortLength = 1.0;
    return !(approximateLength(path, shortLength) > shortLength);
}

bool isWithinUnitSquare(const QPointF &point)
{
    return point.x() >= 0.0 && point.x() <= 1.0 && point.y() >= 0.0 && point.y() <= 1.0;
}

// Moves every element, control points included, through the map; the elements keep their order
// and types.
template<typename PointMap>
QPainterPath mapElements(const QPainterPath &path, PointMap map)
{
    QPainterPath result = path;
    for (int i = 0; i < result.elementCount(); ++i) {
        const QPointF mapped = map(QPointF(result.elementAt(i)));
        result.setElementPositionAt(i, mapped.x(), mapped.y());
    }
    return result;
}

// Builds a new path element by element: move-tos and curves through the point map, each line
// through appendLine(result, mapped start, mapped end), which may bend it.
template<typename PointMap, typename LineBuilder>
QPainterPath rebuildElements(const QPainterPath &path, PointMap map, LineBuilder appendLine)
{
    QPainterPath result;
    result.setFillRule(path.fillRule());
    const int count = path.elementCount();
    QPointF last;
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element &element = path.elementAt(i);
        if (element.isMoveTo()) {
            last = map(QPointF(element));
            result.moveTo(last);
        } else if (element.isLineTo()) {
            const QPointF end = map(QPointF(element));
            appendLine(result, last, end);
            last = end;
        } else if (element.isCurveTo() && i + 2 < count) {
            const QPointF first = map(QPointF(path.elementAt(i)));
            const QPointF second = map(QPointF(path.elementAt(i + 1)));
            last = map(QPointF(path.elementAt(i + 2)));
            result.cubicTo(first, second, last);
            i += 2;
        }
    }
    return result;
}

double length(const QPointF &vector)
{
    return std::hypot(vector.x(), vector.y());
}

// Appends one quadratic segment from start to end that bends about centre, with its control
// point at the mean distance of the two points, in their mean direction.
void appendArcSegment(QPainterPath &path, const QPointF &centre, const QPointF &start,
                      const QPointF &end)
{
    const QPointF fromCentreToStart = start - centre;
    const QPointF fromCentreToEnd = end - centre;
    const double radius = (length(fromCentreToStart) + length(fromCentreToEnd)) / 2.0;
    const QPointF meanDirection = (fromCentreToStart + fromCentreToEnd) / 2.0;
    const double angle = std::atan2(meanDirection.y(), meanDirection.x());
    const QPointF control = centre + radius * QPointF(std::cos(angle), std::sin(angle));
    path.quadTo(control, end);
}

// How one effect reshapes paths, measured once on a reference path: its rectangle, and whether
// the effect applies at all. Empty when the effect leaves every path as it is.
using Reshape = std::function<QPainterPath(const QPainterPath &)>;

// The path through the reshape; a result that overflows leaves the path as it was.
QPainterPath reshaped(const QPainterPath &path, const Reshape &reshape)
{
    if (!reshape)
        return path;
    return finiteOr(reshape(path), path);
}

Reshape mirrorOf(const QPainterPath &reference, bool horizontally)
{
    const QPointF centre = reference.boundingRect().center();
    return [centre, horizontally](const QPainterPath &path) {
        return mapElements(path, [&](const QPointF &point) {
            return horizontally ? QPointF(2.0 * centre.x() - point.x(), point.y())
                                : QPointF(point.x(), 2.0 * centre.y() - point.y());
        });
    };
}

enum class Edge { Top, Bottom, Left, Right };

struct DeflatedEdge
{
    Edge edge;
    // Twice the edge's relative travel: positive for top and left, negative for bottom and
    // right, so that each edge moves into the path.
    double factor;
};

std::optional<DeflatedEdge> deflatedEdge(const QPointF &amount)
{
    const double a = amount.x();
    const double b = amount.y();
    if (b < 0.0)
        return DeflatedEdge{Edge::Top, 2.0 * (std::hypot(a, b) + b)};
    if (b > 1.0)
        return DeflatedEdge{Edge::Bottom, 2.0 * ((b - 1.0) - std::hypot(b - 1.0, a))};
    if (a < 0.0)
        return DeflatedEdge{Edge::Left, 2.0 * (std::hypot(a, b) + a)};
    if (a > 1.0)
        return DeflatedEdge{Edge::Right, 2.0 * ((a - 1.0) - std::hypot(a - 1.0, b))};
    return std::nullopt;
}

bool movesVertically(Edge edge)
{
    return edge == Edge::Top || edge == Edge::Bottom;
}

QPointF deflatePoint(const QPointF &point, const DeflatedEdge &deflated, const QRectF &bounds)
{
    const double width = bounds.width();
    const double height = bounds.height();
    const QPointF centre = bounds.center();
    switch (deflated.edge) {
    case Edge::Top:
    case Edge::Bottom: {
        const double weight = std::cos((point.x() - centre.x()) / width * halfPi);
        const double reach
            = deflated.edge == Edge::Top ? bounds.bottom() - point.y() : point.y() - bounds.top();
        return {point.x(), point.y() + weight * deflated.factor * reach};
    }
    case Edge::Left:
    case Edge::Right: {
        const double weight = std::cos((point.y() - centre.y()) / height * halfPi);
        const double reach
            = deflated.edge == Edge::Left ? bounds.right() - point.x() : point.x() - bounds.left();
        return {point.x() + weight * deflated.factor * reach, point.y()};
    }
    }
    return point;
}

// A line bends about a centre on the edge's axis whose distance grows as the line lies nearer
// to the fixed opposite edge; a line on or beyond that edge stays straight.
void appendDeflatedLine(QPainterPath &path, const DeflatedEdge &deflated, const QRectF &bounds,
                        const QPointF &amountPoint, const QPointF &start, const QPointF &end)
{
    const QPointF middle = (start + end) / 2.0;
    double distance = 0.0;
    switch (deflated.edge) {
    case Edge::Top:
        distance = bounds.bottom() - middle.y();
        break;
    case Edge::Bottom:
        distance = middle.y() - bounds.top();
        break;
    case Edge::Left:
        distance = bounds.right() - middle.x();
        break;
    case Edge::Right:
        distance = middle.x() - bounds.left();
        break;
    }
    if (!(distance > 0.0)) {
        path.lineTo(end);
        return;
    }
    const QPointF bendCentre
        = movesVertically(deflated.edge)
              ? QPointF(amountPoint.x(), bounds.height() * amountPoint.y() / distance)
              : QPointF(bounds.width() * amountPoint.x() / distance, amountPoint.y());
    appendArcSegment(path, bendCentre, start, end);
}

Reshape perspectiveOf(const QPainterPath &reference, const QPointF &perspectivePoint)
{
    if (isWithinUnitSquare(perspectivePoint) || isShortPath(reference))
        return {};
    const QRectF bounds = reference.boundingRect();
    const QPointF vanishingPoint(bounds.x() + bounds.width() * perspectivePoint.x(),
                                 bounds.y() + bounds.height() * perspectivePoint.y());
    const QPointF towardsCentre = bounds.center() - vanishingPoint;
    const double distanceToCentre = length(towardsCentre);
    if (!(distanceToCentre > 0.0))
        return {};
    const double angle = std::atan2(towardsCentre.y(), towardsCentre.x());
    const QPointF axis(std::cos(angle), std::sin(angle));
    const QPointF across(-axis.y(), axis.x());
    return [=](const QPainterPath &path) {
        return mapElements(path, [&](const QPointF &point) {
            const QPointF offset = point - vanishingPoint;
            const double alongAxis = QPointF::dotProduct(offset, axis);
            const double acrossAxis
                = QPointF::dotProduct(offset, across) * alongAxis / distanceToCentre;
            return vanishingPoint + alongAxis * axis + acrossAxis * across;
        });
    };
}

Reshape archOf(const QPainterPath &reference, const QPointF &archCentre)
{
    if (isWithinUnitSquare(archCentre) || isShortPath(reference))
        return {};
    const QRectF bounds = reference.boundingRect();
    const QPointF centre(bounds.width() * archCentre.x(), bounds.height() * archCentre.y());
    const QPointF towardsMiddle = bounds.center() - centre;
    const double radius = length(towardsMiddle);
    if (!(radius > 0.0))
        return {};
    const double axisAngle = std::atan2(towardsMiddle.y(), towardsMiddle.x());
    return [=](const QPainterPath &path) {
        const auto bend = [&](const QPointF &point) {
            const QPointF offset = point - centre;
            const double distance = length(offset);
            double angleFromAxis = std::atan2(offset.y(), offset.x()) - axisAngle;
            if (angleFromAxis < -pi)
                angleFromAxis += twoPi;
            else if (angleFromAxis > pi)
                angleFromAxis -= twoPi;
            const double angle = axisAngle + angleFromAxis * distance / radius;
            return centre + distance * QPointF(std::cos(angle), std::sin(angle));
        };
        const auto appendLine
            = [&](QPainterPath &result, const QPointF &start, const QPointF &end) {
                  appendArcSegment(result, centre, start, end);
              };
        return rebuildElements(path, bend, appendLine);
    };
}

Reshape deformOf(const QPainterPath &reference, double strength, const QPointF &offset,
                 const QPointF &centre, double radius)
{
    if (isShortPath(reference))
        return {};
    const QRectF bounds = reference.boundingRect();
    const double width = bounds.width();
    const double height = bounds.height();
    const double push = strength * percent;
    const double reach = percent * radius * (width > height ? width : height);
    const QPointF shift(offset.x() * percent * width, offset.y() * percent * height);
    const QPointF bulgeCentre(centre.x() * percent * width, centre.y() * percent * height);
    return [=](const QPainterPath &path) {
        return mapElements(path, [&](const QPointF &point) {
            const QPointF shifted = point + shift;
            const QPointF fromCentre = shifted - bulgeCentre;
            const double nearness = reach - length(fromCentre);
            return nearness > 0.0 ? shifted + fromCentre * (nearness * push) : shifted;
        });
    };
}

Reshape deflateOf(const QPainterPath &reference, const QPointF &deflateAmount)
{
    if (isWithinUnitSquare(deflateAmount) || isShortPath(reference))
        return {};
    const std::optional<DeflatedEdge> deflated = deflatedEdge(deflateAmount);
    if (!deflated)
        return {};
    const QRectF bounds = reference.boundingRect();
    // The weight along the edge divides by the edge's length.
    const double edgeLength = movesVertically(deflated->edge) ? bounds.width() : bounds.height();
    if (!(edgeLength > 0.0))
        return {};
    const QPointF amountPoint(bounds.width() * deflateAmount.x(),
                              bounds.height() * deflateAmount.y());
    const DeflatedEdge edge = *deflated;
    return [=](const QPainterPath &path) {
        const auto deflate = [&](const QPointF &point) {
            return deflatePoint(point, edge, bounds);
        };
        const auto appendLine
            = [&](QPainterPath &result, const QPointF &start, const QPointF &end) {
                  appendDeflatedLine(result, edge, bounds, amountPoint, start, end);
              };
        return rebuildElements(path, deflate, appendLine);
    };
}

// Runs the effects in their fixed order on the frame, each measured on the frame as the ones
// before left it, and reshapes the paths of `along` with the same measure.
QPainterPath runEffects(QPainterPath frame, QList<QPainterPath> *along, quint16 effects,
                        const PathEffectParameters &parameters)
{
    const auto step = [&](quint16 bit, const auto &measure) {
        if (!(effects & bit))
            return;
        const Reshape reshape = measure(frame);
        frame = reshaped(frame, reshape);
        if (along) {
            for (QPainterPath &path : *along)
                path = reshaped(path, reshape);
        }
    };
    step(Perspective, [&](const QPainterPath &reference) {
        return perspectiveOf(reference, parameters.perspectivePoint);
    });
    step(MirrorHorizontally,
         [](const QPainterPath &reference) { return mirrorOf(reference, true); });
    step(MirrorVertically,
         [](const QPainterPath &reference) { return mirrorOf(reference, false); });
    step(Arch,
         [&](const QPainterPath &reference) { return archOf(reference, parameters.archCentre); });
    step(Deform, [&](const QPainterPath &reference) {
        return deformOf(reference, parameters.deformStrength, parameters.deformOffset,
                        parameters.deformCentre, parameters.deformRadius);
    });
    step(Deflate, [&](const QPainterPath &reference) {
        return deflateOf(reference, parameters.deflateAmount);
    });
    return frame;
}

} // namespace

QPainterPath mirrorHorizontally(const QPainterPath &path)
{
    const QPainterPath source = withFiniteElements(path);
    return reshaped(source, mirrorOf(source, true));
}

QPainterPath mirrorVertically(const QPainterPath &path)
{
    const QPainterPath source = withFiniteElements(path);
    return reshaped(source, mirrorOf(source, false));
}

QPainterPath applyPerspective(const QPainterPath &path, const QPointF &perspectivePoint)
{
    const QPainterPath source = withFiniteElements(path);
    return reshaped(source, perspectiveOf(source, perspectivePoint));
}

QPainterPath applyArch(const QPainterPath &path, const QPointF &archCentre)
{
    const QPainterPath source = withFiniteElements(path);
    return reshaped(source, archOf(source, archCentre));
}

QPainterPath applyDeform(const QPainterPath &path, double strength, const QPointF &offset,
                         const QPointF &centre, double radius)
{
    const QPainterPath source = withFiniteElements(path);
    return reshaped(source, deformOf(source, strength, offset, centre, radius));
}

QPainterPath applyDeflate(const QPainterPath &path, const QPointF &deflateAmount)
{
    const QPainterPath source = withFiniteElements(path);
    return reshaped(source, deflateOf(source, deflateAmount));
}

QPainterPath applyEffects(const QPainterPath &source, quint16 effects,
                          const PathEffectParameters &parameters)
{
    return runEffects(withFiniteElements(source), nullptr, effects, parameters);
}

QList<QPainterPath> applyEffectsAlong(const QPainterPath &frame, const QList<QPainterPath> &paths,
                                      quint16 effects, const PathEffectParameters &parameters)
{
    QList<QPainterPath> along;
    along.reserve(paths.size());
    for (const QPainterPath &path : paths)
        along.append(withFiniteElements(path));
    runEffects(withFiniteElements(frame), &along, effects, parameters);
    return along;
}

} // namespace PathEffects
