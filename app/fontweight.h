#pragma once

#include <QFont>

// The settings file keeps font weights on the old 0 to 99 scale (50 normal, 75 bold); these
// convert between that scale and QFont's 100 to 900 weights.
namespace FontWeight {

QFont::Weight fromSettings(int weight);
int toSettings(QFont::Weight weight);

} // namespace FontWeight
