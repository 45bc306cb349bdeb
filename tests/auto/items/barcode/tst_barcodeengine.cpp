/*
 * Tests barcode encoding from request to printed symbol. decodes() encodes a request, draws it
 * with BarcodeLayout at 0.5 mm a module inside a quiet zone of ten modules, and reads it back with
 * zbarimg or dmtxread, skipping when the tool is missing. structure() checks module counts, and
 * refusals() checks the failure kind, title and message of requests the engine turns down. The
 * remaining tests cover BarcodeEncoding's byte and display-text conversion with backslash escapes,
 * its choice of PDF417 columns and rows, and how BarcodeLayout fits bars and text into its frame.
 */
#include "barcodedecoder.h"

#include "items/barcode/barcodeencoding.h"
#include "items/barcode/barcodeengine.h"
#include "items/barcode/barcodelayout.h"
#include "items/barcode/barcodesymbology.h"

#include <QTest>

#include <limits>

namespace {

using Tool = BarcodeDecoder::Tool;
// Every printed module is half a millimetre wide, so a symbol of 40 module columns prints 20 mm
// wide.
constexpr double moduleMillimetres = 0.5;

// Fills a BarcodeRequest; the defaults are the values most rows use: no check digit, error level
// 0, one column and three rows.
BarcodeRequest request(int symbology, const QString &content, bool checkDigit = false,
                       int ecLevel = 0, int columns = 1, int rows = 3)
{
    BarcodeRequest result;
    result.symbology = symbology;
    result.content = content;
    result.checkDigit = checkDigit;
    result.ecLevel = ecLevel;
    result.columns = columns;
    result.rows = rows;
    return result;
}

// The symbol at a printable size: linear codes as wide as their modules and half as high, the
// others with square modules.
QImage printed(const BarcodeSymbol &symbol, bool twoDimensional)
{
    // Empty text options give the bars alone, without any printed text.
    const QPainterPath path = BarcodeLayout::symbolPath(symbol, twoDimensional, {});
    const double width = symbol.moduleColumns * moduleMillimetres;
    const QRectF bounds = path.boundingRect();
    // Two-dimensional symbols keep the path's own aspect, while linear ones are half as high as
    // they are wide; for example, 40 module columns print 20 × 10 mm.
    const double height = twoDimensional ? width * bounds.height() / bounds.width() : width / 2.0;
    // Ten modules, 5 mm, of white on every side.
    return BarcodeDecoder::render(path, QSizeF(width, height), 10.0 * moduleMillimetres);
}

} // namespace

// Registered so that the tool and the failure kind can be test data columns.
Q_DECLARE_METATYPE(BarcodeDecoder::Tool)
Q_DECLARE_METATYPE(BarcodeSymbol::Failure)

class TestBarcodeEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodes_data();
    void decodes();
    void structure_data();
    void structure();
    void refusals_data();
    void refusals();
    void dataBytes_data();
    void dataBytes();
    void displayText_data();
    void displayText();
    void pdf417Size_data();
    void pdf417Size();
    void layoutFillsFrame_data();
    void layoutFillsFrame();
};

