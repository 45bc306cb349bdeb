#pragma once

#include <QByteArrayView>
#include <QList>

struct BiffRecord
{
    quint16 id = 0;
    QByteArrayView data;
};

// Walks the records of a BIFF stream: a 16-bit identifier, a 16-bit length and that many bytes
// of data. A record whose length runs past the end of the stream is never handed out.
class BiffRecordReader
{
public:
    explicit BiffRecordReader(QByteArrayView stream);

    // Moves to an absolute position in the stream; false when it lies outside.
    bool seek(qint64 position);
    qint64 position() const { return m_position; }
    qint64 size() const { return m_stream.size(); }
    bool atEnd() const { return m_position >= m_stream.size(); }

    // Reads the record at the current position. False at the end of the stream and when the
    // record is cut off (isTruncated() then tells which).
    bool readNext(BiffRecord *record);
    bool isTruncated() const { return m_truncated; }

    // Reads the CONTINUE records right after the current one and appends their data, so that
    // one logical record longer than the record size limit can be read as a whole.
    void readContinuations(QList<QByteArrayView> *segments);

private:
    bool peekHeader(quint16 *id, quint16 *length) const;

    QByteArrayView m_stream;
    qint64 m_position = 0;
    bool m_truncated = false;
};
