/*
 * Parses a BIFF8 workbook stream in two passes over one BiffRecordReader. parseGlobals reads the
 * globals substream up to its EOF, collecting shared strings, formats, the date system, sheet
 * entries and the active tab. parseSheets then seeks to each worksheet's BOF in offset order and
 * stores its cells into m_book. Every record parser reads through a BiffCursor and turns a short
 * read into a "damaged" error, and every kept cell or string is first charged against a memory
 * budget. A formula with a text result sets m_pendingString so that the STRING record after it can
 * fill in the text, and the built book reaches the caller only on full success.
 */
#include "biffworkbookparser.h"

#include "biffcursor.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace {

// These are the record identifiers the parser acts on; any other record is skipped, both in the
// globals and in the sheets.
enum RecordId : quint16 {
    FormulaRecord = 0x0006,
    EofRecord = 0x000A,
    DateModeRecord = 0x0022,
    FilePassRecord = 0x002F,
    Window1Record = 0x003D,
    BoundSheetRecord = 0x0085,
    MulRkRecord = 0x00BD,
    MulBlankRecord = 0x00BE,
    RichStringRecord = 0x00D6,
    XfRecord = 0x00E0,
    SstRecord = 0x00FC,
    LabelSstRecord = 0x00FD,
    BlankRecord = 0x0201,
    NumberRecord = 0x0203,
    LabelRecord = 0x0204,
    BoolErrRecord = 0x0205,
    StringRecord = 0x0207,
    ArrayRecord = 0x0221,
    TableRecord = 0x0236,
    RkRecord = 0x027E,
    FormatRecord = 0x041E,
    SharedFormulaRecord = 0x04BC,
    BofRecord = 0x0809,
};

// These are the values of the first result byte of a FORMULA record whose last two result bytes
// are both 0xFF.
enum FormulaResultType : quint8 {
    FormulaString = 0,
    FormulaBoolean = 1,
    FormulaError = 2,
    FormulaEmptyString = 3,
};

// parseGlobals requires these values in the version and substream type fields of the first BOF
// record.
constexpr quint16 biff8Version = 0x0600;
constexpr quint16 globalsSubstream = 0x0005;
constexpr quint8 worksheetType = 0;
constexpr int numErrorCode = 36;
// What one stored cell costs, roughly: the hash node with its key and the cell itself.
constexpr qint64 cellCost = 96;
// This fixed charge applies to each kept string on top of two bytes per UTF-16 unit, so even an
// empty string counts.
constexpr qint64 stringCost = 32;

