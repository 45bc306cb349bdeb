/*
 * Reads an .xls workbook in a fixed chain of steps. readDevice takes the whole device into memory
 * within maximumFileSize, CompoundFile opens the container, the workbook stream is chosen and
 * read, and BiffWorkbookParser turns it into the book. Each step that fails stops the chain and
 * copies its own message into m_errorString, which read() clears first.
 */
#include "xlsreader.h"

#include "biffworkbookparser.h"
#include "compoundfile.h"

#include <QIODevice>

XlsReader::XlsReader(QIODevice *device)
    : m_device(device)
{}

QString XlsReader::errorString() const
{
    return m_errorString;
}

bool XlsReader::fail(const QString &message)
{
    m_errorString = message;
    return false;
}

bool XlsReader::readDevice(QByteArray *bytes)
{
    if (!m_device || !m_device->isReadable())
        return fail(tr("The workbook file could not be read."));
    if (!m_device->isSequential()) {
        // Only the bytes from the current position on are counted and read, so a device that was
        // already advanced is read from there.
        const qint64 available = m_device->size() - m_device->pos();
        if (available > maximumFileSize)
            return fail(tr("The workbook is too large to read."));
        *bytes = m_device->read(available);
        if (bytes->size() != available)
            return fail(tr("The workbook file could not be read."));
        return true;
    }
    // A stream of unknown length is read in pieces, so an oversized one is noticed without
    // taking it all into memory.
    constexpr qint64 pieceSize = 64 * 1024;
    bytes->clear();
    for (;;) {
        const QByteArray piece = m_device->read(pieceSize);
        if (piece.isEmpty())
            break;
        bytes->append(piece);
        // The size is checked after each piece is appended, so the loop stops on the first piece
        // that takes the total past the limit.
        if (bytes->size() > maximumFileSize)
            return fail(tr("The workbook is too large to read."));
    }
    return true;
}

bool XlsReader::read(Workbook::Book *book)
{
    m_errorString.clear();
    QByteArray bytes;
    if (!book)
        return fail(tr("No workbook to read into."));
    if (!readDevice(&bytes))
        return false;
    CompoundFile container(bytes);
    bytes.clear();
    if (!container.open())
        return fail(container.errorString());
    // Excel 97 and later name the stream "Workbook"; Excel 5 named it "Book".
    const QString streamName = container.hasStream(QStringLiteral("Workbook"))
                                   ? QStringLiteral("Workbook")
                                   : QStringLiteral("Book");
    if (!container.hasStream(streamName))
        return fail(tr("The file holds no workbook."));
    QByteArray stream;
    if (!container.readStream(streamName, &stream))
        return fail(container.errorString());
    BiffWorkbookParser parser(stream);
    if (!parser.parse(book))
        return fail(parser.errorString());
    return true;
}