void TestBarcodeEngine::decodes_data()
{
    QTest::addColumn<int>("symbology");
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("checkDigit");
    QTest::addColumn<int>("ecLevel");
    QTest::addColumn<Tool>("tool");
    QTest::addColumn<QStringList>("expected");

    const auto zbar = Tool::Zbar;
    QTest::newRow("Interleaved 2 of 5")
        << 3 << "123456" << false << 0 << zbar << QStringList{"123456"};
    // With checkDigit the decoder reads the content followed by one check digit, so 1234567 comes
    // back as 12345670.
    QTest::newRow("Interleaved 2 of 5, check digit")
        << 3 << "1234567" << true << 0 << zbar << QStringList{"12345670"};
    QTest::newRow("Code 39") << 8 << "CODE 39-$/+%." << false << 0 << zbar
                             << QStringList{"CODE 39-$/+%."};
    QTest::newRow("Code 39, check digit")
        << 8 << "ABC123" << true << 0 << zbar << QStringList{"ABC123$"};
    // EAN, UPC-A and UPC-E rows are given without their check digit and read back one digit
    // longer, so the engine appends it.
    QTest::newRow("EAN-8") << 10 << "1234567" << false << 0 << zbar << QStringList{"12345670"};
    // An add-on row gives two symbols: the main code with its check digit, and the 2 or 5 add-on
    // digits.
    QTest::newRow("EAN-8 + 2") << 11 << "123456712" << false << 0 << zbar
                               << QStringList{"12345670", "12"};
    QTest::newRow("EAN-8 + 5") << 12 << "123456712345" << false << 0 << zbar
                               << QStringList{"12345670", "12345"};
    QTest::newRow("EAN-13") << 13 << "123456789012" << false << 0 << zbar
                            << QStringList{"1234567890128"};
    QTest::newRow("EAN-13 + 2") << 14 << "12345678901212" << false << 0 << zbar
                                << QStringList{"1234567890128", "12"};
    QTest::newRow("EAN-13 + 5") << 15 << "12345678901212345" << false << 0 << zbar
                                << QStringList{"1234567890128", "12345"};
    // The decoder reports Codabar's start and stop characters around the data.
    QTest::newRow("Codabar") << 18 << "40156" << false << 0 << zbar << QStringList{"A40156B"};
    QTest::newRow("Code 128") << 20 << "Hello 123" << false << 0 << zbar
                              << QStringList{"Hello 123"};
    QTest::newRow("UPC-A") << 34 << "01234567890" << false << 0 << zbar
                           << QStringList{"012345678905"};
    QTest::newRow("UPC-A + 2") << 35 << "0123456789012" << false << 0 << zbar
                               << QStringList{"012345678905", "12"};
    QTest::newRow("UPC-A + 5") << 36 << "0123456789012345" << false << 0 << zbar
                               << QStringList{"012345678905", "12345"};
    QTest::newRow("UPC-E") << 37 << "0123456" << false << 0 << zbar << QStringList{"01234565"};
    QTest::newRow("UPC-E + 2") << 38 << "012345612" << false << 0 << zbar
                               << QStringList{"01234565", "12"};
    QTest::newRow("UPC-E + 5") << 39 << "012345612345" << false << 0 << zbar
                               << QStringList{"01234565", "12345"};
    QTest::newRow("QR Code, level L") << 58 << "https://example.org/tessaly" << false << 0 << zbar
                                      << QStringList{"https://example.org/tessaly"};
    QTest::newRow("QR Code, level H")
        << 58 << "Poster 42" << false << 3 << zbar << QStringList{"Poster 42"};
    // Latin-1 text beyond ASCII must come back as the same characters: é here, and ü and ß in the
    // Data Matrix row.
    QTest::newRow("QR Code, Latin-1") << 58 << QString::fromUtf8("café") << false << 1 << zbar
                                      << QStringList{QString::fromUtf8("café")};
    QTest::newRow("Data Matrix") << 71 << "DataMatrix" << false << 0 << Tool::Dmtx
                                 << QStringList{"DataMatrix"};
    QTest::newRow("Data Matrix, 22 characters")
        << 71 << "ABCDEFGHIJKLMNOPQRSTUV" << false << 0 << Tool::Dmtx
        << QStringList{"ABCDEFGHIJKLMNOPQRSTUV"};
    QTest::newRow("Data Matrix, Latin-1") << 71 << QString::fromUtf8("Grüße") << false << 0
                                          << Tool::Dmtx << QStringList{QString::fromUtf8("Grüße")};
}

void TestBarcodeEngine::decodes()
{
    QFETCH(int, symbology);
    QFETCH(QString, content);
    QFETCH(bool, checkDigit);
    QFETCH(int, ecLevel);
    QFETCH(Tool, tool);
    QFETCH(QStringList, expected);

    const BarcodeSymbol symbol
        = BarcodeEngine::encode(request(symbology, content, checkDigit, ecLevel), {});
    // Encoding is checked before the tool, so a refused request fails even where no decoder is
    // installed.
    QVERIFY2(symbol.isValid(), qPrintable(symbol.errorText));
    if (!BarcodeDecoder::isAvailable(tool))
        QSKIP(qPrintable(BarcodeDecoder::programName(tool) + QStringLiteral(" is not installed")));
    QStringList decoded = BarcodeDecoder::decode(
        printed(symbol, BarcodeSymbology::isTwoDimensional(symbology)), tool);
    // Both lists are sorted, so the order in which zbarimg lists a main symbol and its add-on does
    // not matter.
    decoded.sort();
    expected.sort();
    QCOMPARE(decoded, expected);
}

