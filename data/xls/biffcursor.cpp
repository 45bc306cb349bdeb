/*
 * Reads little-endian numbers and BIFF strings from a record's data split into segments, such as a
 * record followed by its CONTINUE records, as if they were one stream. The cursor keeps a segment
 * index and an offset and moves past exhausted segments only when more bytes are needed.
 * readCharacters() treats segment boundaries differently, because each continuation there starts
 * with a new flags byte.
 */
#include "biffcursor.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr quint8 sixteenBitFlag = 0x01;
constexpr quint8 phoneticFlag = 0x04;
constexpr quint8 richTextFlag = 0x08;
constexpr int richTextRunSize = 4;

} // namespace

BiffCursor::BiffCursor(QByteArrayView data)
    : m_segments{data}
{}

BiffCursor::BiffCursor(const QList<QByteArrayView> &segments)
    : m_segments(segments)
{}

// Empty segments are skipped too, so atEnd() is true only when no bytes remain in any segment.
bool BiffCursor::moveToNonEmptySegment()
{
    while (m_segment < m_segments.size() && m_offset >= m_segments.at(m_segment).size()) {
        ++m_segment;
        m_offset = 0;
    }
    return m_segment < m_segments.size();
}

bool BiffCursor::atEnd()
{
    return !moveToNonEmptySegment();
}

bool BiffCursor::readBytes(char *target, int count)
{
    // Reading one byte at a time lets a value span two segments; on failure the bytes already read
    // are consumed and the target is only partly filled.
    for (int i = 0; i < count; ++i) {
        if (!moveToNonEmptySegment())
            return false;
        target[i] = m_segments.at(m_segment).at(m_offset++);
    }
    return true;
}

bool BiffCursor::readUInt8(quint8 *value)
{
    char byte = 0;
    if (!readBytes(&byte, 1))
        return false;
    *value = quint8(byte);
    return true;
}

bool BiffCursor::readUInt16(quint16 *value)
{
    char bytes[2];
    if (!readBytes(bytes, 2))
        return false;
    *value = qFromLittleEndian<quint16>(bytes);
    return true;
}

bool BiffCursor::readUInt32(quint32 *value)
{
    char bytes[4];
    if (!readBytes(bytes, 4))
        return false;
    *value = qFromLittleEndian<quint32>(bytes);
    return true;
}

bool BiffCursor::readDouble(double *value)
{
    char bytes[8];
    if (!readBytes(bytes, 8))
        return false;
    const quint64 bits = qFromLittleEndian<quint64>(bytes);
    // Copies the bits unchanged, reading the eight bytes as a little-endian IEEE double.
    std::memcpy(value, &bits, sizeof bits);
    return true;
}

bool BiffCursor::skip(qint64 count)
{
    while (count > 0) {
        if (!moveToNonEmptySegment())
            return false;
        // Each step takes at most what remains in the current segment; running out of data before
        // count reaches 0 returns false.
        const qint64 step = std::min<qint64>(count, m_segments.at(m_segment).size() - m_offset);
        m_offset += step;
        count -= step;
    }
    return true;
}

bool BiffCursor::readCharacters(quint32 count, bool sixteenBit, QString *text)
{
    text->clear();
    // A count is at most 65535, and a read that succeeds had that many characters to read.
    text->reserve(qsizetype(count));
    while (count > 0) {
        // The flags byte is read only when a segment ends in the middle of a string, never at its
        // start.
        if (m_segment < m_segments.size() && m_offset >= m_segments.at(m_segment).size()) {
            // Characters carried over into the next CONTINUE record: its first byte says
            // whether they are compressed or 16-bit.
            ++m_segment;
            m_offset = 0;
            quint8 flags = 0;
            if (!readUInt8(&flags))
                return false;
            sixteenBit = flags & sixteenBitFlag;
        }
        if (m_segment >= m_segments.size())
            return false;
        const QByteArrayView segment = m_segments.at(m_segment);
        // Counts only whole characters, so a 16-bit character with just one byte left in the
        // segment gives 0 and the read fails.
        const qint64 available = (segment.size() - m_offset) / (sixteenBit ? 2 : 1);
        const quint32 take = quint32(std::min<qint64>(count, available));
        if (take == 0)
            return false;
        const char *data = segment.data() + m_offset;
        if (sixteenBit) {
            for (quint32 i = 0; i < take; ++i)
                text->append(QChar(qFromLittleEndian<quint16>(data + 2 * i)));
            m_offset += 2 * qsizetype(take);
        } else {
            // Compressed characters are one byte each and are taken as Latin-1.
            text->append(QLatin1String(data, take));
            m_offset += take;
        }
        count -= take;
    }
    return true;
}

bool BiffCursor::readString(int countSize, QString *text)
{
    quint32 count = 0;
    // A countSize of 1 reads an 8-bit length; any other value reads a 16-bit one.
    if (countSize == 1) {
        quint8 shortCount = 0;
        if (!readUInt8(&shortCount))
            return false;
        count = shortCount;
    } else {
        quint16 longCount = 0;
        if (!readUInt16(&longCount))
            return false;
        count = longCount;
    }
    quint8 flags = 0;
    if (!readUInt8(&flags))
        return false;
    quint16 runCount = 0;
    quint32 phoneticSize = 0;
    // After the flags come the run count and the phonetic size, then the characters, then 4 bytes
    // per rich text run and the phonetic block; 3 runs means skipping 12 bytes after the text.
    if ((flags & richTextFlag) && !readUInt16(&runCount))
        return false;
    if ((flags & phoneticFlag) && !readUInt32(&phoneticSize))
        return false;
    return readCharacters(count, flags & sixteenBitFlag, text)
           && skip(qint64(runCount) * richTextRunSize) && skip(phoneticSize);
}
