#pragma once

#include <QString>

// Every length inside the program is kept in millimetres; the display unit only changes how
// lengths are shown and typed.
using millimeters = double;

enum units_e { UnitsInches = 0, UnitsPoints = 1, UnitsMillimeters = 2 };

// The unit table. An unknown unit behaves as millimetres and is never converted.
QString unitName(int units);
QString unitSuffix(int units);
int unitDecimals(int units);
double millimetersPerUnit(int units);
bool isKnownUnit(int units);

millimeters toMillimeters(int units, double value);
double fromMillimeters(int units, millimeters value);
// The factor that turns a length in `from` units into `to` units.
double unitFactor(int from, int to);
