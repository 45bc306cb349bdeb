#include "workbook.h"

#include <QDate>

#include <cmath>

namespace Workbook {

const Cell *Sheet::cell(int row, int column) const
{
    const auto it = cells.constFind(cellKey(row, column));
    return it == cells.cend() ? nullptr : &it.value();
}

void Sheet::setCell(int row, int column, const Cell &cell)
{
    if (row < 0 || column < 0)
        return;
    cells.insert(cellKey(row, column), cell);
    if (cell.type != CellType::Empty && cell.type != CellType::Blank) {
        rowCount = std::max(rowCount, row + 1);
        columnCount = std::max(columnCount, column + 1);
    }
}

const CellFormat *Book::format(int index) const
{
    return index >= 0 && index < formats.size() ? &formats.at(index) : nullptr;
}

QString Book::customNumberFormat(int id) const
{
    return customNumberFormats.value(id);
}

bool Book::unpackDate(double value, DateTimeParts *parts) const
{
    // Serial numbers beyond 31 December 9999 are not dates in either system.
    if (!std::isfinite(value) || value < 0.0 || value >= 2958466.0 || !parts)
        return false;
    qint64 milliseconds = qint64(std::llround(value * 86400000.0));
    qint64 days = milliseconds / 86400000;
    milliseconds %= 86400000;

    QDate date;
    if (date1904) {
        date = QDate(1904, 1, 1).addDays(days);
    } else if (days == 60) {
        // The 1900 system counts a 29 February 1900 that never was.
        *parts = {1900, 2, 29, 0, 0, 0, 0};
        date = QDate();
    } else if (days == 0) {
        *parts = {1900, 1, 0, 0, 0, 0, 0};
        date = QDate();
    } else {
        date = QDate(1899, 12, 31).addDays(days > 60 ? days - 1 : days);
    }
    if (date.isValid()) {
        parts->year = date.year();
        parts->month = date.month();
        parts->day = date.day();
    }
    parts->hour = int(milliseconds / 3600000);
    parts->minute = int(milliseconds / 60000 % 60);
    parts->second = int(milliseconds / 1000 % 60);
    parts->millisecond = int(milliseconds % 1000);
    return true;
}

} // namespace Workbook
