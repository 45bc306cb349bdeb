#pragma once

#include <QString>

namespace Workbook {
class BookInterface;
}

// Turns a workbook number and its number format into the text the spreadsheet user sees.
// Numbers go through the default QLocale (decimal point, group separator, digits); month and
// day names are the locale's too. Without a book every function that needs one gives "".
namespace NumberFormat {

// The entry point: a custom format text of the book wins over the built-in identifier.
QString formatNumber(double value, int numberFormatId, const Workbook::BookInterface *book);
QString formatCustom(double value, const QString &format, const Workbook::BookInterface *book);
// The built-in date and time identifiers 14 to 22 and 45 to 47.
QString formatDate(double value, int numberFormatId, const Workbook::BookInterface *book);
// The nearest fraction with bounded numerator and denominator, such as "1 1/4" or "-1/2".
QString formatFraction(double value, quint32 maxNumerator, quint32 maxDenominator);
// Fixed notation with up to 9 decimals, without trailing zeros or group separators.
QString formatGeneral(double value);

} // namespace NumberFormat
