#include "export/rowdeflater.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <queue>

namespace {

// A block's Huffman codes are made from this many symbols: enough that its header costs little,
// few enough that the codes follow the image.
constexpr std::size_t blockSymbols = 1 << 16;
// Copies of the row before are told once they cover this many bytes, which bounds the output
// that waits for them.
constexpr qint64 copyRunBytes = 4 * 1024 * 1024;
// Stretches of white at least this long are told as runs rather than copies of the row before.
constexpr int longWhite = 64;
constexpr int longestCopy = 258;
constexpr int shortestCopy = 3;
constexpr int endOfBlock = 256;
constexpr int longestCode = 15;
constexpr int longestCodeLengthCode = 7;
constexpr quint32 copyFlag = 1u << 31;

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
int firstDifference(const uchar *row, const uchar *other, int begin, int end)
{
    for (; begin + 8 <= end; begin += 8) {
        quint64 one, two;
        std::memcpy(&one, row + begin, 8);
        std::memcpy(&two, other + begin, 8);
        if (one != two)
            break;
    }
    while (begin < end && row[begin] == other[begin])
        ++begin;
    return begin;
}

// The index after the last byte before `end` where the rows differ, or `begin`.
int lastDifference(const uchar *row, const uchar *other, int begin, int end)
{
    for (; end - 8 >= begin; end -= 8) {
        quint64 one, two;
        std::memcpy(&one, row + end - 8, 8);
        std::memcpy(&two, other + end - 8, 8);
        if (one != two)
            break;
    }
    while (end > begin && row[end - 1] == other[end - 1])
        --end;
    return end;
}

struct Symbol
{
    int symbol = 0;
    int base = 0;
    int extraBits = 0;
};

struct LengthSymbols
{
    Symbol table[longestCopy + 1];
    constexpr LengthSymbols()
        : table()
    {
        constexpr int bases[] = {3,  4,  5,  6,  7,  8,  9,  10, 11, 13,  15,  17,  19,  23,
                                 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227};
        int index = 0;
        for (int length = shortestCopy; length < longestCopy; ++length) {
            while (index + 1 < int(std::size(bases)) && bases[index + 1] <= length)
                ++index;
            table[length] = {257 + index, bases[index], index < 8 ? 0 : (index - 4) / 4};
        }
        table[longestCopy] = {285, longestCopy, 0};
    }
};

constexpr LengthSymbols lengthSymbols;

// The distance symbol of a copy from 1 to 32,768 bytes back. Each number of extra bits serves
// two symbols, together from 2^(bits + 1) + 1 to 2^(bits + 2), the second starting half way.
Symbol distanceSymbol(int distance)
{
    if (distance <= 4)
        return {distance - 1, distance, 0};
    const int extraBits = int(std::bit_width(unsigned(distance - 1))) - 2;
    const int base = (2 << extraBits) + 1;
    const int half = 1 << extraBits;
    const bool second = distance - base >= half;
    return {2 * extraBits + 2 + (second ? 1 : 0), second ? base + half : base, extraBits};
}

// Huffman code lengths of at most maxBits for the frequencies, 0 for symbols never used. Two
// symbols at least get a code, so that every code is complete. Frequencies are halved until the
// longest code fits.
std::vector<int> codeLengths(std::vector<quint32> frequencies, int maxBits)
{
    const int count = int(frequencies.size());
    int used = int(std::count_if(frequencies.cbegin(), frequencies.cend(),
                                 [](quint32 frequency) { return frequency > 0; }));
    for (int symbol = 0; used < 2 && symbol < count; ++symbol) {
        if (frequencies[symbol] == 0) {
            frequencies[symbol] = 1;
            ++used;
        }
    }
    std::vector<int> lengths(count);
    for (;;) {
        using Node = std::pair<quint64, int>;
        std::priority_queue<Node, std::vector<Node>, std::greater<>> queue;
        std::vector<int> parent(2 * count, -1);
        for (int symbol = 0; symbol < count; ++symbol) {
            if (frequencies[symbol] > 0)
                queue.push({frequencies[symbol], symbol});
        }
        int nextNode = count;
        while (queue.size() > 1) {
            const Node one = queue.top();
            queue.pop();
            const Node two = queue.top();
            queue.pop();
            parent[one.second] = nextNode;
            parent[two.second] = nextNode;
            queue.push({one.first + two.first, nextNode++});
        }
        int longest = 0;
        for (int symbol = 0; symbol < count; ++symbol) {
            int depth = 0;
            if (frequencies[symbol] > 0) {
                for (int node = symbol; parent[node] >= 0; node = parent[node])
                    ++depth;
            }
            lengths[symbol] = depth;
            longest = std::max(longest, depth);
        }
        if (longest <= maxBits)
            return lengths;
        for (quint32 &frequency : frequencies) {
            if (frequency > 0)
                frequency = (frequency + 1) / 2;
        }
    }
}

// Canonical codes for the lengths, their bits reversed: deflate writes a code from its highest
// bit, and everything else from its lowest.
std::vector<quint32> canonicalCodes(const std::vector<int> &lengths)
{
    int lengthCounts[longestCode + 1] = {};
    for (int length : lengths)
        ++lengthCounts[length];
    lengthCounts[0] = 0;
    quint32 nextCode[longestCode + 1] = {};
    quint32 code = 0;
    for (int length = 1; length <= longestCode; ++length) {
        code = (code + lengthCounts[length - 1]) << 1;
        nextCode[length] = code;
    }
    std::vector<quint32> codes(lengths.size());
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
        const int length = lengths[symbol];
        if (length == 0)
            continue;
        const quint32 value = nextCode[length]++;
        quint32 reversed = 0;
        for (int bit = 0; bit < length; ++bit)
            reversed |= ((value >> bit) & 1u) << (length - 1 - bit);
        codes[symbol] = reversed;
    }
    return codes;
}

} // namespace

