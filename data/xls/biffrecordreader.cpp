/*
 * Splits a byte view into BIFF records by reading each 4-byte header and slicing the record's data
 * out of the stream without copying. seek, readNext and readContinuations all move one shared read
 * position, so a record's CONTINUE records must be gathered right after readNext returned it.
 */
#include "biffrecordreader.h"

#include <QtEndian>

namespace {

constexpr quint16 continueRecord = 0x003C;
constexpr int recordHeaderSize = 4;

} // namespace

BiffRecordReader::BiffRecordReader(QByteArrayView stream)
    : m_stream(stream)
{}

bool BiffRecordReader::seek(qint64 position)
{
    if (position < 0 || position > m_stream.size())
        return false;
    m_position = position;
    m_truncated = false;
    return true;
}

bool BiffRecordReader::peekHeader(quint16 *id, quint16 *length) const
{
    // The subtraction cannot go negative, because seek and readNext only ever leave the position
    // within the stream.
    if (m_stream.size() - m_position < recordHeaderSize)
        return false;
    const char *header = m_stream.data() + m_position;
    *id = qFromLittleEndian<quint16>(header);
    *length = qFromLittleEndian<quint16>(header + 2);
    return m_stream.size() - m_position - recordHeaderSize >= *length;
}

bool BiffRecordReader::readNext(BiffRecord *record)
{
    if (atEnd())
        return false;
    quint16 id = 0;
    quint16 length = 0;
    if (!peekHeader(&id, &length)) {
        m_truncated = true;
        return false;
    }
    record->id = id;
    record->data = m_stream.sliced(m_position + recordHeaderSize, length);
    m_position += recordHeaderSize + length;
    return true;
}

void BiffRecordReader::readContinuations(QList<QByteArrayView> *segments)
{
    quint16 id = 0;
    quint16 length = 0;
    // Stops at the first record that is not CONTINUE or that is cut off, and leaves it for
    // readNext.
    while (peekHeader(&id, &length) && id == continueRecord) {
        segments->append(m_stream.sliced(m_position + recordHeaderSize, length));
        m_position += recordHeaderSize + length;
    }
}
