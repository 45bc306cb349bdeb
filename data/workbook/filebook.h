#pragma once

#include "bookinterface.h"

QT_BEGIN_NAMESPACE
class QIODevice;
QT_END_NAMESPACE

namespace Workbook {

// A workbook read from an xls or xlsx file. The reader is chosen by the file's content (a zip
// package or a compound file), since file name extensions are often wrong.
class FileBook : public BookInterface
{
public:
    // Replaces the contents with the workbook at path. On failure the book is empty and
    // errorString() says why.
    bool load(const QString &path);
    bool read(QIODevice *device);
    QString errorString() const { return m_errorString; }
    const Book &book() const { return m_book; }
    // Whether the device starts like an xlsx package or an xls compound file.
    static bool looksLikeWorkbook(QIODevice *device);

    int sheetCount() const override;
    QString sheetName(int sheet) const override;
    int activeSheet() const override;
    void setActiveSheet(int sheet) override;
    int lastRow(int sheet) const override;
    int lastColumn(int sheet) const override;
    const Cell *cell(int sheet, int row, int column) const override;
    const CellFormat *cellFormat(int formatIndex) const override;
    QString customNumberFormat(int id) const override;
    bool unpackDate(double value, DateTimeParts *parts) const override;

private:
    const Sheet *sheet(int index) const;

    Book m_book;
    QString m_errorString;
};

} // namespace Workbook
