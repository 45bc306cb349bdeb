/*
 * Checks how the library turns tag text into fields and names. initSupply reads 16 hex digits, and
 * initTrimSupply reads 18 whose first bits form a trim header. The decoded tag stays in global
 * state, where the getters, the name lookups and passStr read it. Adjustments set with setColor,
 * setFormat and setMaterial are added to codes when a name is looked up. Before every test
 * function and data row, init() resets those settings and decodes an all-zero tag.
 */
#include "rollchiptesting.h"

#include <QTest>

using namespace RollchipTesting;

// Chooses which name getter a row of names_data checks.
enum NameTable { ColorTable, SecondaryColorTable, MaterialTable, FormatTable };

class tst_RollchipDecode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void fieldLayout_data();
    void fieldLayout();
    void continuousFlag();
    void badTagText_data();
    void badTagText();
    void refusesNullText();
    void byteOrderOfConversions();
    void trimText_data();
    void trimText();
    void crcCheckOnRequestedLength_data();
    void crcCheckOnRequestedLength();
    void names_data();
    void names();
    void fixedTexts();
    void ribbonSelection_data();
    void ribbonSelection();
};

void tst_RollchipDecode::init()
{
    resetSettings();
    // A known tag before each row, so fields left over from an earlier row cannot pass a
    // comparison.
    QCOMPARE(decodeQuietly("0000000000000000"), ROLLCHIP_OK);
}

void tst_RollchipDecode::fieldLayout_data()
{
    QTest::addColumn<quint64>("value");
    QTest::addColumn<QList<int>>("fields");

    // Format codes 1 and 2 make a tag continuous, which changes how bits 47 to 63 are read.
    const uint64_t continuous = bits(23, 6, 1);
    const uint64_t striped = bits(23, 6, 2);

    // The first seven fields sit at fixed positions, 4, 6, 4, 9, 6, 8 and 10 bits wide, from bit 0
    // up to bit 46.
    QTest::newRow("version, bits 0-3") << quint64(bits(0, 4, 15)) << fieldList({{Version, 15}});
    QTest::newRow("width inches, bits 4-9")
        << quint64(bits(4, 6, 63)) << fieldList({{RollWidthInches, 63}});
    QTest::newRow("width fraction, bits 10-13")
        << quint64(bits(10, 4, 15)) << fieldList({{RollWidthFrac, 15}});
    QTest::newRow("colour, bits 14-22") << quint64(bits(14, 9, 511)) << fieldList({{Color, 511}});
    QTest::newRow("format, bits 23-28") << quint64(bits(23, 6, 63)) << fieldList({{Format, 63}});
    QTest::newRow("material, bits 29-36")
        << quint64(bits(29, 8, 255)) << fieldList({{MaterialType, 255}});
    QTest::newRow("roll length, bits 37-46")
        << quint64(bits(37, 10, 1023)) << fieldList({{RollLengthFeet, 1023}});

    // For formats other than 1 and 2 the upper bits hold label length, label fraction and gap
    // width, and bits 51-52 and 61-63 are not read.
    QTest::newRow("label length, bits 47-50")
        << quint64(bits(47, 4, 15)) << fieldList({{NonContinuousLengthInt, 15}});
    QTest::newRow("pre-cut ignores bits 51-52") << quint64(bits(51, 2, 3)) << fieldList({});
    QTest::newRow("label fraction, bits 53-56")
        << quint64(bits(53, 4, 15)) << fieldList({{NonContinuousLengthFrac, 15}});
    QTest::newRow("gap width, bits 57-60")
        << quint64(bits(57, 4, 15)) << fieldList({{NonContiguousGapWidth, 15}});
    QTest::newRow("pre-cut ignores bits 61-63") << quint64(bits(61, 3, 7)) << fieldList({});

    // For continuous formats the same bits hold secondary colour, stripe width and slit instead,
    // and the label fields stay 0.
    QTest::newRow("secondary colour, bits 47-50")
        << quint64(continuous | bits(47, 4, 15)) << fieldList({{Format, 1}, {SecondaryColor, 15}});
    QTest::newRow("stripe width inches, bits 51-56")
        << quint64(striped | bits(51, 6, 63))
        << fieldList({{Format, 2}, {SecColorWidthInches, 63}});
    QTest::newRow("stripe width fraction, bits 57-60")
        << quint64(continuous | bits(57, 4, 15))
        << fieldList({{Format, 1}, {SecColorWidthFrac, 15}});
    QTest::newRow("slit, bits 61-63")
        << quint64(striped | bits(61, 3, 7)) << fieldList({{Format, 2}, {Slit, 7}});

    // 0x10 is bit 4, the lowest bit of the width in inches, so that field reads 1.
    QTest::newRow("one in the second-to-last digit")
        << quint64(0x10) << fieldList({{RollWidthInches, 1}});
    QTest::newRow("every bit of a pre-cut tag")
        << quint64(~uint64_t{0})
        << QList<int>{15, 63, 15, 511, 63, 255, 1023, 0, 0, 0, 0, 15, 15, 15};
    // All bits set except the format, which is 2, so the upper bits go through the continuous
    // layout and the label fields stay 0.
    QTest::newRow("striped tag with the same upper bits")
        << quint64((~uint64_t{0} & ~bits(23, 6, 63)) | striped)
        << QList<int>{15, 63, 15, 511, 2, 255, 1023, 15, 63, 15, 7, 0, 0, 0};
    // Format 5 is not continuous, so bits 47 to 60 are read as label length 5, fraction 6 and gap
    // 2.
    QTest::newRow("die-cut labels on a 3 inch roll")
        << quint64(bits(0, 4, 1) | bits(4, 6, 3) | bits(14, 9, 8) | bits(23, 6, 5) | bits(29, 8, 40)
                   | bits(37, 10, 100) | bits(47, 4, 5) | bits(53, 4, 6) | bits(57, 4, 2))
        << QList<int>{1, 3, 0, 8, 5, 40, 100, 0, 0, 0, 0, 5, 6, 2};
}

