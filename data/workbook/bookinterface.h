#pragma once

#include "workbook.h"

#include <QString>

namespace Workbook {

// The readings of a workbook that the table model and the cell formatting need, whatever file
// format the book came from. Tests put a fake book behind it.
class BookInterface
{
public:
    virtual ~BookInterface() = default;

    virtual int sheetCount() const = 0;
    virtual QString sheetName(int sheet) const = 0;
    virtual int activeSheet() const = 0;
    virtual void setActiveSheet(int sheet) = 0;
    // One past the last row and column of the sheet that hold a value; 0 for an empty sheet.
    virtual int lastRow(int sheet) const = 0;
    virtual int lastColumn(int sheet) const = 0;
    // The cell, or nullptr where the sheet holds none.
    virtual const Cell *cell(int sheet, int row, int column) const = 0;
    // The cell format of a cell's format index, or nullptr.
    virtual const CellFormat *cellFormat(int formatIndex) const = 0;
    // The format text of a custom number format identifier, or a null string for a built-in one.
    virtual QString customNumberFormat(int id) const = 0;
    virtual bool unpackDate(double value, DateTimeParts *parts) const = 0;
};

} // namespace Workbook
