/*
 * Runs library calls with standard output captured and compares the captured trace text byte for
 * byte with what is expected. Each traceLines row holds an Action, a std::function made usable as
 * a data column by Q_DECLARE_METATYPE, and traceLines runs it inside a StdoutCapture whose finish
 * returns the bytes written. init resets settings and decodes a fixed tag quietly before every
 * slot, so each row starts from the same decoded state. crcTableListing runs the CRC self-test and
 * the table listing together, and its test counter goes on from the run in the earlier row.
 */
#include "rollchiptesting.h"

#include <QTest>

#include <functional>

using namespace RollchipTesting;

using Action = std::function<void()>;
// Without this, QTest::addColumn and QFETCH could not store and fetch an Action.
Q_DECLARE_METATYPE(Action)

class tst_RollchipTrace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void traceLines_data();
    void traceLines();
    void crcTableListing();
};

void tst_RollchipTrace::init()
{
    resetSettings();
    // Rows that call functions without decoding first, such as "names write nothing", then read
    // this known state.
    decodeQuietly("0000000000000000");
}

void tst_RollchipTrace::traceLines_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QByteArray>("trace");

    // The traced lStr is the input reversed character by character: "0123456789ABCDEF" becomes
    // "FEDCBA9876543210".
    QTest::newRow("decoding") << Action([] { initSupply("0123456789ABCDEF", 16); })
                              << QByteArray(
                                     "initSupply: rcvBuf <0123456789ABCDEF>\nxlate2bin64d: lStr: "
                                     "<FEDCBA9876543210> ");
    // The expected text must match the library's output byte for byte; with a wrong length no lStr
    // line is printed at all.
    QTest::newRow("wrong length")
        << Action([] { initSupply("123", 3); })
        << QByteArray("initSupply: rcvBuf <123>\nxalte2bin64d: <123> err string length is <3> "
                      "should be 8!!\n");
    // The input is upper-cased and reversed before the characters are checked, so "gz" at the end
    // is reported as Z first, then G.
    QTest::newRow("bad characters, upper-cased")
        << Action([] { xlate2bin64d("00000000000000gz"); })
        << QByteArray("\nxlate2bin64d: lStr: <zg00000000000000> xlate2bin: error character: <Z>"
                      "xlate2bin: error character: <G>");
    // The same character reversal applies here: "00000000100808c0" becomes "0c80800100000000"; its
    // crc-16 0x9282 is the value the "tag CRC" row also expects.
    QTest::newRow("byte conversion")
        << Action([] { xlate2bin64b("00000000100808c0"); })
        << QByteArray("\nxlate2bin64b: str: <00000000100808c0> \nxlate2bin64b: lStr: "
                      "<0c80800100000000> \ncrc-16 0x9282\n");
    QTest::newRow("byte conversion, wrong length")
        << Action([] { xlate2bin64b("00"); })
        << QByteArray("\nxalte2bin64b: <00> err string length is <2> should be 8!!\n");
    // The 18-character trim text is passed with length 18, yet rcvBuf shows a 16-character text,
    // so the trace reflects the text after trimming.
    QTest::newRow("trim text") << Action([] { initTrimSupply("ABF000000000000001", 18); })
                               << QByteArray(
                                      "initSupply: rcvBuf <3000000000000001>\nxlate2bin64d: lStr: "
                                      "<1000000000000003> ");
    QTest::newRow("short trim text decodes nothing of the one before")
        << Action([] {
               decodeTrimQuietly("ABF000000000000001");
               // After a full trim decode, a 3-character trim text leaves a 1-character buffer and
               // the length error, so none of the earlier 16 characters remain in rcvBuf.
               initTrimSupply("0F1", 3);
           })
        << QByteArray("initSupply: rcvBuf <1>\nxalte2bin64d: <1> err string length is <1> "
                      "should be 8!!\n");
    // The length given is 80 while the text has 16 characters; rcvBuf still shows just the 16.
    QTest::newRow("CRC check")
        << Action([] { initSupply("0000000000000010", 80); })
        << QByteArray("initSupply: rcvBuf <0000000000000010>\nxlate2bin64d: lStr: "
                      "<0100000000000000> supplyinfo::compareCrc crcSlow(): <0x93C2> result: "
                      "<-37826> ");
    // Only the getters up to getCrc add to the expected trace; getContinuous, getShockWarning,
    // getTagLength and getSIVersion print nothing.
    QTest::newRow("getters")
        << Action([] {
               decodeQuietly("0000000000000010");
               getVersion();
               getRollWidthInches();
               getRollWidthFrac();
               getRollLengthFeet();
               getColor();
               getFormat();
               getMaterialType();
               getSecondaryColor();
               getSecColorWidthInches();
               getSecColorWidthFrac();
               getSlit();
               getNonContinuousLengthInt();
               getNonContinuousLengthFrac();
               getNonContiguousGapWidth();
               getCrc();
               getContinuous();
               getShockWarning();
               getTagLength();
               getSIVersion();
           })
        << QByteArray("getVersion: <0>getRollWidthInches: <1>getRollWidthFrac: <0>"
                      "getrollLengthFeet: <0>getColor: <0>getFormat: <0>getMaterialType: <0>"
                      "getSecondaryColor: <0>getSecColorWidthInches: <0>getSecColorWidthFrac: <0>"
                      "getSlit: <0>getNonContinuousLengthInt: <0>getNonContinuousLengthFrac: <0>"
                      "getNonContinuousGapWidth: <0>getCrc: <0>");
    // getDrvName reads material, format and colour in that order; with format 3 it also reads the
    // two non-continuous length fields to test for an MC tag roll.
    QTest::newRow("driver name reads its fields") << Action([] {
        decodeQuietly(tagText(bits(29, 8, 1) | bits(23, 6, 1)));
        getDrvName();
    }) << QByteArray("getMaterialType: <1>getFormat: <1>getColor: <0>");
    QTest::newRow("driver name checks an MC tag roll")
        << Action([] {
               decodeQuietly(tagText(bits(29, 8, 1) | bits(23, 6, 3) | bits(47, 4, 5)));
               getDrvName();
           })
        << QByteArray("getMaterialType: <1>getFormat: <3>getColor: <0>"
                      "getNonContinuousLengthInt: <5>getNonContinuousLengthFrac: <0>");
    // None of the name getters or testArrays write to standard output.
    QTest::newRow("names write nothing") << Action([] {
        getColorStr();
        getSecColorStr();
        getMaterialTypeStr();
        getFormatStr();
        getDrvStr();
        getRibbonStr();
        passStr();
        testArrays();
    }) << QByteArray();
    QTest::newRow("tag CRC") << Action([] {
        decodeQuietly("C008081000000000");
        calcCrc();
    }) << QByteArray("supplyinfo::calcCrc crcSlow(): <0x9282>");
    // Both self-tests print their result with the same 0x3c9d value; the second also checks the
    // tag text used in the byte-conversion row.
    QTest::newRow("self-test of the CRC")
        << Action([] { xlate2bin64(); }) << QByteArray("\nxalte2binLL: Passed 0x3c9d\n");
    QTest::newRow("self-test with tag bytes")
        << Action([] { xlate2bin64a(); })
        << QByteArray("\nxalte2bin64a: Passed 0x3c9d\n\nxalte2bin64a: Passed crc-16 "
                      "<00000000100808c0> 0x9282\n");
    // "123456789" is the usual CRC check string; both algorithms must give 0xBB3D, and this call
    // is test number 1.
    QTest::newRow("slow against fast")
        << Action([] { testBarrAlgUtil("123456789"); })
        << QByteArray("crc::testBarrAlgUtil crcSlow() of <123456789> is 0xBB3D\n"
                      "crc::testBarrAlgUtil crcFast() of <123456789> is 0xBB3D\n"
                      "crc::testBarrAlgUtil Test#: <1> Barr crcSlow matches crcFast: <true>\n");
}

