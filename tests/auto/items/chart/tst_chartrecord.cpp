/*
 * Tests ChartRecord, the serialised form of a chart, against an exact byte layout for both record
 * versions. It also checks that reading back reproduces the record and the bytes, and that damaged
 * or truncated input fails without changing the target record. Every stream uses the same
 * QDataStream version as the chart item tests, and a read only counts as a success when it uses up
 * every byte.
 */
#include "items/chart/chartrecord.h"

#include <QBuffer>
#include <QDataStream>
#include <QTest>

#include <limits>

namespace {

constexpr QDataStream::Version streamVersion = QDataStream::Qt_4_7;

// The sample includes an empty series, a huge value, an empty name, a non-ASCII label and an empty
// x-axis title, so that each encoding path is covered.
ChartRecord sampleRecord()
{
    ChartRecord record;
    record.type = 1;
    record.flags = 0x3d;
    record.font = QFont(QStringLiteral("Arial"), 72);
    record.values = {{1.5, -2.0}, {}, {1e300}};
    record.seriesNames = {QStringLiteral("North"), QString()};
    record.categoryLabels = {QStringLiteral("Q1"), QStringLiteral("Grüße")};
    record.legendOrigin = QPointF(150.5, 120.25);
    record.legendSize = QSizeF(40, 30);
    record.title = {QStringLiteral("Sales"), QPointF(50, 4), QSizeF(100, 12)};
    record.xAxisTitle = {QString(), QPointF(1, 2), QSizeF(3, 4)};
    record.yAxisTitle = {QStringLiteral("Units"), QPointF(4, 100), QSizeF(8, 50)};
    return record;
}

QByteArray bytesOf(const ChartRecord &record, qint32 version)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(streamVersion);
    record.write(stream, version);
    return bytes;
}

bool readRecord(const QByteArray &bytes, qint32 version, ChartRecord *record)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    stream.setVersion(streamVersion);
    // A read that succeeds but leaves bytes unread counts as a failure, so the length of each
    // field is checked as well.
    return record->read(stream, version) && buffer.atEnd();
}

} // namespace

class tst_ChartRecord : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layout_data();
    void layout();
    void roundTrip_data();
    void roundTrip();
    void damaged_data();
    void damaged();
    void everyTruncationFails();
};

void tst_ChartRecord::layout_data()
{
    QTest::addColumn<qint32>("version");
    QTest::newRow("1000000") << ChartRecord::firstVersion;
    QTest::newRow("1000001") << ChartRecord::childGeometryVersion;
}

// The fields in the order and encoding the poster format fixes; only the newer version places
// the children.
void tst_ChartRecord::layout()
{
    QFETCH(qint32, version);
    const ChartRecord record = sampleRecord();
    const bool geometry = version == ChartRecord::childGeometryVersion;

    QByteArray expected;
    QDataStream stream(&expected, QIODevice::WriteOnly);
    stream.setVersion(streamVersion);
    // Type, flags and font come first. Then the series count 3 is followed by each series' own
    // count and values, with the empty series written as a count of 0.
    stream << qint32(1) << qint32(0x3d) << record.font;
    stream << qint32(3) << qint32(2) << 1.5 << -2.0 << qint32(0) << qint32(1) << 1e300;
    stream << qint32(2) << QStringLiteral("North") << QString();
    stream << qint32(2) << QStringLiteral("Q1") << QStringLiteral("Grüße");
    if (geometry)
        stream << 150.5 << 120.25 << 40.0 << 30.0;
    stream << QStringLiteral("Sales");
    if (geometry)
        stream << 50.0 << 4.0 << 100.0 << 12.0;
    stream << QString();
    if (geometry)
        stream << 1.0 << 2.0 << 3.0 << 4.0;
    stream << QStringLiteral("Units");
    if (geometry)
        stream << 4.0 << 100.0 << 8.0 << 50.0;

    // Hex strings make a mismatch show the differing bytes.
    QCOMPARE(bytesOf(record, version).toHex(), expected.toHex());
}