void tst_RollchipDecode::fieldLayout()
{
    QFETCH(quint64, value);
    QFETCH(QList<int>, fields);

    QCOMPARE(decodeQuietly(tagText(value)), ROLLCHIP_OK);
    QCOMPARE(decodedFields(), fields);
    // Lower-case digits read the same.
    QCOMPARE(decodeQuietly(tagText(value).toLower()), ROLLCHIP_OK);
    QCOMPARE(decodedFields(), fields);
}

void tst_RollchipDecode::continuousFlag()
{
    for (int format = 0; format < 64; ++format) {
        decodeQuietly(tagText(bits(23, 6, uint64_t(format))));
        // Across all 64 format codes only 1 and 2 set the continuous flag.
        QCOMPARE(getContinuous(), format == 1 || format == 2 ? 1 : 0);
    }
}

void tst_RollchipDecode::badTagText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("decodedAs");

    // A full tag of ones is decoded first; a length error leaves it in place, which is why those
    // rows expect these fields.
    const QByteArray before("1111111111111111");
    QTest::newRow("too short") << QByteArray("123") << int(ROLLCHIP_ERROR_LENGTH) << before;
    QTest::newRow("one digit too many")
        << QByteArray("00000000000000000") << int(ROLLCHIP_ERROR_LENGTH) << before;
    QTest::newRow("empty") << QByteArray("") << int(ROLLCHIP_ERROR_LENGTH) << before;
    // A wrong character still lets the rest decode, with that digit read as 0: G1 reads as 01.
    QTest::newRow("letter beyond F counts as 0")
        << QByteArray("00000000000000G1") << int(ROLLCHIP_ERROR_CHARACTER)
        << QByteArray("0000000000000001");
    QTest::newRow("byte above 127 counts as 0")
        << QByteArray("\xE9"
                      "000000000000001")
        << int(ROLLCHIP_ERROR_CHARACTER) << QByteArray("0000000000000001");
    QTest::newRow("space counts as 0")
        << QByteArray("000000000000 0F1") << int(ROLLCHIP_ERROR_CHARACTER)
        << QByteArray("00000000000000F1");
}