// RK values pack a number into 32 bits: either a 30-bit integer or the upper 30 bits of a
// double, optionally to be divided by 100.
double decodeRk(quint32 rk)
{
    double value = 0.0;
    if (rk & 0x02) {
        // When bit 1 is set, the upper 30 bits are a signed integer, and the arithmetic shift
        // keeps the sign. For example, rk 0x192 gives 402 >> 2 = 100.
        value = double(qint32(rk) >> 2);
    } else {
        // Otherwise the bits, with the two flags cleared, become the high half of a double whose
        // low 32 bits are zero.
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    // Bit 0 applies to both forms. For example, rk 0x193 has both flags set, gives 100 and then
    // 1.0.
    return (rk & 0x01) ? value / 100.0 : value;
}

Workbook::HorizontalAlignment horizontalAlignment(int code)
{
    using Workbook::HorizontalAlignment;
    static const HorizontalAlignment alignments[] = {
        HorizontalAlignment::General, HorizontalAlignment::Left,       HorizontalAlignment::Center,
        HorizontalAlignment::Right,   HorizontalAlignment::Fill,       HorizontalAlignment::Justify,
        HorizontalAlignment::Merge,   HorizontalAlignment::Distributed};
    // Masking with 7 keeps any code inside the eight-entry table.
    return alignments[code & 0x07];
}

Workbook::VerticalAlignment verticalAlignment(int code)
{
    using Workbook::VerticalAlignment;
    static const VerticalAlignment alignments[]
        = {VerticalAlignment::Top, VerticalAlignment::Center, VerticalAlignment::Bottom,
           VerticalAlignment::Justify, VerticalAlignment::Distributed};
    // The caller passes three bits, so only codes 5 to 7 fall back to Bottom.
    return code < 5 ? alignments[code] : VerticalAlignment::Bottom;
}

// A number cell; a stored infinity or NaN cannot be shown as a number and reads as #NUM!.
Workbook::Cell numberCell(double value, int formatIndex)
{
    Workbook::Cell cell;
    cell.formatIndex = formatIndex;
    if (std::isfinite(value)) {
        cell.type = Workbook::CellType::Number;
        cell.number = value;
    } else {
        cell.type = Workbook::CellType::Error;
        cell.errorCode = numErrorCode;
    }
    return cell;
}

Workbook::Cell stringCell(const QString &text, int formatIndex)
{
    Workbook::Cell cell;
    cell.type = Workbook::CellType::String;
    cell.text = text;
    cell.formatIndex = formatIndex;
    return cell;
}

struct CellHeader
{
    quint16 row = 0;
    quint16 column = 0;
    quint16 formatIndex = 0;
};

// Reads the row, the column and the format index that open every single-cell record, and returns
// false as soon as any of them is cut off.
bool readCellHeader(BiffCursor *cursor, CellHeader *header)
{
    return cursor->readUInt16(&header->row) && cursor->readUInt16(&header->column)
           && cursor->readUInt16(&header->formatIndex);
}

} // namespace

BiffWorkbookParser::BiffWorkbookParser(QByteArrayView stream)
    : m_records(stream)
{}

QString BiffWorkbookParser::errorString() const
{
    return m_errorString;
}

// Always returns false, so that callers can write return fail(...).
bool BiffWorkbookParser::fail(const QString &message)
{
    m_errorString = message;
    return false;
}

// Only the sentence is translated; the detail is inserted as it was given.
bool BiffWorkbookParser::failDamaged(const QString &what)
{
    return fail(tr("The workbook is damaged: %1.").arg(what));
}

bool BiffWorkbookParser::chargeMemory(qint64 bytes)
{
    // The total only grows during one parse and is reset by parse, so the limit bounds the globals
    // and all sheets together rather than each sheet.
    m_unpackedBytes += bytes;
    if (m_unpackedBytes > m_memoryLimit)
        return fail(tr("The workbook is too large to read."));
    return true;
}

bool BiffWorkbookParser::parse(Workbook::Book *book)
{
    // Clears every piece of state that a previous call may have left, so the parser can be used
    // again on the same stream.
    m_book = Workbook::Book();
    m_sharedStrings.clear();
    m_sheetEntries.clear();
    m_boundSheetCount = 0;
    m_activeTab = -1;
    m_unpackedBytes = 0;
    // The seek back to 0 matters on a second call, because parseSheets leaves the reader behind
    // the last sheet it parsed.
    if (!m_records.seek(0) || !parseGlobals() || !parseSheets())
        return false;
    *book = std::move(m_book);
    // Leaves an empty book behind after the move, so no moved-from state carries into a later
    // call.
    m_book = Workbook::Book();
    return true;
}

bool BiffWorkbookParser::readBof(const BiffRecord &record, quint16 *version, quint16 *type)
{
    BiffCursor cursor(record.data);
    // The identifier is checked here too, because parseSheet reaches this with whatever record
    // sits at a sheet's offset.
    if (record.id != BofRecord || !cursor.readUInt16(version) || !cursor.readUInt16(type))
        return failDamaged(QStringLiteral("a substream does not start with a BOF record"));
    return true;
}

