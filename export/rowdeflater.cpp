#include "export/rowdeflater.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

struct RowDeflater::Zlib
{
    z_stream stream{};
    // Until zlib is handed more rows, it refers back to nothing and a block of our own may
    // follow its output.
    bool flushed = true;

    ~Zlib() { deflateEnd(&stream); }
};

namespace {

// Input handed to zlib at once: large enough that a call costs little per byte, small enough to
// stay in the processor's cache.
constexpr qsizetype pendingBytes = 128 * 1024;
// zlib's output is taken this many bytes at a time.
constexpr int outputStep = 64 * 1024;
// A run of white rows is written once it holds this many bytes, which bounds the output that
// waits for it.
constexpr qint64 whiteRunBytes = 4 * 1024 * 1024;
constexpr int longestCopy = 258;
constexpr int shortestCopy = 3;

constexpr quint32 adlerBase = 65521;

// The checksum after `count` bytes of `value`: the first sum gains value x count, the second the
// first sum for every byte plus value x (1 + 2 + ... + count).
quint32 adlerOfRepeated(quint32 adler, uchar value, quint64 count)
{
    quint64 first = adler & 0xffffu;
    quint64 second = adler >> 16;
    // count (count + 1) / 2 modulo the base, from the count modulo twice the base.
    const quint64 reduced = count % (2 * adlerBase);
    const quint64 triangle = (reduced * (reduced + 1) % (2 * adlerBase)) / 2;
    second = (second + (count % adlerBase) * first + value * triangle) % adlerBase;
    first = (first + value * (count % adlerBase)) % adlerBase;
    return quint32(second << 16 | first);
}

// The index of the first byte from `begin` where the rows differ, or `end`.
int firstDifference(const uchar *row, const uchar *white, int begin, int end)
{
    for (; begin + 8 <= end; begin += 8) {
        quint64 one, other;
        std::memcpy(&one, row + begin, 8);
        std::memcpy(&other, white + begin, 8);
        if (one != other)
            break;
    }
    while (begin < end && row[begin] == white[begin])
        ++begin;
    return begin;
}

// The index after the last byte before `end` where the rows differ, or `begin`.
int lastDifference(const uchar *row, const uchar *white, int begin, int end)
{
    for (; end - 8 >= begin; end -= 8) {
        quint64 one, other;
        std::memcpy(&one, row + end - 8, 8);
        std::memcpy(&other, white + end - 8, 8);
        if (one != other)
            break;
    }
    while (end > begin && row[end - 1] == white[end - 1])
        --end;
    return end;
}

// Bits of a Huffman code, which deflate writes from its highest bit, in the order of the other
// fields, which are written from their lowest.
quint32 reversed(quint32 code, int bits)
{
    quint32 result = 0;
    for (int bit = 0; bit < bits; ++bit)
        result |= ((code >> bit) & 1u) << (bits - 1 - bit);
    return result;
}

struct Code
{
    quint32 bits;
    int count;
};

// The fixed Huffman code of a literal or length symbol, ready to write.
Code fixedCode(int symbol)
{
    if (symbol < 144)
        return {reversed(0x30u + symbol, 8), 8};
    if (symbol < 256)
        return {reversed(0x190u + symbol - 144, 9), 9};
    if (symbol < 280)
        return {reversed(quint32(symbol - 256), 7), 7};
    return {reversed(0xc0u + symbol - 280, 8), 8};
}

struct Symbol
{
    int symbol;
    int base;
    int extraBits;
};

// The length symbol of a copy of 3 to 258 bytes.
Symbol lengthSymbol(int length)
{
    if (length == longestCopy)
        return {285, longestCopy, 0};
    static constexpr int bases[] = {3,  4,  5,  6,  7,  8,  9,  10, 11, 13,  15,  17,  19,  23,
                                    27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227};
    int index = 0;
    while (index + 1 < int(std::size(bases)) && bases[index + 1] <= length)
        ++index;
    return {257 + index, bases[index], index < 8 ? 0 : (index - 4) / 4};
}

// The distance symbol of a copy from 1 to 32,768 bytes back.
Symbol distanceSymbol(int distance)
{
    if (distance <= 4)
        return {distance - 1, distance, 0};
    // Each number of extra bits serves two symbols, together from 2^(bits + 1) + 1 to
    // 2^(bits + 2), the second starting half way.
    int extraBits = 1;
    while ((4 << extraBits) <= distance - 1)
        ++extraBits;
    const int base = (2 << extraBits) + 1;
    const int half = 1 << extraBits;
    const bool second = distance - base >= half;
    return {2 * extraBits + 2 + (second ? 1 : 0), second ? base + half : base, extraBits};
}

} // namespace

