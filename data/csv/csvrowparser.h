#pragma once

#include <QByteArrayView>
#include <QStringList>

// Splits the bytes of one CSV row into its fields. Commas, carriage returns and line feeds end a
// field unless quoted or escaped by a backslash; a doubled quote inside quotes gives one quote.
// Fields are trimmed and lose one pair of enclosing quotes.
namespace CsvRowParser {

enum class Encoding { Latin1, Utf8 };

QStringList fields(QByteArrayView row, Encoding encoding);

} // namespace CsvRowParser