// Compares the fields left by the bad text with those of decodedAs decoded cleanly, so each row
// states its expected result as a readable tag.
void tst_RollchipDecode::badTagText()
{
    QFETCH(QByteArray, text);
    QFETCH(int, result);
    QFETCH(QByteArray, decodedAs);

    QCOMPARE(decodeQuietly("1111111111111111"), ROLLCHIP_OK);
    QCOMPARE(decodeQuietly(text), result);
    const QList<int> fields = decodedFields();
    decodeQuietly(decodedAs);
    QCOMPARE(fields, decodedFields());
}

void tst_RollchipDecode::refusesNullText()
{
    QCOMPARE(decodeQuietly("1111111111111111"), ROLLCHIP_OK);
    const QList<int> fields = decodedFields();
    StdoutCapture capture;
    // Each null text is refused before anything is printed or decoded: the capture stays empty and
    // the tag of ones is still there.
    QCOMPARE(initSupply(nullptr, 16), ROLLCHIP_ERROR_NULL_TEXT);
    QCOMPARE(initTrimSupply(nullptr, 18), ROLLCHIP_ERROR_NULL_TEXT);
    QCOMPARE(xlate2bin64d(nullptr), ROLLCHIP_ERROR_NULL_TEXT);
    QCOMPARE(xlate2bin64b(nullptr), ROLLCHIP_ERROR_NULL_TEXT);
    setRibbonStr(nullptr);
    QCOMPARE(capture.finish(), QByteArray());
    QCOMPARE(decodedFields(), fields);
}

// xlate2bin64d stores the eight bytes in reverse order and xlate2bin64b in text order, as calcCrc
// over the stored bytes shows; a text too short for xlate2bin64b is refused and leaves the bytes
// from the previous call.
void tst_RollchipDecode::byteOrderOfConversions()
{
    const QByteArray text("0123456789ABCDEF");
    const QByteArray textOrder = QByteArray::fromHex(text);
    QByteArray reversed = textOrder;
    std::reverse(reversed.begin(), reversed.end());
    const auto crcOf = [](const QByteArray &bytes) {
        return crcSlow(reinterpret_cast<const uint8_t *>(bytes.constData()), int(bytes.size()));
    };

    StdoutCapture quiet;
    QCOMPARE(xlate2bin64d(text.constData()), ROLLCHIP_OK);
    QCOMPARE(calcCrc(), crcOf(reversed));
    QCOMPARE(xlate2bin64b(text.constData()), ROLLCHIP_OK);
    QCOMPARE(calcCrc(), crcOf(textOrder));
    QCOMPARE(xlate2bin64b("0123"), ROLLCHIP_ERROR_LENGTH);
    QCOMPARE(calcCrc(), crcOf(textOrder));
}