bool BiffWorkbookParser::parseGlobals()
{
    BiffRecord record;
    quint16 version = 0;
    quint16 type = 0;
    // A first record that is not a BOF is reported as a different format, unlike a BOF that is too
    // short, which readBof reports as damage.
    if (!m_records.readNext(&record) || record.id != BofRecord)
        return fail(tr("The workbook stream does not hold an Excel 97-2003 workbook."));
    if (!readBof(record, &version, &type))
        return false;
    if (version != biff8Version)
        return fail(
            tr("The workbook is saved in a format older than Excel 97, which cannot be read."));
    if (type != globalsSubstream)
        return failDamaged(QStringLiteral("the workbook globals are missing"));

    while (m_records.readNext(&record)) {
        if (record.id == EofRecord) {
            // Sheet substreams must start at or after this point, and parseSheets uses it as their
            // first lower bound.
            m_globalsEnd = m_records.position();
            return true;
        }
        if (!readGlobalsRecord(record))
            return false;
    }
    // readNext failed before any EOF: either the stream ended or its last record is cut off.
    return fail(tr("The workbook is truncated."));
}

bool BiffWorkbookParser::readGlobalsRecord(const BiffRecord &record)
{
    // Unknown global records are ignored, while a FILEPASS record stops the parse at once.
    switch (record.id) {
    case FilePassRecord:
        return fail(tr("The workbook is encrypted with a password and cannot be read."));
    case SstRecord:
        return readSharedStrings(record);
    case FormatRecord:
        return readFormat(record);
    case XfRecord:
        return readCellFormat(record);
    case BoundSheetRecord:
        return readBoundSheet(record);
    case Window1Record:
        return readWindow(record);
    case DateModeRecord:
        return readDateMode(record);
    default:
        return true;
    }
}

bool BiffWorkbookParser::readSharedStrings(const BiffRecord &record)
{
    // The table can span several records. Its CONTINUE records are gathered and read as one
    // sequence, which also moves the reader past them so that the globals loop never sees them.
    QList<QByteArrayView> segments{record.data};
    m_records.readContinuations(&segments);
    BiffCursor cursor(segments);
    quint32 totalCount = 0;
    quint32 uniqueCount = 0;
    // The total count is read only to get past it.
    if (!cursor.readUInt32(&totalCount) || !cursor.readUInt32(&uniqueCount))
        return failDamaged(QStringLiteral("the shared string table is too short"));
    // Some writers overstate the count; the strings end with the table's data.
    for (quint32 i = 0; i < uniqueCount && !cursor.atEnd(); ++i) {
        QString text;
        if (!cursor.readString(2, &text))
            return failDamaged(QStringLiteral("a shared string is cut off"));
        // For example, a 10-character string costs 32 + 2 * 10 = 52 bytes.
        if (!chargeMemory(stringCost + 2 * text.size()))
            return false;
        // LABELSST cells refer to strings by their position in this list, so the list must keep
        // the table's order.
        m_sharedStrings.append(text);
    }
    return true;
}

bool BiffWorkbookParser::readFormat(const BiffRecord &record)
{
    BiffCursor cursor(record.data);
    quint16 id = 0;
    QString text;
    if (!cursor.readUInt16(&id) || !cursor.readString(2, &text))
        return failDamaged(QStringLiteral("a number format is cut off"));
    // Other programs define their own formats below 164 too (from 50 on); only the built-in
    // identifiers keep their fixed meaning.
    if (id > Workbook::Book::lastBuiltInNumberFormat) {
        if (!chargeMemory(stringCost + 2 * text.size()))
            return false;
        m_book.customNumberFormats.insert(id, text);
    }
    return true;
}

bool BiffWorkbookParser::readCellFormat(const BiffRecord &record)
{
    BiffCursor cursor(record.data);
    quint16 font = 0;
    quint16 numberFormat = 0;
    quint16 typeAndProtection = 0;
    quint8 alignment = 0;
    // Only the first seven bytes are read, and the rest of the XF record is ignored.
    if (!cursor.readUInt16(&font) || !cursor.readUInt16(&numberFormat)
        || !cursor.readUInt16(&typeAndProtection) || !cursor.readUInt8(&alignment)) {
        return failDamaged(QStringLiteral("a cell format is cut off"));
    }
    if (!chargeMemory(sizeof(Workbook::CellFormat)))
        return false;
    Workbook::CellFormat format;
    format.numberFormatId = numberFormat;
    // Horizontal alignment sits in bits 0 to 2 and vertical alignment in bits 4 to 6. For example,
    // the byte 0x21 gives Left and Bottom.
    format.horizontalAlignment = horizontalAlignment(alignment & 0x07);
    format.verticalAlignment = verticalAlignment((alignment >> 4) & 0x07);
    m_book.formats.append(format);
    return true;
}