void TestBarcodeEngine::structure_data()
{
    QTest::addColumn<int>("symbology");
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("checkDigit");
    QTest::addColumn<int>("ecLevel");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QSize>("modules");

    // 2 of 5 Standard: 10 modules for each digit, 17 for start and stop.
    QTest::newRow("2 of 5 Standard")
        << 2 << "1234" << false << 0 << 1 << 3 << QSize(17 + 4 * 10, 1);
    // With the check digit there are five digits, giving 17 + 5 × 10 = 67 module columns.
    QTest::newRow("2 of 5 Standard, check digit")
        << 2 << "1234" << true << 0 << 1 << 3 << QSize(17 + 5 * 10, 1);
    // PDF417: 17 modules for each data column, 69 for start, stop and row indicators.
    QTest::newRow("PDF417, 100 characters")
        << 55 << QString(100, QLatin1Char('x')) << false << 2 << 1 << 1 << QSize(17 * 10 + 69, 11);
    // The 100-character row above gives 10 data columns, 17 × 10 + 69 = 239 module columns over 11
    // rows. Stored sizes out of range are clamped here to 30 data columns, which is 17 × 30 + 69 =
    // 579 module columns, over 18 rows.
    QTest::newRow("PDF417, stored sizes out of range")
        << 55 << "PDF417" << false << 1000 << std::numeric_limits<int>::max()
        << std::numeric_limits<int>::min() << QSize(17 * 30 + 69, 18);
    // An invalid QSize means no exact size is checked, only that the symbol has columns and more
    // than one row.
    QTest::newRow("MicroPDF417") << 84 << "MicroPDF417" << false << 0 << 1 << 3 << QSize();
    QTest::newRow("Aztec") << 92 << "Aztec" << false << 0 << 1 << 3 << QSize(15, 15);
    // zbarimg reads no UPC-E of number system 1.
    QTest::newRow("UPC-E, number system 1")
        << 37 << "1123456" << false << 0 << 1 << 3 << QSize(51, 1);
    QTest::newRow("Micro QR") << 97 << "12345" << false << 0 << 1 << 3 << QSize(11, 11);
    QTest::newRow("Data Matrix square")
        << 71 << "ABCDEFGHIJKLMNOPQRSTUV" << false << 0 << 1 << 3 << QSize(18, 18);
}

void TestBarcodeEngine::structure()
{
    QFETCH(int, symbology);
    QFETCH(QString, content);
    QFETCH(bool, checkDigit);
    QFETCH(int, ecLevel);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(QSize, modules);

    const BarcodeSymbol symbol = BarcodeEngine::encode(
        request(symbology, content, checkDigit, ecLevel, columns, rows), {});
    QVERIFY2(symbol.isValid(), qPrintable(symbol.errorText));
    QVERIFY(!symbol.bars.isEmpty());
    if (modules.isValid())
        QCOMPARE(QSize(symbol.moduleColumns, symbol.moduleRows), modules);
    else
        QVERIFY(symbol.moduleColumns > 0 && symbol.moduleRows > 1);
    // Square symbologies must come out with as many module rows as columns.
    if (BarcodeSymbology::isSquare(symbology))
        QCOMPARE(symbol.moduleColumns, symbol.moduleRows);
}

