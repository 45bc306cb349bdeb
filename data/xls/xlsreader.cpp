#include "xlsreader.h"

#include <QIODevice>

XlsReader::XlsReader(QIODevice *device)
    : m_device(device)
{}

bool XlsReader::read(Workbook::Book *book)
{
    Q_UNUSED(book)
    m_errorString = QStringLiteral("not implemented yet");
    return false;
}

QString XlsReader::errorString() const
{
    return m_errorString;
}
