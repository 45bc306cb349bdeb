#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QVector>

// A path flattened into chords, each curve into a fixed number of them, with the length run up to
// each chord's end. Points and directions along the path are looked up by length. Qt's own
// measures subdivide curves until they are exact, which takes seconds on curves with far-off
// control points from a damaged file; the fixed count keeps the cost bounded by the element count.
class ChordTable
{
public:
    explicit ChordTable(const QPainterPath &path);

    double length() const { return m_lengths.isEmpty() ? 0.0 : m_lengths.constLast(); }
    // The point at that length along the path; the ends for lengths beyond them.
    QPointF pointAtLength(double length) const;
    // The direction of the path there in degrees, counter-clockwise from the x axis with y
    // pointing up, as QLineF::angle() measures it.
    double angleAtLength(double length) const;

private:
    // The index of the chord that holds the length.
    qsizetype chordAt(double length) const;
    void addChord(const QPointF &from, const QPointF &to);

    QVector<QPointF> m_starts;
    QVector<QPointF> m_ends;
    QVector<double> m_lengths;
};
