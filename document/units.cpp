/*
 * Looks up a unit's name, suffix, decimals and millimetres per unit in one table, and converts
 * lengths by multiplying or dividing by that factor.
 */
#include "document/units.h"

#include <array>

namespace {

struct UnitRow
{
    const char *name;
    const char *suffix;
    double millimetersPerUnit;
    int decimals;
};

// Row order must match the units_e values, since the unit is the array index.
constexpr std::array<UnitRow, 3> unitTable{{
    {"inches", "in", 25.4, 3},
    {"points", "pt", 25.4 / 72.0, 0},
    {"millimeters", "mm", 1.0, 1},
}};

const UnitRow &row(int units)
{
    // An out-of-range unit reads the millimetre row, so its factor is 1.
    return isKnownUnit(units) ? unitTable[units] : unitTable[UnitsMillimeters];
}

} // namespace

bool isKnownUnit(int units)
{
    return units >= UnitsInches && units <= UnitsMillimeters;
}

QString unitName(int units)
{
    return QString::fromLatin1(row(units).name);
}

QString unitSuffix(int units)
{
    return QString::fromLatin1(row(units).suffix);
}

int unitDecimals(int units)
{
    return row(units).decimals;
}

double millimetersPerUnit(int units)
{
    return row(units).millimetersPerUnit;
}

millimeters toMillimeters(int units, double value)
{
    return value * millimetersPerUnit(units);
}

double fromMillimeters(int units, millimeters value)
{
    return value / millimetersPerUnit(units);
}

double unitFactor(int from, int to)
{
    if (from == to)
        return 1.0;
    // For example, inches to millimetres gives 25.4 / 1 = 25.4, and points to inches gives (25.4 /
    // 72) / 25.4 = 1/72.
    return millimetersPerUnit(from) / millimetersPerUnit(to);
}
