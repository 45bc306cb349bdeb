/*
 * Reads small xlsx packages, built with xlsxPackage or zipParts, through XlsxReader from an
 * in-memory buffer and checks the Workbook::Book it fills. The tests cover cell values and types,
 * cell formats, the XML forms the reader accepts, text encodings of parts, workbook settings,
 * package layout and the rejection of damaged input. readXlsx seeds every book with one sheet. A
 * successful read leaves only the file's own sheets, while damagedFiles expects that seeded sheet
 * to be all that remains after a failure.
 */
#include "zipparts.h"

#include "data/xlsx/xlsxpackage.h"
#include "data/xlsx/xlsxreader.h"

#include <QBuffer>
#include <QTest>

using Workbook::CellType;

namespace {

// Three shared strings, addressed by index from t="s" cells. Index 1 joins its two rich-text runs
// and drops the phonetic run. Index 2 carries an escaped carriage return.
const QByteArray sharedStrings
    = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<si><t>plain</t></si>"
      "<si><r><rPr><b/></rPr><t xml:space=\"preserve\">rich </t></r><r><t>text</t></r>"
      "<rPh sb=\"0\" eb=\"1\"><t>phonetic</t></rPh></si>"
      "<si><t>line_x000D_break</t></si>"
      "</sst>";

// The one cellStyleXfs entry must not count as a cell format. The three cellXfs entries become
// formats 0 to 2. Format 1 uses custom number format 164, and format 2's centerContinuous is
// expected to read as Merge.
const QByteArray styles
    = "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"0.0&quot; kg&quot;\"/></numFmts>"
      "<cellStyleXfs count=\"1\"><xf numFmtId=\"3\"><alignment horizontal=\"right\"/></xf>"
      "</cellStyleXfs>"
      "<cellXfs count=\"3\"><xf numFmtId=\"0\"/>"
      "<xf numFmtId=\"164\" applyNumberFormat=\"1\"><alignment horizontal=\"center\" "
      "vertical=\"top\"/></xf>"
      "<xf numFmtId=\"14\"><alignment horizontal=\"centerContinuous\"/></xf></cellXfs>"
      "</styleSheet>";

// Everything the tests inspect after one read. error holds the reader's message, so QVERIFY2 can
// print it.
struct ReadResult
{
    bool ok = false;
    QString error;
    Workbook::Book book;
};

// Wraps the bytes in a read-only QBuffer and runs one XlsxReader over it. The result's ok flag
// comes straight from read(), and the error text is captured whether or not the read succeeded.
ReadResult readXlsx(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ReadResult result;
    // The book starts with content that a failed read must leave alone.
    Workbook::Sheet before;
    before.name = QStringLiteral("before");
    result.book.sheets.append(before);
    XlsxReader reader(&buffer);
    result.ok = reader.read(&result.book);
    result.error = reader.errorString();
    return result;
}

} // namespace

class tst_XlsxReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cellValues();
    void cellFormats();
    void xmlSpellings_data();
    void xmlSpellings();
    void partEncodings_data();
    void partEncodings();
    void workbookSettings();
    void packageLayout();
    void damagedFiles_data();
    void damagedFiles();
};

