/*
 * Builds the name in bijective base 26, prepending one letter per step.
 */
#include "spreadsheetcolumn.h"

namespace SpreadsheetColumn {

QString name(int column)
{
    QString result;
    for (qint64 c = column; c >= 0; c = c / 26 - 1)
        result.prepend(QChar(u'A' + int(c % 26)));
    return result;
}

} // namespace SpreadsheetColumn