void tst_RollchipDecode::trimText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("shockWarning");
    QTest::addColumn<int>("tagLength");
    QTest::addColumn<QByteArray>("decodedAs");

    // A trim text is a 9-bit tag length, then a shock bit, then the tag from the low two bits of
    // the third digit and the 15 digits after it. For abf, 1010 1011 1 is 343, the next bit 1 is
    // the shock warning, and f & 3 = 3 becomes the tag's first digit.
    const QByteArray before("1111111111111111");
    QTest::newRow("plain header") << QByteArray("000000000000000010") << int(ROLLCHIP_OK) << 0 << 0
                                  << QByteArray("0000000000000010");
    QTest::newRow("every header bit") << QByteArray("FFF000000000000000") << int(ROLLCHIP_OK) << 1
                                      << 511 << QByteArray("3000000000000000");
    QTest::newRow("shock bit stays out of the tag")
        << QByteArray("004000000000000000") << int(ROLLCHIP_OK) << 1 << 0
        << QByteArray("0000000000000000");
    QTest::newRow("tag length") << QByteArray("0181234567890ABCDE") << int(ROLLCHIP_OK) << 0 << 3
                                << QByteArray("01234567890ABCDE");
    QTest::newRow("lower case") << QByteArray("abf000000000000001") << int(ROLLCHIP_OK) << 1 << 343
                                << QByteArray("3000000000000001");
    QTest::newRow("longer text is cut after 18")
        << QByteArray("000000000000000010FFFF") << int(ROLLCHIP_OK) << 0 << 0
        << QByteArray("0000000000000010");
    // Digits beyond 18 are ignored, even when the text is longer than the decode buffer.
    QTest::newRow("longer than the buffer") << QByteArray(18, '0') + QByteArray(40, 'F')
                                            << int(ROLLCHIP_OK) << 0 << 0 << QByteArray(16, '0');
    QTest::newRow("header of three digits only")
        << QByteArray("0000FFFFFFFFFFFFFF") << int(ROLLCHIP_OK) << 0 << 0
        << QByteArray("00FFFFFFFFFFFFFF");
    // A bad header digit gives a header error with length and shock 0, yet the tag is still
    // decoded.
    QTest::newRow("header with a bad digit")
        << QByteArray("0G0000000000000010") << int(ROLLCHIP_ERROR_HEADER) << 0 << 0
        << QByteArray("0000000000000010");
    // The header is still read from 0F1, 000011110 = 30, while the short text leaves the tag of
    // ones from the FFD text undecoded.
    QTest::newRow("short text keeps the tag before")
        << QByteArray("0F12") << int(ROLLCHIP_ERROR_LENGTH) << 0 << 30 << before;
    // One character is too short for a header, so a header error is reported and the tag is kept.
    QTest::newRow("one character")
        << QByteArray("F") << int(ROLLCHIP_ERROR_HEADER) << 0 << 0 << before;
}

void tst_RollchipDecode::trimText()
{
    QFETCH(QByteArray, text);
    QFETCH(int, result);
    QFETCH(int, shockWarning);
    QFETCH(int, tagLength);
    QFETCH(QByteArray, decodedAs);

    // A full trim text first, so a shorter one would meet its leftovers in the buffer.
    QCOMPARE(decodeTrimQuietly("FFD111111111111111"), ROLLCHIP_OK);
    QCOMPARE(decodeTrimQuietly(text), result);
    QCOMPARE(getShockWarning(), shockWarning);
    QCOMPARE(getTagLength(), tagLength);
    const QList<int> fields = decodedFields();
    decodeQuietly(decodedAs);
    QCOMPARE(fields, decodedFields());
    // A plain tag afterwards carries no trim header.
    QCOMPARE(getShockWarning(), 0);
    QCOMPARE(getTagLength(), 0);
}

void tst_RollchipDecode::crcCheckOnRequestedLength_data()
{
    QTest::addColumn<bool>("trim");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("result");

    // The stored CRC byte is 0, which only a tag of zero bytes matches.
    QTest::newRow("zero tag matches") << false << QByteArray(16, '0') << 80 << int(ROLLCHIP_OK);
    QTest::newRow("other tag mismatches")
        << false << QByteArray("0000000000000010") << 80 << int(ROLLCHIP_ERROR_CRC);
    // The CRC is checked only when the requested length is 80 for a plain tag or 84 for a trim
    // text, whatever the text's real length.
    QTest::newRow("no check at other lengths")
        << false << QByteArray("0000000000000010") << 16 << int(ROLLCHIP_OK);
    QTest::newRow("trim text checked at 84")
        << true << QByteArray("000000000000000010") << 84 << int(ROLLCHIP_ERROR_CRC);
    QTest::newRow("trim text not checked at 80")
        << true << QByteArray("000000000000000010") << 80 << int(ROLLCHIP_OK);
    // INT32_MIN as the trim length is neither 84 nor an error, so no check runs.
    QTest::newRow("trim length without overflow")
        << true << QByteArray("000000000000000010") << int(INT32_MIN) << int(ROLLCHIP_OK);
    // With the text too short, the length error wins over a CRC mismatch.
    QTest::newRow("length error reported first")
        << false << QByteArray("10") << 80 << int(ROLLCHIP_ERROR_LENGTH);
}

void tst_RollchipDecode::crcCheckOnRequestedLength()
{
    QFETCH(bool, trim);
    QFETCH(QByteArray, text);
    QFETCH(int, length);
    QFETCH(int, result);

    QCOMPARE(trim ? decodeTrimQuietly(text, length) : decodeQuietly(text, length), result);
}