void TestBarcodeEngine::refusals_data()
{
    QTest::addColumn<int>("symbology");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("codabarStartStop");
    QTest::addColumn<BarcodeSymbol::Failure>("failure");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("textStart");

    // A well-formed Codabar start and stop setting, for the rows that do not test it.
    const QString startStop = QStringLiteral("A&B");
    const auto mismatch = BarcodeSymbol::Failure::LengthMismatch;
    const auto data = BarcodeSymbol::Failure::Data;
    const auto library = BarcodeSymbol::Failure::Library;
    // A length mismatch names the required and actual lengths; EAN-13 wants 12 digits, given
    // without its check digit.
    QTest::newRow("EAN-13 with 13 digits")
        << 13 << "1234567890128" << startStop << mismatch << "Barcode"
        << "Mismatch between required text length (12) and actual text length (13)";
    QTest::newRow("UPC-E + 5 with 11 digits")
        << 39 << "01234561234" << startStop << mismatch << "Barcode"
        << "Mismatch between required text length (12) and actual text length (11)";
    // Data refusals are titled with BCSetTextA and the content, and their message says what is
    // wrong.
    QTest::newRow("outside Latin-1")
        << 20 << QString::fromUtf8("12 €") << startStop << data
        << QString::fromUtf8("BCSetTextA(12 €)") << "Characters outside Latin-1";
    QTest::newRow("outside Latin-1 in QR Code")
        << 58 << QString::fromUtf8("Ωmega") << startStop << data
        << QString::fromUtf8("BCSetTextA(Ωmega)") << "Characters outside Latin-1";
    QTest::newRow("lower case in Code 39") << 8 << "abc" << startStop << data << "BCSetTextA(abc)"
                                           << "Code 39 cannot encode lower case";
    QTest::newRow("UPC-E number system 2")
        << 37 << "2123456" << startStop << data << "BCSetTextA(2123456)"
        << "The UPC-E number system";
    QTest::newRow("UPC-E number system 9")
        << 38 << "912345612" << startStop << data << "BCSetTextA(912345612)"
        << "The UPC-E number system";
    QTest::newRow("add-on separator typed into EAN-13")
        << 13 << "1234567890+1" << startStop << data << "BCSetTextA(1234567890+1)"
        << "Only the digits";
    // The title stops at the first NUL character of the content, so 12, NUL, 3 is shown as 12.
    QTest::newRow("data error text up to the first zero")
        << 2 << QStringLiteral("12") + QChar(0) + QStringLiteral("3") << startStop << data
        << "BCSetTextA(12)"
        << "Only the digits";
    QTest::newRow("odd digit count in Interleaved 2 of 5")
        << 3 << "12345" << startStop << data << "BCSetTextA(12345)"
        << "Interleaved 2 of 5 needs an even";
    QTest::newRow("letters in 2 of 5") << 3 << "12AB" << startStop << data << "BCSetTextA(12AB)"
                                       << "Only the digits";
    // Malformed Codabar start and stop settings are library failures; the rows try a missing &, an
    // empty value, a start outside A to D and a start of two characters.
    QTest::newRow("Codabar start and stop without &") << 18 << "123"
                                                      << "AB" << library << "Barcode Library Error"
                                                      << "bcSetFormatA: ";
    QTest::newRow("Codabar start and stop empty") << 18 << "123"
                                                  << "" << library << "Barcode Library Error"
                                                  << "bcSetFormatA: ";
    QTest::newRow("Codabar start outside A to D") << 18 << "123"
                                                  << "E&B" << library << "Barcode Library Error"
                                                  << "bcSetFormatA: ";
    QTest::newRow("Codabar start and stop too long") << 18 << "123"
                                                     << "AA&B" << library << "Barcode Library Error"
                                                     << "bcSetFormatA: ";
    QTest::newRow("character Codabar cannot encode")
        << 18 << "12x" << startStop << data << "BCSetTextA(12x)"
        << "Error";
    QTest::newRow("unknown symbology")
        << 57 << "123" << startStop << library << "Barcode Library Error"
        << "bcSetBCType: ";
    QTest::newRow("Micro QR too long") << 97 << QString(100, QLatin1Char('9')) << startStop << data
                                       << "BCSetTextA(" + QString(100, QLatin1Char('9')) + ")"
                                       << "Error";
    // 3000 characters need more than PDF417's 30 columns and 90 rows, so creating the symbol
    // fails.
    QTest::newRow("PDF417 beyond 30 columns and 90 rows")
        << 55 << QString(3000, QLatin1Char('x')) << startStop << library << "Barcode Library Error"
        << "bcCreate: Error";
}

void TestBarcodeEngine::refusals()
{
    QFETCH(int, symbology);
    QFETCH(QString, content);
    QFETCH(QString, codabarStartStop);
    QFETCH(BarcodeSymbol::Failure, failure);
    QFETCH(QString, title);
    QFETCH(QString, textStart);

    BarcodeSettings settings;
    settings.codabarStartStop = codabarStartStop;
    const BarcodeSymbol symbol = BarcodeEngine::encode(request(symbology, content), settings);
    QCOMPARE(symbol.failure, failure);
    QCOMPARE(symbol.errorTitle, title);
    QVERIFY2(symbol.errorText.startsWith(textStart), qPrintable(symbol.errorText));
    // A refused symbol has no bars.
    QVERIFY(symbol.bars.isEmpty());
}