bool BiffWorkbookParser::readBoundSheet(const BiffRecord &record)
{
    BiffCursor cursor(record.data);
    quint32 offset = 0;
    quint8 visibility = 0;
    quint8 type = 0;
    QString name;
    if (!cursor.readUInt32(&offset) || !cursor.readUInt8(&visibility) || !cursor.readUInt8(&type)
        || !cursor.readString(1, &name)) {
        return failDamaged(QStringLiteral("a sheet entry is cut off"));
    }
    // Every entry takes a tab number, including chart and macro sheets, so the numbers line up
    // with the tab that readWindow stores.
    const int tabIndex = m_boundSheetCount++;
    // Entries other than worksheets are skipped without error and get no Sheet.
    if (type != worksheetType)
        return true;
    if (!chargeMemory(qint64(sizeof(Workbook::Sheet)) + stringCost + 2 * name.size()))
        return false;
    // The offset is an absolute position in this stream, and parseSheet expects a BOF record
    // there.
    m_sheetEntries.append({name, offset, tabIndex});
    return true;
}

bool BiffWorkbookParser::readWindow(const BiffRecord &record)
{
    // Only the first window counts; its selected tab is the active sheet.
    if (m_activeTab >= 0)
        return true;
    BiffCursor cursor(record.data);
    quint16 activeTab = 0;
    // The active tab is read as the 16-bit field after ten skipped bytes.
    if (!cursor.skip(10) || !cursor.readUInt16(&activeTab))
        return failDamaged(QStringLiteral("the window settings are cut off"));
    m_activeTab = activeTab;
    return true;
}

bool BiffWorkbookParser::readDateMode(const BiffRecord &record)
{
    BiffCursor cursor(record.data);
    quint16 dateMode = 0;
    if (!cursor.readUInt16(&dateMode))
        return failDamaged(QStringLiteral("the date system is cut off"));
    // Any value other than 1 leaves date1904 false.
    m_book.date1904 = dateMode == 1;
    return true;
}

bool BiffWorkbookParser::parseSheets()
{
    // Sheets keep the order of their BOUNDSHEET entries, even though they are parsed in offset
    // order.
    m_book.sheets.resize(m_sheetEntries.size());
    // Substreams are read in stream order and must not overlap, so every byte is parsed at
    // most once however many sheet entries point into the stream.
    QList<int> order(m_sheetEntries.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps entries with equal offsets in entry order. The second of them then fails
    // the overlap check, because its offset lies below the first sheet's end.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return m_sheetEntries.at(a).offset < m_sheetEntries.at(b).offset;
    });
    qint64 previousEnd = m_globalsEnd;
    for (const int index : std::as_const(order)) {
        const SheetEntry &entry = m_sheetEntries.at(index);
        // For example, if the globals end at 2000 and sheet A at 2100 ends at 5000, a sheet B at
        // 4000 fails here.
        if (entry.offset < previousEnd)
            return failDamaged(QStringLiteral("two sheets share their data"));
        Workbook::Sheet *sheet = &m_book.sheets[index];
        sheet->name = entry.name;
        if (!parseSheet(entry, sheet))
            return false;
        sheet->finishCells();
        // The reader now stands just after this sheet's EOF record, which becomes the lower bound
        // for the next offset.
        previousEnd = m_records.position();
        // When the active tab is not a parsed worksheet, activeSheet is left as it was.
        if (entry.tabIndex == m_activeTab)
            m_book.activeSheet = index;
    }
    return true;
}