void tst_RollchipDecode::names_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<quint64>("value");
    QTest::addColumn<int>("adjustment");
    QTest::addColumn<QByteArray>("name");

    // Each helper places a code in its field; secondary codes need format 1, since only continuous
    // tags carry a secondary colour.
    const auto color = [](uint64_t code) {
        return quint64(bits(14, 9, code));
    };
    const auto material = [](uint64_t code) {
        return quint64(bits(29, 8, code));
    };
    const auto format = [](uint64_t code) {
        return quint64(bits(23, 6, code));
    };
    const auto secondary = [](uint64_t code) {
        return quint64(bits(23, 6, 1) | bits(47, 4, code));
    };

    QTest::newRow("colour 0") << int(ColorTable) << color(0) << 0 << QByteArray("Undefined");
    QTest::newRow("colour 4") << int(ColorTable) << color(4) << 0 << QByteArray("Battleship gray");
    QTest::newRow("colour 10") << int(ColorTable) << color(10) << 0 << QByteArray("Red");
    // The colour adjustment is added to the code before lookup: 2 + 8 = 10 names the same colour
    // as code 10. The last entry is 88, so 80 + 9 falls outside the table, as does 5 - 6 = -1.
    QTest::newRow("adjusted colour") << int(ColorTable) << color(2) << 8 << QByteArray("Red");
    QTest::newRow("last colour") << int(ColorTable) << color(80) << 8 << QByteArray("Custom color");
    QTest::newRow("colour past the table")
        << int(ColorTable) << color(80) << 9 << QByteArray("Undefined");
    QTest::newRow("negative colour")
        << int(ColorTable) << color(5) << -6 << QByteArray("Undefined");
    QTest::newRow("largest colour code")
        << int(ColorTable) << color(511) << 0 << QByteArray("Undefined");
    // The extreme adjustments do not wrap round into the table.
    QTest::newRow("largest adjustment")
        << int(ColorTable) << color(511) << INT32_MAX << QByteArray("Undefined");
    QTest::newRow("smallest adjustment")
        << int(ColorTable) << color(0) << INT32_MIN << QByteArray("Undefined");

    QTest::newRow("material 3") << int(MaterialTable) << material(3) << 0
                                << QByteArray("High tack clear or silver or white");
    // Codes 8 and 10 share one name.
    QTest::newRow("material 8") << int(MaterialTable) << material(8) << 0
                                << QByteArray("HighTack/UL969/ESD");
    QTest::newRow("material 10") << int(MaterialTable) << material(10) << 0
                                 << QByteArray("HighTack/UL969/ESD");
    QTest::newRow("material 40") << int(MaterialTable) << material(40) << 0
                                 << QByteArray("Die-Cut vinyl");
    // 46 is the last material, so any positive adjustment of it falls outside the table.
    QTest::newRow("last material")
        << int(MaterialTable) << material(46) << 0 << QByteArray("Magnetic sheet");
    QTest::newRow("material past the table")
        << int(MaterialTable) << material(46) << 1 << QByteArray("Undefined");
    QTest::newRow("largest material code")
        << int(MaterialTable) << material(255) << INT32_MAX << QByteArray("Undefined");

    QTest::newRow("format 1") << int(FormatTable) << format(1) << 0
                              << QByteArray("Continuous solid");
    QTest::newRow("format 3") << int(FormatTable) << format(3) << 0
                              << QByteArray("Blackmark sensed");
    // 1 + 30 = 31 is the last format, and 32 is the first code past it.
    QTest::newRow("last format") << int(FormatTable) << format(1) << 30
                                 << QByteArray("Striped 30% orange");
    QTest::newRow("format past the table")
        << int(FormatTable) << format(32) << 0 << QByteArray("Undefined");
    QTest::newRow("negative format")
        << int(FormatTable) << format(1) << -2 << QByteArray("Undefined");

    // Secondary colours end at code 7, and setColor's adjustment does not shift them.
    QTest::newRow("secondary colour 7")
        << int(SecondaryColorTable) << secondary(7) << 0 << QByteArray("Magenta");
    QTest::newRow("secondary colour past the table")
        << int(SecondaryColorTable) << secondary(8) << 0 << QByteArray("Undefined");
    QTest::newRow("largest secondary colour")
        << int(SecondaryColorTable) << secondary(15) << 0 << QByteArray("Undefined");
    QTest::newRow("secondary colour ignores the colour adjustment")
        << int(SecondaryColorTable) << secondary(3) << 100 << QByteArray("Red");
}

