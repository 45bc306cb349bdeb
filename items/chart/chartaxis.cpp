#include "chartaxis.h"

#include <QVariant>

#include <algorithm>
#include <cmath>

namespace ChartAxis {

namespace {

// Taken as a whole number when this close to one, relative to its size.
constexpr double wholeNumberTolerance = 1e-9;
// Decimals beyond this say nothing more about a double.
constexpr int maxDecimals = 15;

double snappedToWhole(double value)
{
    const double whole = std::round(value);
    return std::fabs(value - whole) <= wholeNumberTolerance * std::max(1.0, std::fabs(value))
               ? whole
               : value;
}

// Brings a positive value into [10, 20] by factors of 5 and 2, as the rounding rules do, and
// rounds it there; the factors are applied back as one multiplication and one division, so
// results such as 0.38 come out as exactly as a double allows.
double niceRound(double value, double (*round)(double))
{
    double multiplier = 1.0;
    double divisor = 1.0;
    for (;;) {
        if (value > 50) {
            value /= 5;
            multiplier *= 5;
        } else if (value > 20) {
            value /= 2;
            multiplier *= 2;
        } else if (value < 4) {
            value *= 5;
            divisor *= 5;
        } else if (value < 10) {
            value *= 2;
            divisor *= 2;
        } else {
            break;
        }
    }
    return round(snappedToWhole(value)) * multiplier / divisor;
}

double floorOf(double value)
{
    return std::floor(value);
}

double ceilOf(double value)
{
    return std::ceil(value);
}

bool showsExactly(double value, int decimals)
{
    const double scaled = value * std::pow(10.0, decimals);
    return std::fabs(scaled - std::round(scaled))
           <= wholeNumberTolerance * std::max(1.0, std::fabs(scaled));
}

// The fewest decimals, at least minimum, that write every one of the values exactly.
int decimalsFor(const QList<double> &values, int minimum)
{
    for (int decimals = minimum; decimals < maxDecimals; ++decimals) {
        if (std::all_of(values.cbegin(), values.cend(),
                        [decimals](double value) { return showsExactly(value, decimals); })) {
            return decimals;
        }
    }
    return std::max(minimum, maxDecimals);
}

} // namespace

bool Range::isEmpty() const
{
    return !std::isfinite(minimum) || !std::isfinite(maximum) || !(maximum > minimum);
}

double chartValue(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

double niceFloor(double value)
{
    if (!std::isfinite(value) || value == 0)
        return value;
    if (value < 0)
        return -niceCeil(-value);
    return niceRound(value, floorOf);
}

double niceCeil(double value)
{
    if (!std::isfinite(value) || value == 0)
        return value;
    if (value < 0)
        return -niceFloor(-value);
    return niceRound(value, ceilOf);
}

Range valueAxisRange(const Values &values, quint32 flags)
{
    Range range;
    double lowest = 1e99;
    double highest = -1e99;
    for (const QList<double> &series : values) {
        range.maxCount = std::max(range.maxCount, int(series.size()));
        for (const double value : series) {
            lowest = std::min(lowest, chartValue(value));
            highest = std::max(highest, chartValue(value));
        }
    }
    const bool includeZero = flags & includeZeroFlag;
    if (lowest <= 0)
        range.minimum = niceFloor(lowest);
    else if (includeZero || (highest - lowest) / lowest > 10)
        range.minimum = 0;
    else
        range.minimum = niceFloor(lowest);
    if (highest >= 0)
        range.maximum = niceCeil(1.1 * highest);
    else if (includeZero || (highest - lowest) / highest < -10)
        range.maximum = 0;
    else
        range.maximum = niceCeil(1.1 * highest);
    return range;
}

double valueOfText(const QString &text)
{
    bool ok = false;
    const double value = QVariant(text).toDouble(&ok);
    return ok ? chartValue(value) : 0.0;
}

bool drawsSeries(qint32 chartType, const Range &range, double pieTotal)
{
    constexpr qint32 pie = 3;
    if (chartType == pie)
        return std::isfinite(pieTotal) && pieTotal > 0;
    return range.maxCount > 0 && !range.isEmpty();
}

double pieTotal(const Values &values)
{
    double total = 0.0;
    if (!values.isEmpty()) {
        for (const double value : values.first())
            total += chartValue(value);
    }
    return total;
}

QStringList valueLabels(double minimum, double maximum)
{
    const Range range{minimum, maximum, 0};
    const double span = maximum - minimum;
    if (range.isEmpty() || !std::isfinite(span))
        return {};

    double x = span;
    int decimals = 0;
    if (span < 10) {
        if (span <= 2) {
            do {
                x *= 10;
                ++decimals;
            } while (x <= 2);
        }
        while (x < 4)
            x *= 5;
        while (x < 10)
            x *= 2;
    } else if (span >= 50) {
        while (x >= 50)
            x /= 5;
    }
    while (x >= 20)
        x /= 2;

    const int intervals = int(x);
    const double step = span / intervals;
    QList<double> labelValues;
    for (int k = 0; k <= intervals; ++k) {
        const double value = minimum + k * step;
        // A sum that should be zero is shown as 0, never as -0.0.
        labelValues.append(std::fabs(value) < step * wholeNumberTolerance ? 0.0 : value);
    }
    // The steps of 5 and 2 the interval count brings in need decimals of their own: an axis
    // from 0 to 3 goes in steps of 0.2.
    decimals = decimalsFor(labelValues, decimals);
    QStringList labels;
    for (const double value : std::as_const(labelValues))
        labels.append(QStringLiteral("%1").arg(value, 0, 'f', decimals));
    return labels;
}

QStringList categoryLabels(const QStringList &labels, const Values &values)
{
    if (!labels.isEmpty())
        return labels;
    QStringList letters;
    if (!values.isEmpty()) {
        for (qsizetype i = 0; i < values.first().size(); ++i)
            letters.append(QChar(char16_t(u'A' + char16_t(i))));
    }
    return letters;
}

} // namespace ChartAxis