bool BiffWorkbookParser::parseSheet(const SheetEntry &entry, Workbook::Sheet *sheet)
{
    BiffRecord record;
    quint16 version = 0;
    quint16 type = 0;
    // A seek beyond the stream and a cut-off record at the offset are both reported as a sheet
    // outside the stream.
    if (!m_records.seek(entry.offset) || !m_records.readNext(&record))
        return failDamaged(QStringLiteral("a sheet lies outside the workbook stream"));
    // The BOF's version and type are read but not checked here.
    if (!readBof(record, &version, &type))
        return false;
    // Without this reset, a formula left waiting in an earlier sheet would take this sheet's first
    // STRING record.
    m_pendingString = PendingFormulaString();
    // Embedded charts are whole substreams of their own inside a sheet.
    int nestedDepth = 0;
    // Records inside a nested BOF/EOF pair are only counted, not parsed, so their cells never
    // reach the sheet.
    while (m_records.readNext(&record)) {
        if (record.id == BofRecord) {
            ++nestedDepth;
        } else if (record.id == EofRecord) {
            if (nestedDepth == 0)
                return true;
            --nestedDepth;
        } else if (nestedDepth == 0 && !readSheetRecord(record, sheet)) {
            return false;
        }
    }
    // The stream ended, or a record was cut off, before the sheet's own EOF.
    return fail(tr("The workbook is truncated."));
}

bool BiffWorkbookParser::readSheetRecord(const BiffRecord &record, Workbook::Sheet *sheet)
{
    switch (record.id) {
    case StringRecord:
        return readFormulaString(record, sheet);
    case SharedFormulaRecord:
    case ArrayRecord:
    case TableRecord:
        // These may stand between a formula and the STRING record with its result.
        return true;
    default:
        break;
    }
    // Any other record ends the wait, so a STRING record that does not directly follow its formula
    // (apart from the three kinds above) is dropped.
    m_pendingString.waiting = false;
    switch (record.id) {
    case NumberRecord:
        return readNumber(record, sheet);
    case RkRecord:
        return readRk(record, sheet);
    case MulRkRecord:
        return readMulRk(record, sheet);
    case LabelSstRecord:
        return readLabelSst(record, sheet);
    case LabelRecord:
    case RichStringRecord:
        return readLabel(record, sheet);
    case BoolErrRecord:
        return readBoolErr(record, sheet);
    case FormulaRecord:
        return readFormula(record, sheet);
    case BlankRecord:
        return readBlank(record, sheet);
    case MulBlankRecord:
        return readMulBlank(record, sheet);
    default:
        return true;
    }
}

bool BiffWorkbookParser::storeCell(Workbook::Sheet *sheet, int row, int column,
                                   const Workbook::Cell &cell)
{
    // Every stored cell is charged: one stored twice takes its room until the sheet is done.
    if (!chargeMemory(cellCost))
        return false;
    sheet->setCell(row, column, cell);
    return true;
}

bool BiffWorkbookParser::readNumber(const BiffRecord &record, Workbook::Sheet *sheet)
{
    BiffCursor cursor(record.data);
    CellHeader header;
    double value = 0.0;
    if (!readCellHeader(&cursor, &header) || !cursor.readDouble(&value))
        return failDamaged(QStringLiteral("a number cell is cut off"));
    return storeCell(sheet, header.row, header.column, numberCell(value, header.formatIndex));
}

bool BiffWorkbookParser::readRk(const BiffRecord &record, Workbook::Sheet *sheet)
{
    BiffCursor cursor(record.data);
    CellHeader header;
    quint32 rk = 0;
    if (!readCellHeader(&cursor, &header) || !cursor.readUInt32(&rk))
        return failDamaged(QStringLiteral("a number cell is cut off"));
    return storeCell(sheet, header.row, header.column,
                     numberCell(decodeRk(rk), header.formatIndex));
}

