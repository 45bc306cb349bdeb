#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <vector>

// Compresses the rows of a PNG image without row filters into a zlib stream, for images that
// are mostly white paper: the caller says which bytes of each row may differ from a white row,
// and the rest are never read. Each row is told as copies of the row before where it is the
// same, runs of one byte and single bytes elsewhere, with Huffman codes made for each block; the
// bytes both rows have white are copies or runs without being compared, and their checksum is
// worked out rather than summed.
class RowDeflater
{
public:
    RowDeflater();
    ~RowDeflater();
    RowDeflater(const RowDeflater &) = delete;
    RowDeflater &operator=(const RowDeflater &) = delete;

    // Starts a stream of rows of whiteRow.size() bytes each, whiteRow being what a white row
    // holds after its filter byte: one byte repeated, but for the last byte, which may hold
    // the bits past the image's last pixel.
    void start(const QByteArray &whiteRow);
    // Appends a row: `row` points at its bytes after the filter byte, which is 0; only its bytes
    // from inkBegin to inkEnd (counted from `row`) may differ from the white row, and only those
    // are read.
    void addRow(const uchar *row, int inkBegin, int inkEnd);
    // Ends the stream, checksum included.
    void finish();

    // The bytes of the stream made so far and not yet taken.
    QByteArray &output() { return m_output; }

    // Rows apart by more than this cannot be copied from one another.
    static constexpr int maximumDistance = 32768;

private:
    void updateChecksum(const uchar *row, int inkBegin, int inkEnd);
    void encodeRow(const uchar *current, const uchar *previous, int differBegin, int differEnd);
    void encodeWhite(const uchar *current, const uchar *previous, int begin, int end);
    void encodeDifferences(const uchar *current, const uchar *previous, int begin, int end);
    void encodeRuns(const uchar *current, int begin, int end);
    int encodeRunOrByte(const uchar *current, int position, int end);
    void flushCopies(const uchar *current, const uchar *previous, int position);
    void addLiteral(uchar byte);
    void addCopy(int length, int distance);
    void addCopies(qint64 length, int distance);
    void writeBlock(bool last);
    void putBits(quint64 value, int count);

    QByteArray m_whiteRow;
    int m_rowLength = 0;          // the filter byte and the row
    int m_repeatedWhiteBytes = 0; // the leading bytes of the white row that hold one value
    // The last two rows as they stand, filter byte first, and the bytes of each that may differ
    // from white; the stream's positions past them are copies not yet told.
    std::array<QByteArray, 2> m_rows;
    std::array<std::pair<int, int>, 2> m_ink;
    int m_currentRow = 0;
    bool m_havePrevious = false;
    qint64 m_copyRun = 0;
    // The symbols of the block being made: a byte, or a copy as its length and distance.
    std::vector<quint32> m_symbols;
    std::array<quint32, 286> m_lengthFrequencies{};
    std::array<quint32, 30> m_distanceFrequencies{};
    QByteArray m_output;
    quint32 m_adler = 1;
    quint64 m_bits = 0;
    int m_bitCount = 0;
};