void TestBarcodeEngine::dataBytes_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("translateEscapes");
    QTest::addColumn<QByteArray>("expected");

    // Every line end, whether CR LF, LF or CR, becomes a single CR.
    QTest::newRow("line ends become CR") << "a\r\nb\nc\rd" << false << QByteArray("a\rb\rc\rd");
    // Characters within Latin-1 become their one-byte codes, so é is 0xE9.
    QTest::newRow("Latin-1 bytes") << QString::fromUtf8("café") << false << QByteArray("caf\xe9");
    QTest::newRow("escapes off") << "A\\nB" << false << QByteArray("A\\nB");
    QTest::newRow("every escape") << "\\a\\b\\f\\n\\r\\t\\v\\\\" << true
                                  << QByteArray("\a\b\f\n\r\t\v\\");
    // A doubled backslash is one literal backslash, so the n after it stays a letter.
    QTest::newRow("doubled backslash before n") << "A\\\\nB" << true << QByteArray("A\\nB");
    // Pairs that are not a known escape, and a lone trailing backslash, are kept as written.
    QTest::newRow("other pairs stay")
        << "C:\\data\\x41\\0" << true << QByteArray("C:\\data\\x41\\0");
    QTest::newRow("trailing backslash") << "end\\" << true << QByteArray("end\\");
}

void TestBarcodeEngine::dataBytes()
{
    QFETCH(QString, content);
    QFETCH(bool, translateEscapes);
    QFETCH(QByteArray, expected);

    const std::optional<QByteArray> bytes = BarcodeEncoding::dataBytes(content, translateEscapes);
    QVERIFY(bytes);
    QCOMPARE(*bytes, expected);
    // A character outside Latin-1, the euro sign here, makes dataBytes return no value whatever
    // comes before it.
    QVERIFY(!BarcodeEncoding::dataBytes(content + QChar(0x20ac), translateEscapes));
}

void TestBarcodeEngine::displayText_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("expected");

    // For display each escape is dropped, not turned into its control character, while a doubled
    // backslash still becomes one.
    QTest::newRow("escape dropped") << "A\\nB"
                                    << "AB";
    QTest::newRow("doubled backslash before n") << "A\\\\nB"
                                                << "A\\nB";
    QTest::newRow("every escape") << "\\a1\\b2\\f3\\n4\\r5\\t6\\v"
                                  << "123456";
    QTest::newRow("other pairs stay") << "C:\\data"
                                      << "C:\\data";
    QTest::newRow("trailing backslash") << "end\\"
                                        << "end\\";
}

void TestBarcodeEngine::displayText()
{
    QFETCH(QString, content);
    QFETCH(QString, expected);
    QCOMPARE(BarcodeEncoding::displayText(content), expected);
}

void TestBarcodeEngine::pdf417Size_data()
{
    QTest::addColumn<qint64>("length");
    QTest::addColumn<int>("ecLevel");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QSize>("expected");

    // The extremes of int test how stored values are clamped.
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    // Given one column and one row for 100 characters at level 2, the size grows to 10 columns and
    // 11 rows.
    QTest::newRow("columns follow the rows") << qint64(100) << 2 << 1 << 1 << QSize(10, 11);
    QTest::newRow("stored size already enough") << qint64(10) << 0 << 5 << 5 << QSize(5, 5);
    // Columns stop at 30, after which only rows grow: 1000 characters need 34 rows and 2000 need
    // 67.
    QTest::newRow("columns stop at 30") << qint64(1000) << 2 << 1 << 3 << QSize(30, 34);
    QTest::newRow("rows grow past 30 columns") << qint64(2000) << 2 << 1 << 3 << QSize(30, 67);
    QTest::newRow("high error level") << qint64(1) << 8 << 1 << 3 << QSize(23, 23);
    // When no size is large enough, and for huge stored values, the result is the largest size, 30
    // × 90.
    QTest::newRow("too long for any size") << qint64(100000) << 8 << 1 << 3 << QSize(30, 90);
    QTest::newRow("huge stored values") << qint64(10) << most << most << most << QSize(30, 90);
    // Negative stored values are not kept; 10 characters get 4 × 4.
    QTest::newRow("negative stored values") << qint64(10) << least << least << least << QSize(4, 4);
}