bool BiffWorkbookParser::readMulRk(const BiffRecord &record, Workbook::Sheet *sheet)
{
    // Row, first column, then a cell format and an RK value per column, then the last column.
    BiffCursor cursor(record.data);
    quint16 row = 0;
    quint16 firstColumn = 0;
    // Each column takes 6 bytes, and the record holds 6 more for the row, the first column and the
    // last column. For example, 22 bytes give (22 - 6) / 6 = 2 cells. The trailing last column is
    // never read.
    const qint64 count = (record.data.size() - 6) / 6;
    // count < 1 also rejects records shorter than 12 bytes, where integer division gives zero.
    if (!cursor.readUInt16(&row) || !cursor.readUInt16(&firstColumn) || count < 1)
        return failDamaged(QStringLiteral("a row of numbers is cut off"));
    for (qint64 i = 0; i < count; ++i) {
        quint16 formatIndex = 0;
        quint32 rk = 0;
        if (!cursor.readUInt16(&formatIndex) || !cursor.readUInt32(&rk))
            return failDamaged(QStringLiteral("a row of numbers is cut off"));
        if (!storeCell(sheet, row, firstColumn + int(i), numberCell(decodeRk(rk), formatIndex)))
            return false;
    }
    return true;
}

bool BiffWorkbookParser::readLabelSst(const BiffRecord &record, Workbook::Sheet *sheet)
{
    BiffCursor cursor(record.data);
    CellHeader header;
    quint32 index = 0;
    if (!readCellHeader(&cursor, &header) || !cursor.readUInt32(&index))
        return failDamaged(QStringLiteral("a text cell is cut off"));
    // The index is checked against the strings actually read, which may be fewer than the table's
    // declared count.
    if (index >= quint32(m_sharedStrings.size()))
        return failDamaged(QStringLiteral("a text cell refers to a missing shared string"));
    return storeCell(sheet, header.row, header.column,
                     stringCell(m_sharedStrings.at(index), header.formatIndex));
}

bool BiffWorkbookParser::readLabel(const BiffRecord &record, Workbook::Sheet *sheet)
{
    BiffCursor cursor(record.data);
    CellHeader header;
    QString text;
    if (!readCellHeader(&cursor, &header) || !cursor.readString(2, &text))
        return failDamaged(QStringLiteral("a text cell is cut off"));
    // The text is charged on top of the cellCost that storeCell adds, at two bytes per UTF-16
    // unit.
    return chargeMemory(2 * text.size())
           && storeCell(sheet, header.row, header.column, stringCell(text, header.formatIndex));
}

bool BiffWorkbookParser::readBoolErr(const BiffRecord &record, Workbook::Sheet *sheet)
{
    BiffCursor cursor(record.data);
    CellHeader header;
    quint8 value = 0;
    quint8 isError = 0;
    if (!readCellHeader(&cursor, &header) || !cursor.readUInt8(&value)
        || !cursor.readUInt8(&isError)) {
        return failDamaged(QStringLiteral("a boolean or error cell is cut off"));
    }
    Workbook::Cell cell;
    cell.formatIndex = header.formatIndex;
    // Any non-zero flag means an error, and value then holds the error code; otherwise value is
    // the boolean.
    if (isError) {
        cell.type = Workbook::CellType::Error;
        cell.errorCode = value;
    } else {
        cell.type = Workbook::CellType::Boolean;
        cell.boolean = value != 0;
    }
    return storeCell(sheet, header.row, header.column, cell);
}

