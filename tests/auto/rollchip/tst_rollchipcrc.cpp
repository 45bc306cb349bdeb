/*
 * Checks the library's CRC-16 routines: the bitwise crcSlow and the table-driven crcFast must
 * agree on fixed and random input, reflect must reverse the requested number of low bits, and
 * compareCrc must cover all ROLLCHIP_CRC_BYTES bytes. crcFast fills the global crcTable on first
 * use, so the slot that expects an empty table is declared first, as QTest runs slots in
 * declaration order.
 */
#include "rollchiptesting.h"

#include <QRandomGenerator>
#include <QTest>

#include <memory>

using namespace RollchipTesting;

class tst_RollchipCrc : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs first: the table must still be empty here.
    void fastBeforeInitFillsTable();
    void checkValues_data();
    void checkValues();
    void slowEqualsFastOnRandomData();
    void refusesEmptyAndNullInput();
    void reflect_data();
    void reflect();
    void compareCrcCoversTwentyBytes();
    void selfTestsPass();
};

void tst_RollchipCrc::fastBeforeInitFillsTable()
{
    // Entry 1 is still 0 before any fast CRC and holds 0x8005 once the first call has built the
    // table.
    QCOMPARE(crcTable[1], 0);
    const QByteArray text("123456789");
    QCOMPARE(crcFast(reinterpret_cast<const uint8_t *>(text.constData()), int(text.size())),
             0xBB3D);
    QCOMPARE(crcTable[1], 0x8005);
}

void tst_RollchipCrc::checkValues_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("crc");

    QTest::newRow("CRC-16/ARC check value") << QByteArray("123456789") << 0xBB3D;
    QTest::newRow("eight digits") << QByteArray("12345678") << 0x3C9D;
    QTest::newRow("one letter") << QByteArray("A") << 0x30C0;
    QTest::newRow("tag bytes") << QByteArray::fromHex("00000000100808c0") << 0x9282;
    QTest::newRow("high bytes") << QByteArray::fromHex("ffffffff") << 0x9401;
    QTest::newRow("zero bytes") << QByteArray(8, '\0') << 0x0000;
}

void tst_RollchipCrc::checkValues()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, crc);

    const auto *data = reinterpret_cast<const uint8_t *>(bytes.constData());
    QCOMPARE(crcSlow(data, int(bytes.size())), crc);
    QCOMPARE(crcFast(data, int(bytes.size())), crc);
}

void tst_RollchipCrc::slowEqualsFastOnRandomData()
{
    // A fixed seed repeats the same 500 buffers of 1 to 299 bytes on every run.
    QRandomGenerator random(20261213);
    for (int round = 0; round < 500; ++round) {
        QByteArray bytes(random.bounded(1, 300), Qt::Uninitialized);
        for (char &byte : bytes)
            byte = char(random.bounded(256));
        const auto *data = reinterpret_cast<const uint8_t *>(bytes.constData());
        QCOMPARE(crcFast(data, int(bytes.size())), crcSlow(data, int(bytes.size())));
    }
}

void tst_RollchipCrc::refusesEmptyAndNullInput()
{
    const uint8_t byte = 0x41;
    // Zero or negative lengths and null data give 0 instead of reading memory.
    QCOMPARE(crcSlow(&byte, 0), 0);
    QCOMPARE(crcSlow(&byte, -5), 0);
    QCOMPARE(crcFast(&byte, -5), 0);
    QCOMPARE(crcSlow(nullptr, 9), 0);
    QCOMPARE(crcFast(nullptr, 9), 0);
}

void tst_RollchipCrc::reflect_data()
{
    QTest::addColumn<uint>("value");
    QTest::addColumn<int>("bitCount");
    QTest::addColumn<uint>("reflected");

    // reflect reverses the low bitCount bits and drops the rest. Past 32 bits, bit i lands on bit
    // bitCount - 1 - i: with 40, bit 31 lands on bit 8, giving 0x100, while bit 0 lands on bit 39
    // and is lost; with 255 every bit lands above bit 31.
    QTest::newRow("byte") << 0x01u << 8 << 0x80u;
    QTest::newRow("nibbles swap halves") << 0xF0u << 8 << 0x0Fu;
    QTest::newRow("upper bits dropped") << 0xFF01u << 8 << 0x80u;
    QTest::newRow("sixteen bits") << 0x8005u << 16 << 0xA001u;
    QTest::newRow("no bits") << 0x12345678u << 0 << 0u;
    QTest::newRow("one bit") << 0x3u << 1 << 0x1u;
    QTest::newRow("all 32 bits") << 0x1u << 32 << 0x80000000u;
    QTest::newRow("beyond 32 bits, lost") << 0x1u << 40 << 0u;
    QTest::newRow("beyond 32 bits, kept") << 0x80000000u << 40 << 0x100u;
    QTest::newRow("largest count") << 0xFFFFFFFFu << 255 << 0u;
}

void tst_RollchipCrc::reflect()
{
    QFETCH(uint, value);
    QFETCH(int, bitCount);
    QFETCH(uint, reflected);

    QCOMPARE(::reflect(value, uint8_t(bitCount)), reflected);
}

void tst_RollchipCrc::compareCrcCoversTwentyBytes()
{
    // Exactly 20 bytes on the heap, a tag value followed by zeros: reading one byte more fails
    // under AddressSanitizer, and a CRC of only the first 8 bytes (0x9282) would differ.
    auto bytes = std::make_unique<uint8_t[]>(ROLLCHIP_CRC_BYTES);
    std::fill_n(bytes.get(), ROLLCHIP_CRC_BYTES, 0);
    const uint8_t tag[] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x08, 0x08, 0xC0};
    std::copy(std::begin(tag), std::end(tag), bytes.get());

    StdoutCapture quiet;
    // The result is the given value minus the CRC of the 20 bytes, 0x030D: 0x030E gives 1 and 0
    // gives -0x030D; with a null buffer the given value comes back unchanged.
    QCOMPARE(compareCrc(0x030D, bytes.get()), 0);
    QCOMPARE(compareCrc(0x030E, bytes.get()), 1);
    QCOMPARE(compareCrc(0, bytes.get()), -0x030D);
    QCOMPARE(compareCrc(INT32_MIN, bytes.get()), INT32_MIN);
    QCOMPARE(compareCrc(7, nullptr), 7);
}

void tst_RollchipCrc::selfTestsPass()
{
    StdoutCapture quiet;
    // The built-in self tests report success as 1; testBarrAlgUtil returns 0 for a null argument.
    QCOMPARE(xlate2bin64(), 1);
    QCOMPARE(xlate2bin64a(), 1);
    QCOMPARE(testBarr(), 1);
    QCOMPARE(testArrays(), 1);
    QCOMPARE(testBarrAlgUtil(nullptr), 0);
}

// No QApplication is needed, as only library functions are called.
QTEST_APPLESS_MAIN(tst_RollchipCrc)
#include "tst_rollchipcrc.moc"