RowDeflater::RowDeflater() = default;

RowDeflater::~RowDeflater() = default;

bool RowDeflater::start(const QByteArray &whiteRow)
{
    m_zlib = std::make_unique<Zlib>();
    // Raw deflate: the header and checksum are written here, so zlib never sums the rows.
    // Level 1 with matching of runs compresses paper nearly as well as the default, several
    // times faster.
    if (deflateInit2(&m_zlib->stream, 1, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK) {
        m_zlib.reset();
        return false;
    }
    m_whiteRow = whiteRow;
    m_rowLength = int(whiteRow.size()) + 1;
    m_pending = QByteArray(pendingBytes + m_rowLength, Qt::Uninitialized);
    m_pendingSize = 0;
    m_output.clear();
    // A 32 KiB window at the fastest level; the check bits make the pair a multiple of 31.
    m_output.append(char(0x78));
    m_output.append(char(0x01));
    m_adler = 1;
    m_lastRowWhite = false;
    m_whiteRunRows = 0;
    m_bits = 0;
    m_bitCount = 0;
    const Symbol distance = distanceSymbol(std::min(m_rowLength, maximumDistance));
    m_distanceBits = reversed(quint32(distance.symbol), 5)
                     | quint32(std::min(m_rowLength, maximumDistance) - distance.base) << 5;
    m_distanceBitCount = 5 + distance.extraBits;
    return true;
}

void RowDeflater::updateChecksum(const uchar *row, int inkBegin, int inkEnd)
{
    const auto *white = reinterpret_cast<const uchar *>(m_whiteRow.constData());
    const int rowBytes = m_rowLength - 1;
    // A white row is one byte repeated, but for the bits past the image's last pixel.
    const int repeated = white[rowBytes - 1] == white[0] ? rowBytes : rowBytes - 1;
    auto addWhite = [&](int begin, int end) {
        const int repeatedEnd = std::min(end, repeated);
        if (begin < repeatedEnd)
            m_adler = adlerOfRepeated(m_adler, white[0], quint64(repeatedEnd - begin));
        begin = std::max(begin, repeated);
        if (begin < end)
            m_adler = quint32(adler32(m_adler, white + begin, uInt(end - begin)));
    };
    m_adler = adlerOfRepeated(m_adler, 0, 1);
    if (inkBegin >= inkEnd) {
        addWhite(0, rowBytes);
        return;
    }
    addWhite(0, inkBegin);
    m_adler = quint32(adler32(m_adler, row + inkBegin, uInt(inkEnd - inkBegin)));
    addWhite(inkEnd, rowBytes);
}

bool RowDeflater::addRow(const uchar *row, int inkBegin, int inkEnd)
{
    if (!m_zlib)
        return false;
    const auto *white = reinterpret_cast<const uchar *>(m_whiteRow.constData());
    const int rowBytes = m_rowLength - 1;
    inkBegin = firstDifference(row, white, std::clamp(inkBegin, 0, rowBytes),
                               std::clamp(inkEnd, 0, rowBytes));
    inkEnd = lastDifference(row, white, inkBegin, std::clamp(inkEnd, 0, rowBytes));
    const bool isWhite = inkBegin >= inkEnd;
    updateChecksum(row, inkBegin, inkEnd);
    if (isWhite && m_lastRowWhite && m_rowLength <= maximumDistance) {
        ++m_whiteRunRows;
        return m_whiteRunRows * m_rowLength < whiteRunBytes || writeWhiteRun();
    }
    if (m_whiteRunRows > 0 && !writeWhiteRun())
        return false;
    uchar *pending = reinterpret_cast<uchar *>(m_pending.data()) + m_pendingSize;
    pending[0] = 0;
    if (isWhite) {
        std::memcpy(pending + 1, white, rowBytes);
    } else {
        std::memcpy(pending + 1, white, inkBegin);
        std::memcpy(pending + 1 + inkBegin, row + inkBegin, inkEnd - inkBegin);
        std::memcpy(pending + 1 + inkEnd, white + inkEnd, rowBytes - inkEnd);
    }
    m_pendingSize += m_rowLength;
    m_lastRowWhite = isWhite;
    return m_pendingSize < pendingBytes || compressPending(Z_NO_FLUSH);
}

bool RowDeflater::compressPending(int flush)
{
    z_stream &stream = m_zlib->stream;
    stream.next_in = reinterpret_cast<Bytef *>(m_pending.data());
    stream.avail_in = uInt(m_pendingSize);
    if (m_pendingSize > 0)
        m_zlib->flushed = false;
    m_pendingSize = 0;
    for (;;) {
        const qsizetype before = m_output.size();
        m_output.resize(before + outputStep);
        stream.next_out = reinterpret_cast<Bytef *>(m_output.data() + before);
        stream.avail_out = outputStep;
        const int result = deflate(&stream, flush);
        m_output.resize(before + outputStep - stream.avail_out);
        if (result == Z_STREAM_ERROR) {
            m_zlib.reset();
            return false;
        }
        if (result == Z_STREAM_END || (stream.avail_out > 0 && stream.avail_in == 0))
            break;
    }
    if (flush != Z_NO_FLUSH)
        m_zlib->flushed = true;
    return true;
}

void RowDeflater::putBits(quint32 value, int count)
{
    m_bits |= quint64(value) << m_bitCount;
    m_bitCount += count;
    while (m_bitCount >= 8) {
        m_output.append(char(m_bits & 0xffu));
        m_bits >>= 8;
        m_bitCount -= 8;
    }
}

void RowDeflater::putLiteral(uchar byte)
{
    const Code code = fixedCode(byte);
    putBits(code.bits, code.count);
}

void RowDeflater::putCopy(int length)
{
    const Symbol symbol = lengthSymbol(length);
    const Code code = fixedCode(symbol.symbol);
    putBits(code.bits | quint32(length - symbol.base) << code.count, code.count + symbol.extraBits);
    putBits(m_distanceBits, m_distanceBitCount);
}

// Each row of the run copies the row before, which the reader has just made: one block of
// copies from a row back, the longest deflate has. zlib is flushed first so that nothing it
// writes later refers to bytes it did not see, and the block ends on a byte boundary so that
// zlib's output may follow it.
bool RowDeflater::writeWhiteRun()
{
    if ((m_pendingSize > 0 || !m_zlib->flushed) && !compressPending(Z_FULL_FLUSH))
        return false;
    qint64 bytes = m_whiteRunRows * m_rowLength;
    m_whiteRunRows = 0;
    putBits(0b010, 3); // not the last block; fixed Huffman codes
    if (bytes < shortestCopy) {
        // One row of a byte or less: its own bytes.
        putLiteral(0);
        if (bytes > 1)
            putLiteral(uchar(m_whiteRow.at(0)));
    }
    while (bytes >= shortestCopy) {
        // The last two copies share out what is left so that neither is too short.
        qint64 length = std::min<qint64>(bytes, longestCopy);
        if (bytes > length && bytes - length < shortestCopy)
            length = bytes - shortestCopy;
        putCopy(int(length));
        bytes -= length;
    }
    const Code endOfBlock = fixedCode(256);
    putBits(endOfBlock.bits, endOfBlock.count);
    // An empty stored block: its header, then up to the byte boundary, then its lengths.
    putBits(0, 3);
    if (m_bitCount > 0)
        putBits(0, 8 - m_bitCount);
    m_output.append("\x00\x00\xff\xff", 4);
    return true;
}

bool RowDeflater::finish()
{
    if (!m_zlib)
        return false;
    if (m_whiteRunRows > 0 && !writeWhiteRun())
        return false;
    if (!compressPending(Z_FINISH))
        return false;
    for (int shift = 24; shift >= 0; shift -= 8)
        m_output.append(char((m_adler >> shift) & 0xffu));
    m_zlib.reset();
    return true;
}
