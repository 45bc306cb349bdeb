/*
 * Loads an xls or xlsx workbook and answers BookInterface from the Book it holds. load() opens the
 * file and passes it to read(), which picks XlsReader or XlsxReader by the first bytes of the
 * content, not by the file name. Every per-sheet accessor goes through sheet(), so an unknown
 * sheet index gives 0, an empty name or nullptr instead of failing.
 */
#include "filebook.h"

#include "data/xls/xlsreader.h"
#include "data/xlsx/xlsxreader.h"

#include <QCoreApplication>
#include <QFile>

namespace Workbook {

namespace {

enum class FileKind { Unknown, Xlsx, Xls };

FileKind fileKind(QIODevice *device)
{
    static const QByteArray zipSignature("PK\x03\x04", 4);
    static const QByteArray compoundFileSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    // peek() leaves the bytes unread, so the chosen reader still starts at the beginning of the
    // device.
    const QByteArray start = device->peek(8);
    if (start.startsWith(zipSignature))
        return FileKind::Xlsx;
    if (start.startsWith(compoundFileSignature))
        return FileKind::Xls;
    return FileKind::Unknown;
}

} // namespace

bool FileBook::looksLikeWorkbook(QIODevice *device)
{
    return fileKind(device) != FileKind::Unknown;
}

bool FileBook::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A failed open also empties the book, so the previous workbook is not left showing.
        m_book = Book();
        m_errorString = file.errorString();
        return false;
    }
    return read(&file);
}

bool FileBook::read(QIODevice *device)
{
    // The reader fills a local book, so whatever a failed read left behind is discarded.
    Book book;
    bool ok = false;
    switch (fileKind(device)) {
    case FileKind::Xlsx: {
        XlsxReader reader(device);
        ok = reader.read(&book);
        m_errorString = reader.errorString();
        break;
    }
    case FileKind::Xls: {
        XlsReader reader(device);
        ok = reader.read(&book);
        m_errorString = reader.errorString();
        break;
    }
    case FileKind::Unknown:
        m_errorString = QCoreApplication::translate("Workbook::FileBook",
                                                    "The file is not an xls or xlsx workbook.");
        break;
    }
    m_book = ok ? std::move(book) : Book();
    // The reader's error text is kept only when the read failed.
    if (ok)
        m_errorString.clear();
    return ok;
}

const Sheet *FileBook::sheet(int index) const
{
    // Out-of-range indexes, negative ones included, give nullptr.
    return index >= 0 && index < m_book.sheets.size() ? &m_book.sheets.at(index) : nullptr;
}

int FileBook::sheetCount() const
{
    return int(m_book.sheets.size());
}

QString FileBook::sheetName(int sheet) const
{
    const Sheet *found = this->sheet(sheet);
    return found ? found->name : QString();
}

int FileBook::activeSheet() const
{
    return m_book.activeSheet;
}

void FileBook::setActiveSheet(int sheet)
{
    // An index with no sheet leaves the active sheet unchanged.
    if (this->sheet(sheet))
        m_book.activeSheet = sheet;
}

int FileBook::lastRow(int sheet) const
{
    const Sheet *found = this->sheet(sheet);
    return found ? found->rowCount : 0;
}

int FileBook::lastColumn(int sheet) const
{
    const Sheet *found = this->sheet(sheet);
    return found ? found->columnCount : 0;
}

const Cell *FileBook::cell(int sheet, int row, int column) const
{
    const Sheet *found = this->sheet(sheet);
    return found ? found->cell(row, column) : nullptr;
}

const CellFormat *FileBook::cellFormat(int formatIndex) const
{
    return m_book.format(formatIndex);
}

QString FileBook::customNumberFormat(int id) const
{
    return m_book.customNumberFormat(id);
}

bool FileBook::unpackDate(double value, DateTimeParts *parts) const
{
    return m_book.unpackDate(value, parts);
}

} // namespace Workbook