void tst_XlsxReader::cellValues()
{
    // The three rows use shared, rich, number, boolean, error, inline, formula and date cells. The
    // fourth row has no references and lands in row 4, filling A and then B.
    const QByteArray sheet
        = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
          "<c r=\"C1\" t=\"s\"><v>2</v></c></row>"
          "<row r=\"2\"><c r=\"A2\"><v>-1.5E3</v></c><c r=\"B2\" t=\"b\"><v>1</v></c>"
          "<c r=\"C2\" t=\"e\"><v>#DIV/0!</v></c><c r=\"D2\" t=\"e\"><v>#SPILL!</v></c></row>"
          "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>inline</t></is></c>"
          "<c r=\"B3\" t=\"str\"><f>A1&amp;\"!\"</f><v>plain!</v></c>"
          "<c r=\"C3\"><f>1+1</f><v>2</v></c><c r=\"D3\" t=\"b\"><v>0</v></c></row>"
          // Cells and rows without references follow the previous ones.
          "<row><c><v>7</v></c><c t=\"d\"><v>2024-02-29T12:00:00</v></c></row>"
          // Formatted empty cells do not widen the used range.
          "<row r=\"9\"><c r=\"Z9\" s=\"1\"/></row>";
    const ReadResult result = readXlsx(
        xlsxPackage({sheet}, {{"xl/sharedStrings.xml", sharedStrings}, {"xl/styles.xml", styles}}));
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.book.sheets.size(), 1);
    const Workbook::Sheet &s = result.book.sheets.at(0);
    QCOMPARE(s.name, QStringLiteral("Sheet1"));
    // Rows 1 to 4 and columns A to D are used. Z9 has a style but no value, so it adds neither.
    QCOMPARE(s.rowCount, 4);
    QCOMPARE(s.columnCount, 4);

    QCOMPARE(s.cell(0, 0)->text, QStringLiteral("plain"));
    QCOMPARE(s.cell(0, 1)->text, QStringLiteral("rich text"));
    QCOMPARE(s.cell(0, 2)->text, QStringLiteral("line\rbreak"));
    QCOMPARE(s.cell(1, 0)->type, CellType::Number);
    // The exponent form -1.5E3 reads as -1500.
    QCOMPARE(s.cell(1, 0)->number, -1500.0);
    QCOMPARE(s.cell(1, 1)->type, CellType::Boolean);
    QCOMPARE(s.cell(1, 1)->boolean, true);
    QCOMPARE(s.cell(1, 2)->type, CellType::Error);
    // #DIV/0! is stored as error code 7, the same code XlTableModel::errorText turns back into
    // this text.
    QCOMPARE(s.cell(1, 2)->errorCode, 7);
    QCOMPARE(s.cell(1, 3)->type, CellType::String);
    // #SPILL! has no error code here, so the cell keeps it as a plain string instead of failing.
    QCOMPARE(s.cell(1, 3)->text, QStringLiteral("#SPILL!"));
    QCOMPARE(s.cell(2, 0)->text, QStringLiteral("inline"));
    // A str formula cell shows its cached value, not the formula.
    QCOMPARE(s.cell(2, 1)->text, QStringLiteral("plain!"));
    QCOMPARE(s.cell(2, 2)->number, 2.0);
    QCOMPARE(s.cell(2, 3)->boolean, false);
    QCOMPARE(s.cell(3, 0)->number, 7.0);
    QCOMPARE(s.cell(3, 1)->number, 45351.5);
    // Z9 is the 26th column of row 9, so its zero-based position is (8, 25). The cell exists with
    // its style index even though it never widened the used range.
    QCOMPARE(s.cell(8, 25)->type, CellType::Blank);
    QCOMPARE(s.cell(8, 25)->formatIndex, 1);
}

void tst_XlsxReader::cellFormats()
{
    const ReadResult result = readXlsx(xlsxPackage(
        {"<row r=\"1\"><c r=\"A1\" s=\"1\"><v>1</v></c></row>"}, {{"xl/styles.xml", styles}}));
    QVERIFY2(result.ok, qPrintable(result.error));
    const Workbook::Book &book = result.book;
    QCOMPARE(book.formats.size(), 3); // the cell style formats are not cell formats
    QCOMPARE(book.formats.at(0).numberFormatId, 0);
    QCOMPARE(book.formats.at(0).horizontalAlignment, Workbook::HorizontalAlignment::General);
    QCOMPARE(book.formats.at(0).verticalAlignment, Workbook::VerticalAlignment::Bottom);
    QCOMPARE(book.formats.at(1).numberFormatId, 164);
    QCOMPARE(book.formats.at(1).horizontalAlignment, Workbook::HorizontalAlignment::Center);
    QCOMPARE(book.formats.at(1).verticalAlignment, Workbook::VerticalAlignment::Top);
    QCOMPARE(book.formats.at(2).horizontalAlignment, Workbook::HorizontalAlignment::Merge);
    // The &quot; entities in formatCode come back as plain quotes.
    QCOMPARE(book.customNumberFormat(164), QStringLiteral("0.0\" kg\""));
    // Identifier 14 is built in and has no entry in numFmts, so no custom text exists for it.
    QCOMPARE(book.customNumberFormat(14), QString());
}

