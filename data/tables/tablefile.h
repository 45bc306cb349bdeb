#pragma once

#include <QString>

// Which table model reads a data file, chosen by the file name's suffix in any letter case:
// ".csv" is CSV text, ".xlsx" an Office Open XML workbook, anything else an xls workbook (whose
// reader looks at the content and also opens an xlsx file with a wrong name).
namespace TableFile {

enum class Kind { Csv, Xlsx, Xls };

Kind kindOf(const QString &path);

} // namespace TableFile
