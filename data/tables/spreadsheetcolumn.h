#pragma once

#include <QString>

namespace SpreadsheetColumn {

// The column's name as spreadsheets show it: 0 is "A", 25 "Z", 26 "AA", 702 "AAA".
QString name(int column);

} // namespace SpreadsheetColumn