void tst_XlsxReader::xmlSpellings_data()
{
    // The worksheet body and what cell A1 then shows (numbers as QString::number gives them).
    QTest::addColumn<QByteArray>("sheetData");
    QTest::addColumn<QString>("expected");
    // Covers the five predefined entities plus one decimal and one hexadecimal character
    // reference.
    QTest::newRow("references") << QByteArray(
        "<row><c r=\"A1\" t=\"str\"><v>a &lt;b&gt; &amp; &quot;&apos; &#233;&#x20AC;</v></c></row>")
                                << QStringLiteral("a <b> & \"' é€");
    QTest::newRow("character data") << QByteArray(
        "<row><c r=\"A1\" t=\"inlineStr\"><is><t>x<![CDATA[<raw> & ]]>y</t></is></c></row>")
                                    << QStringLiteral("x<raw> & y");
    // The commented-out cell holds 9. The expected 5 shows that comments are skipped and that a
    // processing instruction inside the cell is ignored.
    QTest::newRow("comments and instructions")
        << QByteArray("<row r=\"1\"><!-- <c r=\"A1\"><v>9</v></c> --><c r=\"A1\"><?pi x?><v>5</v>"
                      "</c></row>")
        << QStringLiteral("5");
    QTest::newRow("namespace prefixes")
        << QByteArray("<x:row r=\"1\"><x:c r=\"A1\" x:t=\"inlineStr\"><x:is><x:t>prefixed</x:t>"
                      "</x:is></x:c></x:row>")
        << QStringLiteral("prefixed");
    // Covers single quotes, blanks around '=' and before '>', and an unknown attribute whose
    // quoted value contains '>'.
    QTest::newRow("quoting and spaces")
        << QByteArray("<row ><c  r = 'A1' x=\"a>b\" t='str' ><v >quoted</v ></c></row>")
        << QStringLiteral("quoted");
    QTest::newRow("number with sign and blanks")
        << QByteArray("<row><c r=\"A1\"><v> +2.5 </v></c></row>") << QStringLiteral("2.5");
    // Row 2 comes before row 1, and A1 appears twice. The later A1 replaces the earlier one.
    QTest::newRow("out of order, the last one wins")
        << QByteArray("<row r=\"2\"><c r=\"B2\"><v>1</v></c></row><row r=\"1\"><c r=\"A1\"><v>2</v>"
                      "</c><c r=\"A1\"><v>3</v></c></row>")
        << QStringLiteral("3");
}

void tst_XlsxReader::xmlSpellings()
{
    QFETCH(QByteArray, sheetData);
    QFETCH(QString, expected);
    const ReadResult result = readXlsx(xlsxPackage({sheetData}));
    QVERIFY2(result.ok, qPrintable(result.error));
    const Workbook::Cell *cell = result.book.sheets.at(0).cell(0, 0);
    QVERIFY(cell);
    QCOMPARE(cell->type == CellType::Number ? QString::number(cell->number) : cell->text, expected);
}