void tst_ChartRecord::roundTrip_data()
{
    QTest::addColumn<qint32>("version");
    QTest::addColumn<qint32>("type");
    QTest::newRow("1000001") << ChartRecord::childGeometryVersion << 1;
    QTest::newRow("1000000") << ChartRecord::firstVersion << 3;
    // A type the program does not know keeps its data, so saving again loses nothing.
    QTest::newRow("unknown type") << ChartRecord::childGeometryVersion << 7;
}

void tst_ChartRecord::roundTrip()
{
    QFETCH(qint32, version);
    QFETCH(qint32, type);
    ChartRecord record = sampleRecord();
    record.type = type;
    // Version 1000000 does not store places and sizes, so they are zeroed before comparing.
    // Otherwise the read record would not equal the one written.
    if (version == ChartRecord::firstVersion) {
        // The older version has no places and sizes.
        record.legendOrigin = {};
        record.legendSize = {};
        for (ChartRecord::Child *child : {&record.title, &record.xAxisTitle, &record.yAxisTitle}) {
            child->strokeOrigin = {};
            child->size = {};
        }
    }
    const QByteArray bytes = bytesOf(record, version);
    ChartRecord read;
    QVERIFY(readRecord(bytes, version, &read));
    QVERIFY(read == record);
    // Writing the read record again must give the same bytes.
    QCOMPARE(bytesOf(read, version), bytes);
}

void tst_ChartRecord::damaged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint32>("version");

    const QByteArray good = bytesOf(sampleRecord(), ChartRecord::childGeometryVersion);
    // Where the series count stands: after type, flags and the font.
    QByteArray fontBytes;
    {
        QDataStream stream(&fontBytes, QIODevice::WriteOnly);
        stream.setVersion(streamVersion);
        stream << sampleRecord().font;
    }
    // Type and flags take four bytes each, so the series count follows 8 + the font's size.
    const qsizetype seriesAt = 8 + fontBytes.size();
    // Overwrites the four bytes at an offset with a qint32 in QDataStream's default big-endian
    // order.
    auto withInt = [&](qsizetype at, qint32 value) {
        QByteArray bytes = good;
        QByteArray number;
        QDataStream(&number, QIODevice::WriteOnly) << value;
        bytes.replace(at, 4, number);
        return bytes;
    };
    QTest::newRow("unknown version") << good << qint32(1000002);
    QTest::newRow("series count beyond the bytes")
        << withInt(seriesAt, 0x7fffffff) << ChartRecord::childGeometryVersion;
    QTest::newRow("negative series count")
        << withInt(seriesAt, -1) << ChartRecord::childGeometryVersion;
    QTest::newRow("value count beyond the bytes")
        << withInt(seriesAt + 4, 100000) << ChartRecord::childGeometryVersion;
    QTest::newRow("font family beyond the bytes")
        << withInt(8, 0x7ffffffe) << ChartRecord::childGeometryVersion;
    QByteArray infinite = good;
    QByteArray number;
    QDataStream(&number, QIODevice::WriteOnly) << std::numeric_limits<double>::infinity();
    infinite.replace(seriesAt + 8, 8, number);
    QTest::newRow("infinite value") << infinite << ChartRecord::childGeometryVersion;
}

void tst_ChartRecord::damaged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint32, version);
    // The target starts with type 2 so that any partial write by a failed read would show.
    ChartRecord record = sampleRecord();
    record.type = 2;
    QVERIFY(!readRecord(bytes, version, &record));
    QCOMPARE(record.type, 2); // unchanged
}

// Every prefix shorter than the whole record, the empty one included, must fail in both versions.
// On failure the size is printed.
void tst_ChartRecord::everyTruncationFails()
{
    for (const qint32 version : {ChartRecord::firstVersion, ChartRecord::childGeometryVersion}) {
        const QByteArray bytes = bytesOf(sampleRecord(), version);
        for (qsizetype size = 0; size < bytes.size(); ++size) {
            ChartRecord record;
            QVERIFY2(!readRecord(bytes.left(size), version, &record),
                     qPrintable(QString::number(size)));
        }
    }
}

QTEST_MAIN(tst_ChartRecord)
#include "tst_chartrecord.moc"