void tst_RollchipDecode::names()
{
    QFETCH(int, table);
    QFETCH(quint64, value);
    QFETCH(int, adjustment);
    QFETCH(QByteArray, name);

    // The adjustment is set after decoding and still applies, so it takes effect when the name is
    // read.
    QCOMPARE(decodeQuietly(tagText(value)), ROLLCHIP_OK);
    switch (table) {
    case ColorTable:
        setColor(adjustment);
        QCOMPARE(QByteArray(getColorStr()), name);
        break;
    case SecondaryColorTable:
        setColor(adjustment);
        QCOMPARE(QByteArray(getSecColorStr()), name);
        break;
    case MaterialTable:
        setMaterial(adjustment);
        QCOMPARE(QByteArray(getMaterialTypeStr()), name);
        break;
    case FormatTable:
        setFormat(adjustment);
        QCOMPARE(QByteArray(getFormatStr()), name);
        break;
    }
}

void tst_RollchipDecode::fixedTexts()
{
    // The driver and ribbon lists are fixed comma-separated texts; setWidth and setBatteryState
    // return their argument.
    QCOMPARE(QByteArray(getDrvStr()),
             "Not Supported,ExtraLight,Light,Default,Intermediate,Dark,ExtraDark,DieCutLight,"
             "DieCut,BlackMark,MCTags,MCClear,Custom 1,Custom 2,Custom 3");
    QCOMPARE(QByteArray(getRibbonStr()),
             "Prem Black,Petro,ExChemResist,Prem White,Prem Color,Shrink Tube,Custom");
    QCOMPARE(QByteArray(getSIVersion()), "3.9");
    QCOMPARE(setWidth(INT32_MIN), INT32_MIN);
    QCOMPARE(setBatteryState(7), 7);
}

void tst_RollchipDecode::ribbonSelection_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("summary");

    // setRibbonStr picks the ribbon by exact, case-sensitive match, and passStr reports the name
    // given with the chosen index; an unknown name leaves the index at Petro's 1, set by
    // resetSettings.
    QTest::newRow("first ribbon") << QByteArray("Prem Black")
                                  << QByteArray("Rib Prem Black 0,Trim 000000000000000010\n");
    QTest::newRow("last ribbon") << QByteArray("Custom")
                                 << QByteArray("Rib Custom 6,Trim 000000000000000010\n");
    QTest::newRow("unknown keeps Petro")
        << QByteArray("Gold foil") << QByteArray("Rib Gold foil 1,Trim 000000000000000010\n");
    QTest::newRow("names are case-sensitive")
        << QByteArray("prem black") << QByteArray("Rib prem black 1,Trim 000000000000000010\n");
    // The name is cut to 31 characters before matching: Prem Black plus 30 spaces becomes Prem
    // Black plus 21 spaces, 10 + 21 = 31, which matches no ribbon.
    QTest::newRow("long name cut to 31")
        << QByteArray(40, 'R') << "Rib " + QByteArray(31, 'R') + " 1,Trim 000000000000000010\n";
    QTest::newRow("cut name matches nothing")
        << QByteArray("Prem Black") + QByteArray(30, ' ')
        << "Rib Prem Black" + QByteArray(21, ' ') + " 1,Trim 000000000000000010\n";
}

void tst_RollchipDecode::ribbonSelection()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, summary);

    // passStr also reports the trim text last decoded, which this call supplies.
    decodeTrimQuietly("000000000000000010");
    setRibbonStr(name.constData());
    QCOMPARE(QByteArray(passStr()), summary);
}

// Runs without a QApplication, as no widgets are involved.
QTEST_APPLESS_MAIN(tst_RollchipDecode)
#include "tst_rollchipdecode.moc"
