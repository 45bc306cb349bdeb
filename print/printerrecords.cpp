/*
 * Copies the driver's records out of a spooled stream into a target device. A byte-at-a-time state
 * machine keeps only lines starting with Q, each with its CR LF, and skips all other lines and
 * blocks between < and >; from a line starting with ^Q it reads only the number up to the first
 * comma. Records longer than the cap are dropped. When no record was written but a ^Q line gave a
 * positive length, finish writes filler records instead. The state lives in the collector between
 * feed calls, so lines split across reads are handled.
 */
#include "printerrecords.h"

#include <QByteArray>
#include <QFile>

#include <cmath>

namespace {

// The longest section a poster can have, in millimetres: the bound of the page length setting.
constexpr long long maximumSectionLength = 10000;
// A record longer than this is not the driver's: it is dropped rather than held in memory.
constexpr qsizetype maximumRecordLength = 1 << 20;

enum class State {
    LineStart,
    InRecord,
    RecordAfterCr,
    AfterCaret,
    ReadingNumber,
    InAngleBlock,
    SkipLine,
    SkipAfterCr
};

class RecordCollector
{
public:
    explicit RecordCollector(QIODevice &target)
        : m_target(target)
    {}

    bool feed(const char *bytes, qsizetype count);
    bool finish();

private:
    void endNumber();
    bool writeRecord();

    QIODevice &m_target;
    State m_state = State::LineStart;
    QByteArray m_buffer;
    // The number from the last ^Q line; 0 when there was none or it did not parse.
    long long m_length = 0;
    // Set by the first written record; once set, finish writes no filler.
    bool m_recordSeen = false;
};

void RecordCollector::endNumber()
{
    bool ok = false;
    // Text that does not parse, an empty number included, gives 0, which finish treats as no
    // length; "^Q1200,..." gives 1200.
    const long long value = m_buffer.toLongLong(&ok);
    m_length = ok ? value : 0;
    m_buffer.clear();
}

bool RecordCollector::writeRecord()
{
    // A short write reports failure, which stops feeding; the buffer is cleared and the record
    // counted as seen either way.
    const bool written = m_target.write(m_buffer) == m_buffer.size();
    m_buffer.clear();
    m_recordSeen = true;
    return written;
}

bool RecordCollector::feed(const char *bytes, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i) {
        const char byte = bytes[i];
        switch (m_state) {
        case State::LineStart:
            // Only the first byte of a line decides its kind; a Q further along a line is ignored.
            if (byte == 'Q') {
                m_buffer = QByteArray(1, byte);
                m_state = State::InRecord;
            } else if (byte == '^') {
                m_state = State::AfterCaret;
            } else if (byte == '<') {
                m_state = State::InAngleBlock;
            } else if (byte != '\r' && byte != '\n') {
                // An empty line or the line end after a comment is no line to skip.
                m_state = State::SkipLine;
            }
            break;
        case State::InRecord:
        case State::RecordAfterCr:
            m_buffer += byte;
            // Only a CR LF pair ends a record; a lone LF stays inside it, and the line end is kept
            // in the written record.
            if (m_state == State::RecordAfterCr && byte == '\n') {
                if (!writeRecord())
                    return false;
                m_state = State::LineStart;
            } else if (m_buffer.size() > maximumRecordLength) {
                m_buffer.clear();
                m_state = State::SkipLine;
            } else {
                m_state = byte == '\r' ? State::RecordAfterCr : State::InRecord;
            }
            break;
        case State::AfterCaret:
            // A caret line yields a number only when Q follows directly; a caret followed by a
            // line end ends that line at once.
            m_state = byte == 'Q' ? State::ReadingNumber : State::SkipLine;
            if (m_state == State::ReadingNumber)
                m_buffer.clear();
            else if (byte == '\r' || byte == '\n')
                m_state = byte == '\r' ? State::SkipAfterCr : State::LineStart;
            break;
        case State::ReadingNumber:
            if (byte == ',' || byte == '\r' || byte == '\n') {
                endNumber();
                m_state = byte == ',' ? State::SkipLine
                                      : (byte == '\r' ? State::SkipAfterCr : State::LineStart);
            } else if (m_buffer.size() < 32) {
                m_buffer += byte;
            }
            break;
        case State::InAngleBlock:
            // A block may span lines; the byte after the closing > starts a new line.
            if (byte == '>')
                m_state = State::LineStart;
            break;
        case State::SkipLine:
            if (byte == '\r')
                m_state = State::SkipAfterCr;
            else if (byte == '\n')
                m_state = State::LineStart;
            break;
        case State::SkipAfterCr:
            if (byte == '\n')
                m_state = State::LineStart;
            break;
        }
    }
    return true;
}

bool RecordCollector::finish()
{
    // A record left in the buffer without its CR LF at end of input is never written.
    if (m_recordSeen || m_length <= 0)
        return true;
    const double length = double(std::min(m_length, maximumSectionLength));
    QByteArray filler;
    // One record per started 25.4 of length, numbered from 0: a length of 60 gives 60 / 25.4 ≈
    // 2.36, so i runs 0, 1, 2 and writes Q0,0,0 to Q2,0,0, each ending in CR LF.
    for (long long i = 0; double(i) < length / 25.4; ++i)
        filler += 'Q' + QByteArray::number(i) + ",0,0\r\n";
    return m_target.write(filler) == filler.size();
}

} // namespace

bool appendPrinterRecords(QIODevice &source, QIODevice &target)
{
    RecordCollector collector(target);
    // Reads in 64 KiB chunks on the stack; a read of 0 or an error ends the input as if complete,
    // and finish still runs.
    char chunk[64 * 1024];
    for (;;) {
        const qint64 read = source.read(chunk, sizeof chunk);
        if (read <= 0)
            break;
        if (!collector.feed(chunk, read))
            return false;
    }
    return collector.finish();
}

bool appendPrinterRecords(const QString &path, QIODevice &target)
{
    QFile file(path);
    // A file that cannot be opened adds nothing and still reports success.
    if (!file.open(QIODevice::ReadOnly))
        return true;
    return appendPrinterRecords(file, target);
}