RowDeflater::RowDeflater() = default;

RowDeflater::~RowDeflater() = default;

void RowDeflater::start(const QByteArray &whiteRow)
{
    m_whiteRow = whiteRow;
    m_rowLength = int(whiteRow.size()) + 1;
    // A white row is one byte repeated, but for the bits past the image's last pixel.
    m_repeatedWhiteBytes
        = whiteRow.back() == whiteRow.front() ? int(whiteRow.size()) : int(whiteRow.size()) - 1;
    for (QByteArray &row : m_rows)
        row = QByteArray(1, '\0').append(whiteRow);
    m_ink = {};
    m_currentRow = 0;
    m_havePrevious = false;
    m_copyRun = 0;
    m_symbols.clear();
    m_symbols.reserve(blockSymbols);
    m_lengthFrequencies = {};
    m_distanceFrequencies = {};
    m_output.clear();
    // A 32 KiB window at the fastest level; the check bits make the pair a multiple of 31.
    m_output.append(char(0x78));
    m_output.append(char(0x01));
    m_adler = 1;
    m_bits = 0;
    m_bitCount = 0;
}

void RowDeflater::updateChecksum(const uchar *row, int inkBegin, int inkEnd)
{
    const auto *white = reinterpret_cast<const uchar *>(m_whiteRow.constData());
    const int rowBytes = m_rowLength - 1;
    auto addWhite = [&](int begin, int end) {
        const int repeatedEnd = std::min(end, m_repeatedWhiteBytes);
        if (begin < repeatedEnd)
            m_adler = adlerOfRepeated(m_adler, white[0], quint64(repeatedEnd - begin));
        begin = std::max(begin, m_repeatedWhiteBytes);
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

void RowDeflater::addRow(const uchar *row, int inkBegin, int inkEnd)
{
    const auto *white = reinterpret_cast<const uchar *>(m_whiteRow.constData());
    const int rowBytes = m_rowLength - 1;
    inkBegin = firstDifference(row, white, std::clamp(inkBegin, 0, rowBytes),
                               std::clamp(inkEnd, 0, rowBytes));
    inkEnd = lastDifference(row, white, inkBegin, std::clamp(inkEnd, 0, rowBytes));
    updateChecksum(row, inkBegin, inkEnd);

    // The buffer of the row before last becomes this row: white again where that row had ink,
    // then this row's ink. Positions count the filter byte.
    uchar *current = reinterpret_cast<uchar *>(m_rows[m_currentRow].data());
    const auto [oldBegin, oldEnd] = m_ink[m_currentRow];
    if (oldBegin < oldEnd)
        std::memcpy(current + oldBegin, white + oldBegin - 1, oldEnd - oldBegin);
    if (inkBegin < inkEnd) {
        std::memcpy(current + inkBegin + 1, row + inkBegin, inkEnd - inkBegin);
        m_ink[m_currentRow] = {inkBegin + 1, inkEnd + 1};
    } else {
        m_ink[m_currentRow] = {0, 0};
    }
    // Outside the ink of both rows, both are white.
    const int previousRow = 1 - m_currentRow;
    int differBegin = 0;
    int differEnd = 0;
    for (const auto &[begin, end] : {m_ink[m_currentRow], m_ink[previousRow]}) {
        if (begin >= end)
            continue;
        differBegin = differBegin < differEnd ? std::min(differBegin, begin) : begin;
        differEnd = std::max(differEnd, end);
    }
    encodeRow(current, reinterpret_cast<const uchar *>(m_rows[previousRow].constData()),
              differBegin, differEnd);
    m_currentRow = previousRow;
    m_havePrevious = true;
}

void RowDeflater::encodeRow(const uchar *current, const uchar *previous, int differBegin,
                            int differEnd)
{
    if (!m_havePrevious || m_rowLength > maximumDistance) {
        encodeRuns(current, 0, m_rowLength);
        return;
    }
    // Positions count the filter byte.
    const int repeatedEnd = m_repeatedWhiteBytes + 1;
    ++m_copyRun; // the filter byte
    if (differBegin >= differEnd) {
        encodeWhite(current, previous, 1, repeatedEnd);
        m_copyRun += m_rowLength - repeatedEnd;
    } else {
        encodeWhite(current, previous, 1, std::min(differBegin, repeatedEnd));
        encodeDifferences(current, previous, differBegin, differEnd);
        if (differEnd < repeatedEnd)
            encodeWhite(current, previous, differEnd, repeatedEnd);
        m_copyRun += m_rowLength - std::max(differEnd, repeatedEnd);
    }
    if (m_copyRun >= copyRunBytes)
        flushCopies(current, previous, m_rowLength);
}

// Bytes white in both rows are copies of the row before, but a long stretch of them is cheaper
// told as a run of the white byte: a copy from a byte back needs no extra bits for its distance.
void RowDeflater::encodeWhite(const uchar *current, const uchar *previous, int begin, int end)
{
    if (end - begin < longWhite) {
        m_copyRun += std::max(0, end - begin);
        return;
    }
    ++m_copyRun;
    flushCopies(current, previous, begin + 1);
    addCopies(end - begin - 1, 1);
}

void RowDeflater::encodeDifferences(const uchar *current, const uchar *previous, int begin, int end)
{
    int position = begin;
    while (position < end) {
        const int same = firstDifference(current, previous, position, end);
        m_copyRun += same - position;
        position = same;
        if (position == end)
            break;
        flushCopies(current, previous, position);
        // Ink rows differ from the row before at the edges of shapes, and inside a shape that
        // starts on this row. The filter byte never differs, so there is a byte before.
        position = encodeRunOrByte(current, position, end);
    }
}

// A row with no row before to copy: runs of one byte, and bytes alone.
void RowDeflater::encodeRuns(const uchar *current, int begin, int end)
{
    int position = begin;
    while (position < end)
        position = encodeRunOrByte(current, position, end);
}

// Tells the bytes from `position` as a run of the byte before it, when enough repeat it for a
// copy, or else the byte alone; returns where the next byte starts.
int RowDeflater::encodeRunOrByte(const uchar *current, int position, int end)
{
    int runEnd = position;
    if (position > 0) {
        while (runEnd < end && current[runEnd] == current[position - 1])
            ++runEnd;
    }
    if (runEnd - position >= shortestCopy) {
        addCopies(runEnd - position, 1);
        return runEnd;
    }
    addLiteral(current[position]);
    return position + 1;
}

// Tells the copies of the row before that end just before `position` of the current row; too
// few bytes for a copy are told as they are, and may reach back into the row before.
void RowDeflater::flushCopies(const uchar *current, const uchar *previous, int position)
{
    if (m_copyRun >= shortestCopy) {
        addCopies(m_copyRun, m_rowLength);
    } else {
        for (qint64 index = position - m_copyRun; index < position; ++index)
            addLiteral(index >= 0 ? current[index] : previous[m_rowLength + index]);
    }
    m_copyRun = 0;
}

void RowDeflater::addLiteral(uchar byte)
{
    m_symbols.push_back(byte);
    ++m_lengthFrequencies[byte];
    if (m_symbols.size() >= blockSymbols)
        writeBlock(false);
}

void RowDeflater::addCopy(int length, int distance)
{
    m_symbols.push_back(copyFlag | quint32(distance) << 9 | quint32(length));
    ++m_lengthFrequencies[lengthSymbols.table[length].symbol];
    ++m_distanceFrequencies[distanceSymbol(distance).symbol];
    if (m_symbols.size() >= blockSymbols)
        writeBlock(false);
}

// At least three bytes, as copies of at most 258.
void RowDeflater::addCopies(qint64 length, int distance)
{
    while (length > 0) {
        // The last two copies share out what is left so that neither is too short.
        qint64 part = std::min<qint64>(length, longestCopy);
        if (length > part && length - part < shortestCopy)
            part = length - shortestCopy;
        addCopy(int(part), distance);
        length -= part;
    }
}

void RowDeflater::putBits(quint64 value, int count)
{
    m_bits |= value << m_bitCount;
    m_bitCount += count;
    if (m_bitCount >= 32) {
        const auto word = quint32(m_bits);
        const char bytes[4] = {char(word & 0xffu), char((word >> 8) & 0xffu),
                               char((word >> 16) & 0xffu), char(word >> 24)};
        m_output.append(bytes, 4);
        m_bits >>= 32;
        m_bitCount -= 32;
    }
}

// A block with Huffman codes of its own: its header tells the code lengths, each as it is in
// the code of the lengths.
void RowDeflater::writeBlock(bool last)
{
    ++m_lengthFrequencies[endOfBlock];
    const std::vector<int> lengthLengths
        = codeLengths({m_lengthFrequencies.cbegin(), m_lengthFrequencies.cend()}, longestCode);
    const std::vector<int> distanceLengths
        = codeLengths({m_distanceFrequencies.cbegin(), m_distanceFrequencies.cend()}, longestCode);
    int lengthCount = int(lengthLengths.size());
    while (lengthCount > 257 && lengthLengths[lengthCount - 1] == 0)
        --lengthCount;
    int distanceCount = int(distanceLengths.size());
    while (distanceCount > 1 && distanceLengths[distanceCount - 1] == 0)
        --distanceCount;
    std::vector<int> header(lengthLengths.cbegin(), lengthLengths.cbegin() + lengthCount);
    header.insert(header.cend(), distanceLengths.cbegin(),
                  distanceLengths.cbegin() + distanceCount);
    std::vector<quint32> headerFrequencies(19);
    for (int length : header)
        ++headerFrequencies[length];
    const std::vector<int> headerLengths = codeLengths(headerFrequencies, longestCodeLengthCode);
    static constexpr int headerOrder[19]
        = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    int headerCount = 19;
    while (headerCount > 4 && headerLengths[headerOrder[headerCount - 1]] == 0)
        --headerCount;

    putBits((last ? 1u : 0u) | 2u << 1, 3); // Huffman codes of the block's own
    putBits(quint64(lengthCount - 257), 5);
    putBits(quint64(distanceCount - 1), 5);
    putBits(quint64(headerCount - 4), 4);
    for (int index = 0; index < headerCount; ++index)
        putBits(quint64(headerLengths[headerOrder[index]]), 3);
    const std::vector<quint32> headerCodes = canonicalCodes(headerLengths);
    for (int length : header)
        putBits(headerCodes[length], headerLengths[length]);

    const std::vector<quint32> lengthCodes = canonicalCodes(lengthLengths);
    const std::vector<quint32> distanceCodes = canonicalCodes(distanceLengths);
    for (quint32 symbol : m_symbols) {
        if (!(symbol & copyFlag)) {
            putBits(lengthCodes[symbol], lengthLengths[symbol]);
            continue;
        }
        const int length = int(symbol & 0x1ffu);
        const int distance = int((symbol & ~copyFlag) >> 9);
        const Symbol lengthSymbol = lengthSymbols.table[length];
        putBits(lengthCodes[lengthSymbol.symbol]
                    | quint64(length - lengthSymbol.base) << lengthLengths[lengthSymbol.symbol],
                lengthLengths[lengthSymbol.symbol] + lengthSymbol.extraBits);
        const Symbol distanceCode = distanceSymbol(distance);
        putBits(distanceCodes[distanceCode.symbol]
                    | quint64(distance - distanceCode.base) << distanceLengths[distanceCode.symbol],
                distanceLengths[distanceCode.symbol] + distanceCode.extraBits);
    }
    putBits(lengthCodes[endOfBlock], lengthLengths[endOfBlock]);
    m_symbols.clear();
    m_lengthFrequencies = {};
    m_distanceFrequencies = {};
}

void RowDeflater::finish()
{
    if (m_havePrevious) {
        const auto *last = reinterpret_cast<const uchar *>(m_rows[1 - m_currentRow].constData());
        flushCopies(last, last, 0);
    }
    writeBlock(true);
    for (; m_bitCount > 0; m_bitCount -= 8) {
        m_output.append(char(m_bits & 0xffu));
        m_bits >>= 8;
    }
    m_bitCount = 0;
    for (int shift = 24; shift >= 0; shift -= 8)
        m_output.append(char((m_adler >> shift) & 0xffu));
}