void tst_RollchipTrace::traceLines()
{
    QFETCH(Action, action);
    QFETCH(QByteArray, trace);

    // Only output written between construction and finish is captured, so init's quiet decode is
    // not part of the trace.
    StdoutCapture capture;
    action();
    QCOMPARE(capture.finish(), trace);
}

void tst_RollchipTrace::crcTableListing()
{
    StdoutCapture capture;
    testBarr();
    printCrcTableBarr();
    const QByteArray trace = capture.finish();

    // The counter goes on from the one test run before.
    QVERIFY(trace.startsWith("crc::testBarr CRC-16!crc::testBarr The check value for Barr Alg: "
                             "CRC-16 standard is 0xBB3D\ncrc::testBarrAlgUtil crcSlow() of "
                             "<123456789> is 0xBB3D\n"));
    // Test numbers run from 2 to 20 here because the earlier testBarrAlgUtil row already used
    // number 1 in this process.
    QVERIFY(trace.contains("Test#: <2> Barr crcSlow matches crcFast: <true>\n"));
    QVERIFY(trace.contains("crcFast() of <00000000100808c0> is 0x"));
    QVERIFY(trace.contains("Test#: <20> Barr crcSlow matches crcFast: <true>\n"));
    QVERIFY(!trace.contains("<false>"));
    // A position greater than 0 means the listing header comes after the self-test lines, not
    // first.
    const qsizetype listing = trace.indexOf("Barr Table Crc:\n");
    QVERIFY(listing > 0);
    QVERIFY(trace.mid(listing).startsWith("Barr Table Crc:\n0000 8005 800f 000a "));
    QVERIFY(trace.endsWith("0202 "));
    // The header "Barr Table Crc:\n" is 16 bytes and each of the 256 entries is four hex digits
    // and a space, 5 bytes, so nothing may follow the table; the last entry is the "0202 " checked
    // above.
    QCOMPARE(trace.size() - listing, qsizetype(16 + 256 * 5));
}

QTEST_APPLESS_MAIN(tst_RollchipTrace)
#include "tst_rollchiptrace.moc"
