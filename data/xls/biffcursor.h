#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

// Reads little-endian values and strings from the data of one BIFF record, or of a record and
// the CONTINUE records after it, as one sequence. Every read checks the bytes left and returns
// false instead of reading past them.
class BiffCursor
{
public:
    explicit BiffCursor(QByteArrayView data);
    explicit BiffCursor(const QList<QByteArrayView> &segments);

    bool readUInt8(quint8 *value);
    bool readUInt16(quint16 *value);
    bool readUInt32(quint32 *value);
    bool readDouble(double *value);
    bool skip(qint64 count);
    // True when no bytes are left. Call it only between values, as it steps over the end of a
    // segment, which inside split character data would skip the next segment's flags byte.
    bool atEnd();

    // A string with a character count of countSize bytes (1 or 2) and option flags: compressed
    // or 16-bit characters, optionally followed by rich text runs and phonetic data, which are
    // skipped. Character data split by a CONTINUE record starts again with its own flags byte.
    bool readString(int countSize, QString *text);

private:
    bool readBytes(char *target, int count);
    bool readCharacters(quint32 count, bool sixteenBit, QString *text);
    bool moveToNonEmptySegment();

    QList<QByteArrayView> m_segments;
    qsizetype m_segment = 0;
    qsizetype m_offset = 0;
};