void tst_XlsxReader::partEncodings_data()
{
    QTest::addColumn<QByteArray>("part");
    const QString sheet = QStringLiteral(
        "<worksheet><sheetData><row><c r=\"A1\" t=\"inlineStr\"><is><t>Grüße</t></is></c></row>"
        "</sheetData></worksheet>");
    // The QString's UTF-16 code units, taken as raw bytes in host order and without a byte order
    // mark.
    const QByteArray utf16(reinterpret_cast<const char *>(sheet.utf16()), sheet.size() * 2);
    QTest::newRow("UTF-8 with byte order mark") << "\xEF\xBB\xBF" + sheet.toUtf8();
    QTest::newRow("UTF-16") << "\xFF\xFE" + utf16;
    // toLatin1 writes ü and ß as single bytes, so only the encoding declaration lets the reader
    // decode them.
    QTest::newRow("declared Latin-1")
        << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + sheet.toLatin1();
}

void tst_XlsxReader::partEncodings()
{
    QFETCH(QByteArray, part);
    // The sheet body is empty, and the extra part named as the first worksheet supplies the whole
    // worksheet in one of the encodings above.
    const ReadResult result
        = readXlsx(xlsxPackage({QByteArray()}, {{"xl/worksheets/sheet1.xml", part}}));
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.book.sheets.at(0).cell(0, 0)->text, QStringLiteral("Grüße"));
}

void tst_XlsxReader::workbookSettings()
{
    const ReadResult result = readXlsx(
        // The declared used range is only a hint: a false one neither fails nor costs memory.
        xlsxPackage({"</sheetData><dimension ref=\"A1:XFD1048576\"/><sheetData>",
                     "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"},
                    {},
                    "<workbookPr date1904=\"1\"/><bookViews><workbookView activeTab=\"1\"/>"
                    "<workbookView activeTab=\"0\"/></bookViews>"));
    QVERIFY2(result.ok, qPrintable(result.error));
    // Two sheet bodies give two sheets, named Sheet1 and Sheet2.
    QCOMPARE(result.book.sheets.size(), 2);
    QCOMPARE(result.book.sheets.at(1).name, QStringLiteral("Sheet2"));
    // With two workbookView entries, the first one's activeTab of 1 is the one expected.
    QCOMPARE(result.book.activeSheet, 1);
    QVERIFY(result.book.date1904);
    // The first sheet has no rows, so its rowCount stays 0 even though the declared range claims
    // every row and column.
    QCOMPARE(result.book.sheets.at(0).rowCount, 0);
}

// The workbook part is found through the package relationships, targets may be absolute, and
// part names ignore letter case.
void tst_XlsxReader::packageLayout()
{
    const QByteArray relationshipsNamespace
        = "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"";
    const QList<ZipPart> parts = {
        {"_rels/.rels", "<Relationships " + relationshipsNamespace
                            + "><Relationship Id=\"r1\" Type=\"http://schemas.openxmlformats.org/"
                              "officeDocument/2006/relationships/officeDocument\" "
                              "Target=\"book/main.xml\"/></Relationships>"},
        {"book/main.xml", "<workbook xmlns:r=\"urn:r\"><sheets><sheet name=\"Data\" "
                          "r:id=\"s1\"/></sheets></workbook>"},
        {"book/_rels/main.xml.rels",
         "<Relationships " + relationshipsNamespace
             + "><Relationship Id=\"s1\" Type=\"worksheet\" Target=\"/Sheets/One.xml\"/>"
               "</Relationships>"},
        {"sheets/one.xml", "<worksheet><sheetData><row r=\"2\"><c r=\"B2\" t=\"inlineStr\"><is>"
                           "<t>found</t></is></c></row></sheetData></worksheet>"},
    };
    const ReadResult result = readXlsx(zipParts(parts));
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.book.sheets.size(), 1);
    QCOMPARE(result.book.sheets.at(0).name, QStringLiteral("Data"));
    // B2 is found at zero-based position (1, 1).
    QCOMPARE(result.book.sheets.at(0).cell(1, 1)->text, QStringLiteral("found"));
}

