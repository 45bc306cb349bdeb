#pragma once

#include "data/workbook/workbook.h"

#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QIODevice;
class QXmlStreamReader;
QT_END_NAMESPACE

class XlsxPackage;
class XmlScanner;

// Reads an Office Open XML workbook (.xlsx) into a Workbook::Book: the sheets with their cell
// values (shared, inline and rich-text strings, numbers, booleans, errors, cached formula
// results), the cell formats with number formats and alignment, the date system and the active
// sheet. The device is outside input; any damage makes read() fail with a message.
class XlsxReader
{
    Q_DECLARE_TR_FUNCTIONS(XlsxReader)

public:
    // Files larger than this are refused before they are read into memory.
    static constexpr qint64 maxFileSize = 256 * 1024 * 1024;
    // More cells than this would take gigabytes of memory.
    static constexpr qint64 maxCellCount = 5 * 1000 * 1000;

    explicit XlsxReader(QIODevice *device);

    // Reads the whole workbook. On success replaces the contents of book and returns true; on
    // failure returns false, keeps book as it was and sets errorString().
    bool read(Workbook::Book *book);
    QString errorString() const;

private:
    struct SheetEntry
    {
        QString name;
        QString partName;
    };

    bool readDevice(QByteArray *data);
    bool readPackage(XlsxPackage *package, Workbook::Book *book);
    bool readXmlPart(XlsxPackage *package, const QString &partName, QByteArray *contents);
    QString workbookPartName(XlsxPackage *package);
    bool readRelationships(XlsxPackage *package, const QString &partName,
                           QHash<QString, QString> *targets);
    bool readWorkbook(XlsxPackage *package, const QString &partName, Workbook::Book *book,
                      QList<SheetEntry> *sheets);
    bool readSharedStrings(QByteArray &contents);
    bool readStyles(const QByteArray &xml, Workbook::Book *book);
    bool readWorksheet(QByteArray &contents, bool date1904, Workbook::Sheet *sheet);
    void reserveCells(QByteArrayView range, qsizetype partSize, Workbook::Sheet *sheet);
    bool readCell(XmlScanner &xml, int defaultRow, int defaultColumn, bool date1904,
                  Workbook::Sheet *sheet, int *column);
    bool fail(const QString &message);
    bool failXml(const QXmlStreamReader &xml, const QString &partName);
    bool failXml(const XmlScanner &xml, const QString &partName);
    bool failEncoding(const QString &partName);

    QIODevice *m_device = nullptr;
    QString m_errorString;
    QStringList m_sharedStrings;
    QByteArray m_value; // the value of the cell being read, kept to reuse its memory
    qint64 m_cellCount = 0;
};
