#pragma once

#include <QHash>
#include <QList>
#include <QString>

// The contents of a workbook as both readers (xls and xlsx) deliver them: sheets of cells with
// their values and formats, the number formats and the date system. It holds exactly what the
// table models and the cell formatting read, nothing of formulas, fonts or layout.
namespace Workbook {

enum class CellType { Empty, Blank, Number, String, Boolean, Error };

enum class HorizontalAlignment { General, Left, Center, Right, Fill, Justify, Merge, Distributed };
enum class VerticalAlignment { Top, Center, Bottom, Justify, Distributed };

// One cell format: the number format identifier (built-in identifiers up to 49, any other one
// shown by its text in Book::customNumberFormats when the file gives one) and the alignment.
struct CellFormat
{
    int numberFormatId = 0;
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::General;
    VerticalAlignment verticalAlignment = VerticalAlignment::Bottom;
};

struct Cell
{
    CellType type = CellType::Empty;
    double number = 0.0;  // Number
    QString text;         // String
    bool boolean = false; // Boolean
    // Error: 0 #NULL!, 7 #DIV/0!, 15 #VALUE!, 23 #REF!, 29 #NAME?, 36 #NUM!, 42 #N/A
    int errorCode = 255;
    int formatIndex = 0; // index into Book::formats; out of range means "no format"
};

// A cell with its place, key cellKey(row, column).
struct StoredCell
{
    quint64 key = 0;
    Cell cell;
};

// The cells of a sheet, kept in one list ordered by row and column: files list their cells in
// that order, so storing is an append and finding one a binary search, with far less memory
// and time than a hash of cells.
struct Sheet
{
    QString name;
    // One past the last row and column that hold a value (not blank cells), 0 when empty.
    int rowCount = 0;
    int columnCount = 0;

    static quint64 cellKey(int row, int column)
    {
        return (quint64(quint32(row)) << 32) | quint32(column);
    }
    const Cell *cell(int row, int column) const;
    // Stores a cell and widens rowCount and columnCount when the cell holds a value. A cell
    // stored again at the same place replaces the earlier one.
    void setCell(int row, int column, const Cell &cell);
    void reserveCells(qsizetype count) { m_cells.reserve(count); }
    // Puts cells stored out of order in their place, keeping the last of any place stored more
    // than once. Readers call it when a sheet is complete; lookups before it are only slower.
    void finishCells();
    // The cells in row and column order (after finishCells()).
    const QList<StoredCell> &storedCells() const { return m_cells; }

private:
    QList<StoredCell> m_cells;
    bool m_ordered = true;
};

struct DateTimeParts
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int dayOfWeek = 0; // 1 Monday to 7 Sunday, as QDate counts
};

struct Book
{
    QList<Sheet> sheets;
    QList<CellFormat> formats;
    // The highest identifier that always means the built-in format, whatever text a file gives
    // it. Files may list these with texts for their own locale, and both file formats must show
    // them alike; 49 is text, which a number cell shows in general form.
    static constexpr int lastBuiltInNumberFormat = 49;

    QHash<int, QString> customNumberFormats; // identifier -> format text
    int activeSheet = 0;
    bool date1904 = false;

    const CellFormat *format(int index) const;
    // The format text the file gives an identifier above lastBuiltInNumberFormat, or a null
    // string for a built-in identifier and for one the file does not define.
    QString customNumberFormat(int id) const;
    // Splits a serial date number in this book's date system into its parts. Times are rounded
    // to the nearest millisecond. The 1900 system keeps its day 0 (0 January 1900) and the
    // 29 February 1900 that never was. Returns false for values outside the representable dates.
    bool unpackDate(double value, DateTimeParts *parts) const;
};

} // namespace Workbook
