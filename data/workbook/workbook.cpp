/*
 * Stores sheet cells under a 64-bit key that sorts by row and then column, and converts serial
 * date numbers to calendar parts. setCell() appends cells and marks the list unordered only when a
 * key arrives below the last one. cell() searches backwards linearly until finishCells() sorts the
 * list and drops duplicates, and then uses binary search. unpackDate() handles the 1900 system's
 * day 0 and phantom leap day itself and leaves other days to QDate.
 */
#include "workbook.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace Workbook {

namespace {

constexpr qint64 millisecondsPerDay = 86400000;

// In the 1900 system serial 1 is a Sunday, and every serial counts one day, the phantom
// 29 February 1900 included, so the weekday follows from the serial alone.
int dayOfWeek1900(qint64 serial)
{
    // The double modulo keeps the result in 0 to 6 for any serial; serial 1 gives 0, which is
    // Sunday (7), and serial 2 gives Monday (1).
    const int sinceSunday = int(((serial - 1) % 7 + 7) % 7);
    return sinceSunday == 0 ? 7 : sinceSunday;
}

} // namespace

const Cell *Sheet::cell(int row, int column) const
{
    const quint64 key = cellKey(row, column);
    if (!m_ordered) {
        // Before finishCells() the latest cell stored at a place is the one that counts.
        for (auto it = m_cells.crbegin(); it != m_cells.crend(); ++it) {
            if (it->key == key)
                return &it->cell;
        }
        return nullptr;
    }
    // Valid only while the list is sorted by key, which m_ordered guarantees.
    const auto it = std::lower_bound(
        m_cells.cbegin(), m_cells.cend(), key,
        [](const StoredCell &stored, quint64 wanted) { return stored.key < wanted; });
    return it != m_cells.cend() && it->key == key ? &it->cell : nullptr;
}

void Sheet::setCell(int row, int column, const Cell &cell)
{
    // Negative places are ignored, since their keys would sort after all valid ones.
    if (row < 0 || column < 0)
        return;
    const quint64 key = cellKey(row, column);
    // An equal key replaces the last cell and keeps the list ordered; a smaller key can only be
    // sorted out by finishCells().
    if (m_ordered && !m_cells.isEmpty() && m_cells.constLast().key >= key) {
        if (m_cells.constLast().key == key)
            m_cells.removeLast();
        else
            m_ordered = false;
    }
    m_cells.append({key, cell});
    // Empty and Blank cells are stored but do not enlarge the sheet's extent.
    if (cell.type != CellType::Empty && cell.type != CellType::Blank) {
        rowCount = std::max(rowCount, row + 1);
        columnCount = std::max(columnCount, column + 1);
    }
}

void Sheet::finishCells()
{
    if (m_ordered)
        return;
    // A stable sort keeps same-place cells in the order they were stored, so the last of each run
    // is the latest.
    std::stable_sort(m_cells.begin(), m_cells.end(),
                     [](const StoredCell &a, const StoredCell &b) { return a.key < b.key; });
    // Of the cells stored at one place, the last one stored wins.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < m_cells.size(); ++i) {
        // Skips each cell that has a later one at the same place.
        if (i + 1 < m_cells.size() && m_cells.at(i + 1).key == m_cells.at(i).key)
            continue;
        if (kept != i)
            m_cells[kept] = std::move(m_cells[i]);
        ++kept;
    }
    m_cells.resize(kept);
    m_cells.squeeze();
    m_ordered = true;
}

const CellFormat *Book::format(int index) const
{
    return index >= 0 && index < formats.size() ? &formats.at(index) : nullptr;
}

QString Book::customNumberFormat(int id) const
{
    // Identifiers up to 49 return a null string even when the file gives them a text.
    if (id <= lastBuiltInNumberFormat)
        return QString();
    return customNumberFormats.value(id);
}

bool Book::unpackDate(double value, DateTimeParts *parts) const
{
    // Serial numbers beyond 31 December 9999 are not dates in either system.
    if (!std::isfinite(value) || value < 0.0 || value >= 2958466.0 || !parts)
        return false;
    // Rounding to whole milliseconds first lets times carry into the day: 0.5 gives 43200000 ms,
    // day 0 at 12:00, and 1.9999999999 rounds up to day 2 at 0:00.
    const qint64 total = std::llround(value * double(millisecondsPerDay));
    const qint64 days = total / millisecondsPerDay;
    const qint64 milliseconds = total % millisecondsPerDay;

    DateTimeParts result;
    if (date1904) {
        // In the 1904 system serial 0 is 1 January 1904.
        const QDate date = QDate(1904, 1, 1).addDays(days);
        if (!date.isValid() || date.year() > 9999)
            return false;
        result.year = date.year();
        result.month = date.month();
        result.day = date.day();
        result.dayOfWeek = date.dayOfWeek();
    } else {
        // Serial 0 is shown as 0 January 1900, a day QDate cannot represent.
        if (days == 0) {
            result.year = 1900;
            result.month = 1;
            result.day = 0;
        } else if (days == 60) {
            result.year = 1900;
            result.month = 2;
            result.day = 29;
        } else {
            // Serials after the phantom day are one day ahead: serial 61 becomes 31 December 1899
            // plus 60 days, 1 March 1900.
            const QDate date = QDate(1899, 12, 31).addDays(days > 60 ? days - 1 : days);
            if (!date.isValid() || date.year() > 9999)
                return false;
            result.year = date.year();
            result.month = date.month();
            result.day = date.day();
        }
        result.dayOfWeek = dayOfWeek1900(days);
    }
    // For example, 45296789 ms gives 12:34:56.789.
    result.hour = int(milliseconds / 3600000);
    result.minute = int(milliseconds / 60000 % 60);
    result.second = int(milliseconds / 1000 % 60);
    result.millisecond = int(milliseconds % 1000);
    *parts = result;
    return true;
}

} // namespace Workbook
