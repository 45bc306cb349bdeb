#include "chartfontfit.h"

#include <algorithm>
#include <cmath>

namespace ChartFontFit {

double fittedPointSize(double pointSize, const QSizeF &available, int horizontalIntervals,
                       int verticalIntervals, const Measure &measure)
{
    if (!std::isfinite(pointSize) || pointSize <= smallestPointSize)
        return smallestPointSize;
    // Without room there is nothing to fit to: the smallest size is the best there is.
    if (!(available.width() > 0) || !(available.height() > 0))
        return smallestPointSize;
    for (int tries = 0; tries < maxTries && pointSize > smallestPointSize; ++tries) {
        const Metrics metrics = measure(pointSize);
        const double neededWidth = metrics.lineHeight * horizontalIntervals + metrics.leftMargin;
        const double neededHeight = metrics.lineHeight * verticalIntervals + metrics.bottomMargin;
        if (neededWidth <= available.width() && neededHeight <= available.height())
            break;
        const double factor
            = std::min(available.height() / neededHeight, available.width() / neededWidth);
        const double next = std::isfinite(factor) && factor > 0
                                ? std::max(smallestPointSize, pointSize * factor)
                                : smallestPointSize;
        // Metrics that do not shrink with the size would keep the factor a hair under 1.
        if (next >= pointSize)
            break;
        pointSize = next;
    }
    return pointSize;
}

} // namespace ChartFontFit