void TestBarcodeEngine::pdf417Size()
{
    QFETCH(qint64, length);
    QFETCH(int, ecLevel);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(QSize, expected);
    QCOMPARE(BarcodeEncoding::pdf417Size(length, ecLevel, columns, rows), expected);
}

void TestBarcodeEngine::layoutFillsFrame_data()
{
    QTest::addColumn<int>("symbology");
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("printText");
    QTest::addColumn<bool>("textAbove");
    QTest::addColumn<QRectF>("barsArea");

    const double frame = BarcodeLayout::frameSize;
    // With text, the bars keep barsHeight = frame × (1 − textShare − textGapShare); text above
    // moves the bars to the bottom of the frame, starting at frame − barsHeight.
    const double barsHeight
        = frame * (1.0 - BarcodeLayout::textShare - BarcodeLayout::textGapShare);
    QTest::newRow("linear without text")
        << 20 << "123" << false << false << QRectF(0, 0, frame, frame);
    QTest::newRow("linear, text below")
        << 20 << "123" << true << false << QRectF(0, 0, frame, barsHeight);
    QTest::newRow("linear, text above")
        << 20 << "123" << true << true << QRectF(0, frame - barsHeight, frame, barsHeight);
    QTest::newRow("square") << 58 << "123" << false << false << QRectF(0, 0, frame, frame);
    // A null area selects the PDF417 branch, where the bars keep their module proportions instead
    // of filling the frame.
    QTest::newRow("PDF417 keeps its aspect") << 55 << "123" << false << false << QRectF();
}

void TestBarcodeEngine::layoutFillsFrame()
{
    QFETCH(int, symbology);
    QFETCH(QString, content);
    QFETCH(bool, printText);
    QFETCH(bool, textAbove);
    QFETCH(QRectF, barsArea);

    const BarcodeSymbol symbol = BarcodeEngine::encode(request(symbology, content), {});
    QVERIFY(symbol.isValid());
    BarcodeTextOptions text;
    text.printText = printText;
    text.textAbove = textAbove;
    text.font = QFont(QStringLiteral("Liberation Sans"));
    text.text = content;
    const bool twoDimensional = BarcodeSymbology::isTwoDimensional(symbology);
    const QPainterPath path = BarcodeLayout::symbolPath(symbol, twoDimensional, text);
    const QPainterPath barsOnly = BarcodeLayout::symbolPath(symbol, twoDimensional, {});
    // With the winding fill rule, overlapping bars and glyphs fill the area they overlap instead
    // of cancelling each other out.
    QCOMPARE(path.fillRule(), Qt::WindingFill);
    const QRectF frame = BarcodeLayout::frame();
    // 1e-9 of slack on every side lets floating-point error in the path bounds pass.
    QVERIFY(frame.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(path.boundingRect()));
    if (barsArea.isNull()) {
        // Wider than high, as wide as the frame, module proportions kept.
        const QRectF bounds = barsOnly.boundingRect();
        QCOMPARE(bounds.width(), frame.width());
        QVERIFY(bounds.height() < frame.height());
        // The height of the bars counted in module widths; that it exceeds moduleRows shows that
        // each PDF417 row is taller than a module is wide.
        const double modulesHigh = bounds.height() / bounds.width() * symbol.moduleColumns;
        QVERIFY(modulesHigh > symbol.moduleRows);
        return;
    }
    if (!printText) {
        QCOMPARE(path.boundingRect(), barsArea);
        return;
    }
    // The bars fill their area; the text lies in the band outside it, within the frame.
    const QPainterPath glyphs = path.subtracted(barsOnly);
    QVERIFY(!glyphs.isEmpty());
    const QRectF textBounds = glyphs.boundingRect();
    QVERIFY(!textBounds.intersects(barsArea));
    QVERIFY(textAbove ? textBounds.bottom() <= barsArea.top()
                      : textBounds.top() >= barsArea.bottom());
    // The text must be centred on the frame within 0.05.
    QVERIFY(qAbs(textBounds.center().x() - frame.center().x()) < 0.05);
}

QTEST_MAIN(TestBarcodeEngine)
#include "tst_barcodeengine.moc"