bool BiffWorkbookParser::readFormula(const BiffRecord &record, Workbook::Sheet *sheet)
{
    BiffCursor cursor(record.data);
    CellHeader header;
    // The eight result bytes are read one at a time and then decoded as little-endian, so the
    // result does not depend on the host byte order.
    quint8 result[8];
    if (!readCellHeader(&cursor, &header))
        return failDamaged(QStringLiteral("a formula cell is cut off"));
    for (quint8 &byte : result) {
        if (!cursor.readUInt8(&byte))
            return failDamaged(QStringLiteral("a formula cell is cut off"));
    }
    // The last two bytes both being 0xFF marks a result that is not a number; any other pattern is
    // the double itself.
    const bool isNumber = result[6] != 0xFF || result[7] != 0xFF;
    if (isNumber) {
        const quint64 bits = qFromLittleEndian<quint64>(result);
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        return storeCell(sheet, header.row, header.column, numberCell(value, header.formatIndex));
    }
    // Otherwise the first byte tells the result's type and the third holds its value.
    Workbook::Cell cell;
    cell.formatIndex = header.formatIndex;
    switch (result[0]) {
    case FormulaString:
        // An empty string cell is stored now, so the cell exists even if no STRING record follows.
        // readFormulaString later replaces it at the same row and column.
        m_pendingString = {true, header.row, header.column, header.formatIndex};
        return storeCell(sheet, header.row, header.column,
                         stringCell(QString(), header.formatIndex));
    case FormulaBoolean:
        cell.type = Workbook::CellType::Boolean;
        cell.boolean = result[2] != 0;
        break;
    case FormulaError:
        cell.type = Workbook::CellType::Error;
        cell.errorCode = result[2];
        break;
    case FormulaEmptyString:
        cell.type = Workbook::CellType::String;
        break;
    // An unknown result type stores no cell, and parsing goes on.
    default:
        return true;
    }
    return storeCell(sheet, header.row, header.column, cell);
}

bool BiffWorkbookParser::readFormulaString(const BiffRecord &record, Workbook::Sheet *sheet)
{
    QList<QByteArrayView> segments{record.data};
    // The continuations are consumed before the wait flag is checked, so the reader ends up past
    // them either way.
    m_records.readContinuations(&segments);
    // A STRING record with no formula waiting for it is dropped.
    if (!m_pendingString.waiting)
        return true;
    m_pendingString.waiting = false;
    BiffCursor cursor(segments);
    QString text;
    if (!cursor.readString(2, &text))
        return failDamaged(QStringLiteral("a formula's text result is cut off"));
    // The cell that readFormula placed is stored again, so cellCost is charged a second time for
    // it.
    return chargeMemory(2 * text.size())
           && storeCell(sheet, m_pendingString.row, m_pendingString.column,
                        stringCell(text, m_pendingString.formatIndex));
}

bool BiffWorkbookParser::readBlank(const BiffRecord &record, Workbook::Sheet *sheet)
{
    BiffCursor cursor(record.data);
    CellHeader header;
    if (!readCellHeader(&cursor, &header))
        return failDamaged(QStringLiteral("a blank cell is cut off"));
    Workbook::Cell cell;
    cell.type = Workbook::CellType::Blank;
    cell.formatIndex = header.formatIndex;
    return storeCell(sheet, header.row, header.column, cell);
}

bool BiffWorkbookParser::readMulBlank(const BiffRecord &record, Workbook::Sheet *sheet)
{
    // Row, first column, then a cell format per column, then the last column.
    BiffCursor cursor(record.data);
    quint16 row = 0;
    quint16 firstColumn = 0;
    // Each column takes a 2-byte format index, plus 6 fixed bytes per record. For example, 12
    // bytes give (12 - 6) / 2 = 3 blank cells.
    const qint64 count = (record.data.size() - 6) / 2;
    if (!cursor.readUInt16(&row) || !cursor.readUInt16(&firstColumn) || count < 1)
        return failDamaged(QStringLiteral("a row of blank cells is cut off"));
    for (qint64 i = 0; i < count; ++i) {
        quint16 formatIndex = 0;
        if (!cursor.readUInt16(&formatIndex))
            return failDamaged(QStringLiteral("a row of blank cells is cut off"));
        Workbook::Cell cell;
        cell.type = Workbook::CellType::Blank;
        cell.formatIndex = formatIndex;
        if (!storeCell(sheet, row, firstColumn + int(i), cell))
            return false;
    }
    return true;
}
