#pragma once

#include "biffrecordreader.h"
#include "data/workbook/workbook.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QList>
#include <QString>

class BiffCursor;

// Turns the BIFF8 records of a workbook stream into a Workbook::Book: the workbook globals
// (shared strings, number formats, cell formats, date system, sheet list, active sheet) and
// the cells of every worksheet. Chart and macro sheets are left out.
class BiffWorkbookParser
{
    Q_DECLARE_TR_FUNCTIONS(XlsReader)

public:
    // What the parsed cells and strings may take in memory by default, so a small file cannot
    // expand into an unbounded amount of it.
    static constexpr qint64 defaultMemoryLimit = qint64(512) * 1024 * 1024;

    explicit BiffWorkbookParser(QByteArrayView stream);

    void setMemoryLimit(qint64 bytes) { m_memoryLimit = bytes; }

    // Parses the whole stream. On success replaces the contents of book; on failure leaves it
    // as it was and sets errorString().
    bool parse(Workbook::Book *book);
    QString errorString() const;

private:
    struct SheetEntry
    {
        QString name;
        quint32 offset = 0;
        int tabIndex = 0;
    };

    // A formula whose text result follows in the next STRING record.
    struct PendingFormulaString
    {
        bool waiting = false;
        int row = 0;
        int column = 0;
        int formatIndex = 0;
    };

    bool parseGlobals();
    bool readGlobalsRecord(const BiffRecord &record);
    bool readSharedStrings(const BiffRecord &record);
    bool readFormat(const BiffRecord &record);
    bool readCellFormat(const BiffRecord &record);
    bool readBoundSheet(const BiffRecord &record);
    bool readWindow(const BiffRecord &record);
    bool readDateMode(const BiffRecord &record);

    bool parseSheets();
    bool parseSheet(const SheetEntry &entry, Workbook::Sheet *sheet);
    bool readSheetRecord(const BiffRecord &record, Workbook::Sheet *sheet);
    bool readNumber(const BiffRecord &record, Workbook::Sheet *sheet);
    bool readRk(const BiffRecord &record, Workbook::Sheet *sheet);
    bool readMulRk(const BiffRecord &record, Workbook::Sheet *sheet);
    bool readLabelSst(const BiffRecord &record, Workbook::Sheet *sheet);
    bool readLabel(const BiffRecord &record, Workbook::Sheet *sheet);
    bool readBoolErr(const BiffRecord &record, Workbook::Sheet *sheet);
    bool readFormula(const BiffRecord &record, Workbook::Sheet *sheet);
    bool readFormulaString(const BiffRecord &record, Workbook::Sheet *sheet);
    bool readBlank(const BiffRecord &record, Workbook::Sheet *sheet);
    bool readMulBlank(const BiffRecord &record, Workbook::Sheet *sheet);

    bool readBof(const BiffRecord &record, quint16 *version, quint16 *type);
    bool storeCell(Workbook::Sheet *sheet, int row, int column, const Workbook::Cell &cell);
    bool chargeMemory(qint64 bytes);
    bool failDamaged(const QString &what);
    bool fail(const QString &message);

    BiffRecordReader m_records;
    Workbook::Book m_book;
    QList<QString> m_sharedStrings;
    QList<SheetEntry> m_sheetEntries;
    int m_boundSheetCount = 0;
    int m_activeTab = -1;
    qint64 m_globalsEnd = 0;
    qint64 m_unpackedBytes = 0;
    qint64 m_memoryLimit = defaultMemoryLimit;
    PendingFormulaString m_pendingString;
    QString m_errorString;
};
