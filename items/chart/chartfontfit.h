#pragma once

#include <QSizeF>

#include <functional>

// Shrinks the chart font until the axis labels fit the plot: as many lines across as the
// horizontal axis has intervals and as many down as the vertical one, next to the margins the
// widest labels take. The measuring is passed in, so the rule is a pure function.
namespace ChartFontFit {

// The smallest point size the labels shrink to.
constexpr double smallestPointSize = 2.0;
// Fitting stops after this many tries even when the metrics do not shrink with the size.
constexpr int maxTries = 10;

struct Metrics
{
    double lineHeight = 0.0;
    // The room the vertical labels with their ticks take on the left, and the horizontal ones
    // (turned upright) below.
    double leftMargin = 0.0;
    double bottomMargin = 0.0;
};

using Measure = std::function<Metrics(double pointSize)>;

// The point size, from pointSize down to smallestPointSize, at which the labels fit available.
double fittedPointSize(double pointSize, const QSizeF &available, int horizontalIntervals,
                       int verticalIntervals, const Measure &measure);

} // namespace ChartFontFit
