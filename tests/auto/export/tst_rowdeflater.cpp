#include "export/rowdeflater.h"

#include <QRandomGenerator>
#include <QtTest>

#include <zlib.h>

#include <vector>

class tst_RowDeflater : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsRoundTrip_data();
    void rowsRoundTrip();
    void randomRowsRoundTrip_data();
    void randomRowsRoundTrip();
};

namespace {

// The rows zlib inflates from the stream, which also checks its sum.
QByteArray inflated(const QByteArray &stream, qsizetype expectedSize)
{
    std::vector<Bytef> bytes(expectedSize + 1);
    uLongf size = uLongf(bytes.size());
    if (uncompress(bytes.data(), &size, reinterpret_cast<const Bytef *>(stream.constData()),
                   uLong(stream.size()))
        != Z_OK) {
        return QByteArray();
    }
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(size));
}

} // namespace

// Ink rectangles may reach bytes that come out white all the same; black bytes repeat the row
// before, or are a run of one byte on the row where they start.
enum class Fill { Random, White, Black };

struct Ink
{
    int row;
    int begin;
    int end;
    Fill fill = Fill::Random;
    int rows = 1;
};
Q_DECLARE_METATYPE(QList<Ink>)

void tst_RowDeflater::rowsRoundTrip_data()
{
    QTest::addColumn<int>("rowBytes");
    QTest::addColumn<int>("lastWhiteByte");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<Ink>>("ink");

    QTest::newRow("all white") << 1350 << 0xff << 300 << QList<Ink>();
    QTest::newRow("ink in the first and last rows")
        << 1350 << 0xff << 300 << QList<Ink>{{0, 0, 1350}, {299, 1349, 1350}};
    QTest::newRow("white runs between ink, row not a whole number of bytes")
        << 1350 << 0xf0 << 400 << QList<Ink>{{1, 10, 20}, {2, 0, 5}, {150, 1300, 1350}};
    QTest::newRow("ink reaching rows it leaves white")
        << 1350 << 0xff << 60
        << QList<Ink>{{5, 0, 1350, Fill::White}, {30, 10, 900}, {31, 3, 8, Fill::White}};
    QTest::newRow("shapes over several rows") << 1350 << 0xff << 80
                                              << QList<Ink>{{10, 100, 700, Fill::Black, 20},
                                                            {12, 300, 302, Fill::White, 3},
                                                            {20, 650, 1000, Fill::Random, 5},
                                                            {50, 0, 1350, Fill::Black, 30}};
    // Each block of symbols has Huffman codes of its own.
    QTest::newRow("many blocks") << 1350 << 0xff << 150
                                 << QList<Ink>{{0, 0, 1350, Fill::Random, 150}};
    // The last byte holds bits past the image's last pixel, which stay 0.
    QTest::newRow("row not a whole number of bytes")
        << 13 << 0xe0 << 90 << QList<Ink>{{3, 0, 13}, {40, 12, 13}, {41, 6, 7}};
    // A white row of one byte and its filter byte are shorter than any copy.
    QTest::newRow("rows of one byte") << 1 << 0x80 << 20 << QList<Ink>{{2, 0, 1}, {4, 0, 1}};
    QTest::newRow("rows of two bytes") << 2 << 0xff << 20 << QList<Ink>{{0, 0, 2}, {10, 1, 2}};
    // Bytes too few for a copy between the ink of one row and the next are told as they are.
    QTest::newRow("copies from five bytes back")
        << 4 << 0xff << 40 << QList<Ink>{{7, 1, 3}, {20, 0, 3, Fill::Random, 10}};
    // Runs of white are written in blocks of a few MiB.
    QTest::newRow("white run of several blocks")
        << 1000 << 0xff << 10000 << QList<Ink>{{5000, 0, 1000}};
    QTest::newRow("longest copy distance")
        << 32767 << 0xff << 12 << QList<Ink>{{3, 100, 200}, {8, 0, 32767}};
    QTest::newRow("rows too long to copy") << 32768 << 0xfe << 8 << QList<Ink>{{4, 32767, 32768}};
}

