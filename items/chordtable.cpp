/*
 * Flattens a painter path into straight chords and answers points and directions by the length
 * along it. The constructor walks the path's elements: each line becomes one chord, and each cubic
 * curve becomes a fixed number of sampled chords. addChord keeps three parallel lists holding each
 * chord's start, its end and the running length at its end. The lookups binary-search that running
 * length through chordAt, then interpolate or measure within the chord they find.
 */
#include "chordtable.h"

#include <QLineF>

#include <algorithm>

namespace {

// Each cubic segment becomes this many chords whatever its size, so a curve's cost never depends
// on how far its control points lie.
constexpr int chordsPerCurve = 16;

QPointF cubicPoint(const QPointF &start, const QPointF &control1, const QPointF &control2,
                   const QPointF &end, double t)
{
    // Bernstein form of the cubic: t = 0 gives start and t = 1 gives end; at t = 0.5 the four
    // weights are 0.125, 0.375, 0.375 and 0.125.
    const double u = 1.0 - t;
    return u * u * u * start + 3.0 * u * u * t * control1 + 3.0 * u * t * t * control2
           + t * t * t * end;
}

} // namespace

ChordTable::ChordTable(const QPainterPath &path)
{
    QPointF current;
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (element.isMoveTo()) {
            current = element;
        } else if (element.isLineTo()) {
            addChord(current, element);
            current = element;
        } else if (element.isCurveTo() && i + 2 < count) {
            const QPointF control1 = element;
            const QPointF control2 = path.elementAt(i + 1);
            const QPointF end = path.elementAt(i + 2);
            QPointF previous = current;
            // Samples run from t = 1/16 up to t = 1, so the last chord ends exactly on the
            // segment's end point.
            for (int chord = 1; chord <= chordsPerCurve; ++chord) {
                const QPointF next
                    = cubicPoint(current, control1, control2, end, double(chord) / chordsPerCurve);
                addChord(previous, next);
                previous = next;
            }
            current = end;
            // The two data elements were consumed above.
            i += 2;
        }
    }
}

void ChordTable::addChord(const QPointF &from, const QPointF &to)
{
    // The negated test below also drops NaN lengths from non-finite points.
    const double chordLength = QLineF(from, to).length();
    // Chords of no length have no direction to give.
    if (!(chordLength > 0.0))
        return;
    m_starts.append(from);
    m_ends.append(to);
    // length() still reads the previous total here, so each entry is the sum of all chords so far:
    // chords of 3 and 4 store 3 and 7.
    m_lengths.append(length() + chordLength);
}

qsizetype ChordTable::chordAt(double length) const
{
    // lower_bound finds the first total not below the length. With totals 3 and 7, length 5 gives
    // index 1, and length 9 gives 2, clamped to the last chord 1; negative lengths give 0.
    const auto found = std::lower_bound(m_lengths.cbegin(), m_lengths.cend(), length);
    return std::min<qsizetype>(found - m_lengths.cbegin(), m_lengths.size() - 1);
}

QPointF ChordTable::pointAtLength(double length) const
{
    if (m_lengths.isEmpty())
        return QPointF();
    const qsizetype index = chordAt(length);
    const double chordEnd = m_lengths.at(index);
    const double chordStart = index > 0 ? m_lengths.at(index - 1) : 0.0;
    // Chords of no length are never stored, so the divisor is positive. Length 5 in a chord
    // spanning 3 to 7 gives t = 0.5; the clamp pins lengths outside the path to its ends.
    const double t = std::clamp((length - chordStart) / (chordEnd - chordStart), 0.0, 1.0);
    return m_starts.at(index) + t * (m_ends.at(index) - m_starts.at(index));
}

double ChordTable::angleAtLength(double length) const
{
    if (m_lengths.isEmpty())
        return 0.0;
    const qsizetype index = chordAt(length);
    return QLineF(m_starts.at(index), m_ends.at(index)).angle();
}
