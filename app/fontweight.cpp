/*
 * Converts font weights between the settings scale and QFont weights by piecewise linear
 * interpolation over one table, read in either direction.
 */
#include "app/fontweight.h"

#include <array>
#include <utility>

namespace FontWeight {

// Pairs of (settings weight, QFont weight); values between two rows are interpolated.
static constexpr std::array<std::pair<int, int>, 9> weightTable{{
    {0, QFont::Thin},
    {12, QFont::ExtraLight},
    {25, QFont::Light},
    {50, QFont::Normal},
    {57, QFont::Medium},
    {63, QFont::DemiBold},
    {75, QFont::Bold},
    {81, QFont::ExtraBold},
    {87, QFont::Black},
}};

// fromSettingsScale picks which column is the input. Inputs below the first row or above the last
// are clamped to the end values. For example, settings weight 62 lies between 57 and 63, giving
// 500 + (62 − 57) × 100 / 6 = 583 with integer division. Both columns rise strictly, so span is
// never zero.
static int interpolate(int value, bool fromSettingsScale)
{
    auto from = [&](const std::pair<int, int> &row) {
        return fromSettingsScale ? row.first : row.second;
    };
    auto to = [&](const std::pair<int, int> &row) {
        return fromSettingsScale ? row.second : row.first;
    };
    if (value <= from(weightTable.front()))
        return to(weightTable.front());
    for (size_t i = 1; i < weightTable.size(); ++i) {
        const auto &lower = weightTable[i - 1];
        const auto &upper = weightTable[i];
        if (value <= from(upper)) {
            const int span = from(upper) - from(lower);
            return to(lower) + (value - from(lower)) * (to(upper) - to(lower)) / span;
        }
    }
    return to(weightTable.back());
}

QFont::Weight fromSettings(int weight)
{
    return QFont::Weight(interpolate(weight, true));
}

int toSettings(QFont::Weight weight)
{
    return interpolate(int(weight), false);
}

} // namespace FontWeight