void tst_XlsxReader::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // A valid package, cut in half below for the truncated case.
    const QByteArray good = xlsxPackage({"<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"});
    QTest::newRow("not a zip") << QByteArray("PK\x03\x04 but nothing more");
    QTest::newRow("truncated") << good.left(good.size() / 2);
    QTest::newRow("no workbook") << zipParts({{"xl/other.xml", "<x/>"}});
    // The cell element is never closed before </row>.
    QTest::newRow("malformed sheet") << xlsxPackage({"<row r=\"1\"><c r=\"A1\"><v>1</v></row>"});
    // Index 5 is past the three shared strings, which run from 0 to 2.
    QTest::newRow("shared string out of range") << xlsxPackage(
        {"<row><c r=\"A1\" t=\"s\"><v>5</v></c></row>"}, {{"xl/sharedStrings.xml", sharedStrings}});
    // Row numbers in cell references start at 1, so A0 is rejected.
    QTest::newRow("row zero") << xlsxPackage({"<row><c r=\"A0\"><v>1</v></c></row>"});
    // XFE is one column past XFD, and 1048577 in the next row is one row past 1048576.
    QTest::newRow("column beyond XFD") << xlsxPackage({"<row><c r=\"XFE1\"><v>1</v></c></row>"});
    QTest::newRow("row beyond limit") << xlsxPackage({"<row r=\"1048577\"><c><v>1</v></c></row>"});
    QTest::newRow("number that is not one")
        << xlsxPackage({"<row><c r=\"A1\"><v>twelve</v></c></row>"});
    // The text "inf" must not be accepted as a number.
    QTest::newRow("infinite number") << xlsxPackage({"<row><c r=\"A1\"><v>inf</v></c></row>"});
    QTest::newRow("bad date") << xlsxPackage({"<row><c r=\"A1\" t=\"d\"><v>soon</v></c></row>"});
    QTest::newRow("unknown reference")
        << xlsxPackage({"<row><c r=\"A1\" t=\"str\"><v>&bogus;</v></c></row>"});
    QTest::newRow("unterminated attribute") << xlsxPackage({"<row><c r=\"A1><v>1</v></c></row>"});
    // The row opens with prefix x and closes with prefix y.
    QTest::newRow("prefix mismatch") << xlsxPackage({"<x:row><c r=\"A1\"><v>1</v></c></y:row>"});
    // Entities of a document type could expand without bound; the parts never declare one.
    QTest::newRow("document type") << xlsxPackage(
        {QByteArray()}, {{"xl/worksheets/sheet1.xml",
                          "<!DOCTYPE w [<!ENTITY a \"aaaa\">]><worksheet><sheetData><row><c "
                          "r=\"A1\" t=\"str\"><v>&a;</v></c></row></sheetData></worksheet>"}});
    QTest::newRow("unknown encoding") << xlsxPackage(
        {QByteArray()},
        {{"xl/worksheets/sheet1.xml", "<?xml version=\"1.0\" encoding=\"x-none\"?><worksheet/>"}});
    QTest::newRow("shared strings cut off")
        << xlsxPackage({"<row><c r=\"A1\" t=\"s\"><v>0</v></c></row>"},
                       {{"xl/sharedStrings.xml", "<sst><si><t>a"}});
    // A part that unpacks beyond the limit from a few hundred kilobytes.
    QByteArray bomb = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";
    // The padding alone is maxPartSize bytes, so with the row in front the unpacked part is over
    // the limit.
    bomb += QByteArray(XlsxPackage::maxPartSize, ' ');
    QTest::newRow("zip bomb") << xlsxPackage({bomb});
}

void tst_XlsxReader::damagedFiles()
{
    QFETCH(QByteArray, bytes);
    const ReadResult result = readXlsx(bytes);
    // Each row must fail with a message and leave the seeded sheet as the book's only sheet.
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(result.book.sheets.size(), 1);
    QCOMPARE(result.book.sheets.at(0).name, QStringLiteral("before"));
}

QTEST_GUILESS_MAIN(tst_XlsxReader)
#include "tst_xlsxreader.moc"
