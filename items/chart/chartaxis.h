#pragma once

#include <QList>
#include <QStringList>

// The numbers behind a chart's axes: the value axis range with its nicely rounded ends, the
// labels along the value and category axes, and the pie total. Pure functions of the data, so
// the chart item and its tests share them. Values that are not finite count as 0, and every
// function ends for any input.
namespace ChartAxis {

using Values = QList<QList<double>>;

// Chart flag: the value axis includes zero.
constexpr quint32 includeZeroFlag = 0x02;

struct Range
{
    double minimum = 0.0;
    double maximum = 0.0;
    // The largest number of values in any series.
    int maxCount = 0;

    // An empty range (no data, all values equal 0, or ends that are not finite) has no scale
    // to draw series with.
    bool isEmpty() const;
};

// A value as the chart uses it: infinities and NaN count as 0.
double chartValue(double value);

// Round down or up to about two significant digits (36, 120, 3.2, 0.38). Floating-point noise
// within a relative 1e-9 of a whole number is taken as that number, so 1.1 x 100 rounds up to
// 110, not 120. A value that is not finite comes back unchanged.
double niceFloor(double value);
double niceCeil(double value);

// The value axis of bar, column and line charts: from niceFloor of the lowest value (or 0 when
// the values lie far above it or the flags ask for zero) to niceCeil of 1.1 x the highest (or 0
// for values far below it).
Range valueAxisRange(const Values &values, quint32 flags);

// A cell's display text as a chart value: text that is not a number, and numbers that are not
// finite ("inf", "nan", "1e309"), count as 0. A point is the decimal separator, whatever the
// locale.
double valueOfText(const QString &text);

// Whether series can be drawn: bars, columns and lines need values and a range that is not
// empty, pies a positive, finite total.
bool drawsSeries(qint32 chartType, const Range &range, double pieTotal);

// The sum of the first series, for pie charts; slices are drawn only for a positive, finite
// total.
double pieTotal(const Values &values);

// The labels of the value axis, from minimum to maximum in 10 to 19 even steps, with as many
// decimals as the steps need. None for an empty range.
QStringList valueLabels(double minimum, double maximum);

// The given labels, or A, B and onwards for the values of the first series.
QStringList categoryLabels(const QStringList &labels, const Values &values);

} // namespace ChartAxis