// The stream is inflated by zlib, which also checks the sum; bytes outside the ink are garbage,
// so reading them would show.
void tst_RowDeflater::rowsRoundTrip()
{
    QFETCH(int, rowBytes);
    QFETCH(int, lastWhiteByte);
    QFETCH(int, rows);
    QFETCH(QList<Ink>, ink);
    QByteArray whiteRow(rowBytes, char(0xff));
    whiteRow.back() = char(lastWhiteByte);

    QByteArray expected;
    RowDeflater deflater;
    deflater.start(whiteRow);
    QRandomGenerator random(quint32(rowBytes + rows));
    for (int row = 0; row < rows; ++row) {
        QByteArray line(rowBytes, char(0x55));
        QByteArray wanted = whiteRow;
        int inkBegin = 0;
        int inkEnd = 0;
        for (const Ink &inkOfRow : std::as_const(ink)) {
            if (row < inkOfRow.row || row >= inkOfRow.row + inkOfRow.rows)
                continue;
            inkBegin = inkBegin < inkEnd ? std::min(inkBegin, inkOfRow.begin) : inkOfRow.begin;
            inkEnd = std::max(inkEnd, inkOfRow.end);
            for (int index = inkOfRow.begin; index < inkOfRow.end; ++index) {
                char byte = char(random.bounded(256));
                if (inkOfRow.fill == Fill::White)
                    byte = whiteRow.at(index);
                else if (inkOfRow.fill == Fill::Black)
                    byte = 0;
                line[index] = byte;
                wanted[index] = byte;
            }
        }
        expected.append('\0');
        expected.append(wanted);
        deflater.addRow(reinterpret_cast<const uchar *>(line.constData()), inkBegin, inkEnd);
    }
    deflater.finish();

    QCOMPARE(inflated(deflater.output(), expected.size()), expected);
}

// Rows of random widths in which white rows, repeats of the row before and ink of runs, random
// bytes and stretches of the row before follow one another at random, so that copies, runs and
// block ends meet in orders the rows above do not.
void tst_RowDeflater::randomRowsRoundTrip_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 40; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

void tst_RowDeflater::randomRowsRoundTrip()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    const int rowBytes = 1 + int(random.bounded(seed % 4 == 0 ? 3000 : 40));
    const int unusedBits = int(random.bounded(8));
    QByteArray whiteRow(rowBytes, char(0xff));
    whiteRow.back() = char(0xff00u >> (8 - unusedBits));
    if (unusedBits == 0)
        whiteRow.back() = char(0xff);

    RowDeflater deflater;
    deflater.start(whiteRow);
    QByteArray expected;
    QByteArray previous = whiteRow;
    const int rows = 1 + int(random.bounded(300));
    for (int row = 0; row < rows; ++row) {
        QByteArray line(rowBytes, char(0x55));
        QByteArray wanted = whiteRow;
        int inkBegin = int(random.bounded(rowBytes + 1));
        int inkEnd = inkBegin + int(random.bounded(rowBytes - inkBegin + 1));
        switch (random.bounded(4)) {
        case 0: // white paper
            inkBegin = inkEnd = 0;
            break;
        case 1: // the row before again
            inkBegin = 0;
            inkEnd = rowBytes;
            wanted = previous;
            break;
        case 2: // ink where the band's rectangles reach, none painted
            for (int index = inkBegin; index < inkEnd; ++index)
                wanted[index] = whiteRow.at(index);
            break;
        default: // stretches of one byte, random bytes and the row before
            for (int index = inkBegin; index < inkEnd;) {
                const int end = std::min(inkEnd, index + 1 + int(random.bounded(100)));
                const int kind = int(random.bounded(4));
                const char byte = kind == 0 ? char(0) : char(0xff);
                for (; index < end; ++index) {
                    wanted[index] = kind < 2    ? byte
                                    : kind == 2 ? char(random.bounded(256))
                                                : previous.at(index);
                }
            }
            break;
        }
        for (int index = inkBegin; index < inkEnd; ++index)
            line[index] = wanted.at(index);
        deflater.addRow(reinterpret_cast<const uchar *>(line.constData()), inkBegin, inkEnd);
        expected.append('\0').append(wanted);
        previous = wanted;
    }
    deflater.finish();

    QCOMPARE(inflated(deflater.output(), expected.size()), expected);
}

QTEST_APPLESS_MAIN(tst_RowDeflater)
#include "tst_rowdeflater.moc"
