#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <memory>

// Compresses the rows of a PNG image without row filters into a zlib stream, for images that
// are mostly white paper: the caller says which bytes of each row may differ from a white row,
// and the rest are never read. The checksum of white bytes is worked out rather than summed, and
// a run of white rows after a white row is written as a block of copies of the row before,
// without zlib ever reading those rows. Everything else goes through zlib at its fastest setting
// for runs.
class RowDeflater
{
public:
    RowDeflater();
    ~RowDeflater();
    RowDeflater(const RowDeflater &) = delete;
    RowDeflater &operator=(const RowDeflater &) = delete;

    // Starts a stream of rows of whiteRow.size() bytes each, whiteRow being what a white row
    // holds after its filter byte: one byte repeated, but for the last byte, which may hold
    // the bits past the image's last pixel. False if zlib cannot start.
    bool start(const QByteArray &whiteRow);
    // Appends a row: `row` points at its bytes after the filter byte, which is 0; only its bytes
    // from inkBegin to inkEnd (counted from `row`) may differ from the white row, and only those
    // are read. False once zlib failed.
    bool addRow(const uchar *row, int inkBegin, int inkEnd);
    // Ends the stream, checksum included; false once zlib failed.
    bool finish();

    // The bytes of the stream made so far and not yet taken.
    QByteArray &output() { return m_output; }

    // Rows apart by more than this cannot be copied from one another.
    static constexpr int maximumDistance = 32768;

private:
    struct Zlib;

    bool compressPending(int flush);
    bool writeWhiteRun();
    void updateChecksum(const uchar *row, int inkBegin, int inkEnd);
    void putBits(quint32 value, int count);
    void putLiteral(uchar byte);
    void putCopy(int length);

    std::unique_ptr<Zlib> m_zlib;
    QByteArray m_whiteRow;
    int m_rowLength = 0; // the filter byte and the row
    QByteArray m_pending;
    qsizetype m_pendingSize = 0;
    QByteArray m_output;
    quint32 m_adler = 1;
    bool m_lastRowWhite = false;
    qint64 m_whiteRunRows = 0;
    quint64 m_bits = 0;
    int m_bitCount = 0;
    // A copy of the row before as fixed Huffman codes: the length code of 258 bytes, the
    // distance code and its extra bits, in the order they are written.
    quint32 m_distanceBits = 0;
    int m_distanceBitCount = 0;
};
