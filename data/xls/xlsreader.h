#pragma once

#include "data/workbook/workbook.h"

#include <QCoreApplication>
#include <QString>

QT_BEGIN_NAMESPACE
class QIODevice;
QT_END_NAMESPACE

// Reads an Excel 97-2003 workbook (.xls): the workbook stream of the compound file, parsed as
// BIFF8 records, into a Workbook::Book. The device is outside input; any damage makes read()
// fail with a message and leaves the book untouched.
class XlsReader
{
    Q_DECLARE_TR_FUNCTIONS(XlsReader)

public:
    // Larger files are refused before anything is parsed.
    static constexpr qint64 maximumFileSize = qint64(256) * 1024 * 1024;

    explicit XlsReader(QIODevice *device);

    // Reads the whole workbook. On success replaces the contents of book and returns true; on
    // failure returns false, keeps book as it was and sets errorString().
    bool read(Workbook::Book *book);
    QString errorString() const;

private:
    bool readDevice(QByteArray *bytes);
    bool fail(const QString &message);

    QIODevice *m_device = nullptr;
    QString m_errorString;
};
