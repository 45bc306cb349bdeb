#pragma once

#include <QSizeF>

#include <algorithm>
#include <cmath>

// A move shorter than this many millimetres along both axes is no move: it is not recorded.
inline constexpr double moveTolerance = 1e-12;

// Whether two values differ only by floating-point noise, relative to the larger of them.
inline bool nearlyEqual(double a, double b)
{
    return std::abs(a - b) <= 1e-12 * std::max(std::abs(a), std::abs(b));
}

inline bool nearlyEqual(const QSizeF &a, const QSizeF &b)
{
    return nearlyEqual(a.width(), b.width()) && nearlyEqual(a.height(), b.height());
}
