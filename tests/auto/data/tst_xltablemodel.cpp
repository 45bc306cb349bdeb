/*
 * Writes xlsx packages to a temporary directory, opens them in XlTableModel and checks what the
 * model shows. It covers display texts, alignments, header texts, switching sheets, a failed open,
 * agreement between the xls and xlsx fixtures, and error texts. initTestCase builds one shared
 * workbook whose cells use the style indexes below, and fixes the locale so that number texts
 * compare exactly. The model's first constructor argument is true for every xlsx model here and
 * false for every xls one.
 */
#include "zipparts.h"

#include "data/tables/xltablemodel.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Cell formats 1 to 4 give the cells their styles. Format 1 uses custom format 170 with centre and
// top alignment. Format 2 uses built-in 4 with justify and centre. Format 3 pairs fill with
// distributed. Format 4 uses built-in 10 with right alignment.
const QByteArray styles
    = "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<numFmts><numFmt numFmtId=\"170\" formatCode=\"0.0&quot; kg&quot;\"/></numFmts>"
      "<cellXfs><xf numFmtId=\"0\"/>"
      "<xf numFmtId=\"170\"><alignment horizontal=\"center\" vertical=\"top\"/></xf>"
      "<xf numFmtId=\"4\"><alignment horizontal=\"justify\" vertical=\"center\"/></xf>"
      "<xf numFmtId=\"0\"><alignment horizontal=\"fill\" vertical=\"distributed\"/></xf>"
      "<xf numFmtId=\"10\"><alignment horizontal=\"right\"/></xf>"
      "</cellXfs></styleSheet>";

// Builds one inline-string cell element. The text is inserted as it is, so callers pass text
// without characters that need XML escaping.
QString inlineCell(const char *reference, const char *text)
{
    return QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t>%2</t></is></c>")
        .arg(QLatin1String(reference), QString::fromUtf8(text));
}

} // namespace

class tst_XlTableModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cellTexts();
    void alignments_data();
    void alignments();
    void headerTexts();
    void sheets();
    void emptyActiveSheet();
    void failedOpen();
    void xlsAndXlsxAgree();
    void secondProducer_data();
    void secondProducer();
    void errorTexts_data();
    void errorTexts();

private:
    QString writeWorkbook(const QByteArray &bytes);

    QTemporaryDir m_dir;
    QString m_workbook;
};

// The static counter gives each call its own name (book1.xlsx, book2.xlsx, and so on), so earlier
// workbooks stay on disk. Returns an empty path if the write fails.
QString tst_XlTableModel::writeWorkbook(const QByteArray &bytes)
{
    static int counter = 0;
    const QString path = m_dir.filePath(QStringLiteral("book%1.xlsx").arg(++counter));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

void tst_XlTableModel::initTestCase()
{
    // US English makes the expected texts use a comma to group thousands and a point for decimals.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(m_dir.isValid());
    const QString rows
        = "<row r=\"1\">" + inlineCell("A1", "Name") + inlineCell("B1", "Weight")
          + "<c r=\"C1\" s=\"2\"><v>1234.5</v></c><c r=\"D1\" t=\"b\"><v>1</v></c></row>"
          + "<row r=\"2\">" + inlineCell("A2", "Box")
          + "<c r=\"B2\" s=\"1\"><v>2.25</v></c><c r=\"C2\"><v>3</v></c>"
            "<c r=\"D2\" t=\"e\"><v>#DIV/0!</v></c><c r=\"E2\" s=\"3\"><v>1</v></c>"
            "<c r=\"F2\" s=\"4\"><v>0.5</v></c></row>";
    m_workbook = writeWorkbook(xlsxPackage({rows.toUtf8()}, {{"xl/styles.xml", styles}}));
    QVERIFY(!m_workbook.isEmpty());
}

void tst_XlTableModel::cellTexts()
{
    // The workbook has two rows, and F2 is its last column, so the model is 2 by 6.
    XlTableModel model(true);
    QSignalSpy resets(&model, &XlTableModel::modelReset);
    QVERIFY(model.open(m_workbook));
    QCOMPARE(resets.count(), 1);
    QCOMPARE(model.fileName(), m_workbook);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), 6);
    QCOMPARE(model.headerData(5, Qt::Horizontal).toString(), QStringLiteral("F"));
    // Vertical headers count rows from 1, so row index 1 shows 2.
    QCOMPARE(model.headerData(1, Qt::Vertical).toInt(), 2);
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignLeft | Qt::AlignVCenter));

    // Built-in 4 shows 1234.5 as 1,234.50. Custom 170 rounds 2.25 to one decimal and adds " kg".
    // Built-in 10 shows 0.5 as 50.00%. Missing cells show empty text.
    const QStringList expected[] = {{"Name", "Weight", "1,234.50", "True", "", ""},
                                    {"Box", "2.3 kg", "3", "#DIV/0!", "1", "50.00%"}};
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 6; ++column)
            QCOMPARE(model.index(row, column).data().toString(), expected[row].at(column));
    }
}

void tst_XlTableModel::alignments_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("alignment");

    // General alignment puts text on the left and numbers on the right, and an unset vertical
    // alignment means bottom.
    QTest::newRow("general text") << 0 << 0 << int(Qt::AlignLeft | Qt::AlignBottom);
    QTest::newRow("general number") << 1 << 2 << int(Qt::AlignRight | Qt::AlignBottom);
    QTest::newRow("centre top") << 1 << 1 << int(Qt::AlignHCenter | Qt::AlignTop);
    QTest::newRow("justify centre") << 0 << 2 << int(Qt::AlignJustify | Qt::AlignVCenter);
    // Fill and distributed are not carried over, so the cell gets the same left and
    // vertical-centre value as a missing cell.
    QTest::newRow("fill distributed") << 1 << 4 << int(Qt::AlignLeft | Qt::AlignVCenter);
    QTest::newRow("right") << 1 << 5 << int(Qt::AlignRight | Qt::AlignBottom);
    QTest::newRow("no cell") << 0 << 5 << int(Qt::AlignLeft | Qt::AlignVCenter);
}

void tst_XlTableModel::alignments()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, alignment);

    XlTableModel model(true);
    QVERIFY(model.open(m_workbook));
    QCOMPARE(model.index(row, column).data(Qt::TextAlignmentRole).toInt(), alignment);
}

void tst_XlTableModel::headerTexts()
{
    const QString row = "<row r=\"1\">" + inlineCell("A1", "Sales") + inlineCell("B1", "sales")
                        + inlineCell("D1", "Sales1") + inlineCell("E1", "C") + "</row><row r=\"2\">"
                        + inlineCell("A2", "x") + "</row>";
    // With 1 as the second argument, sheet row 1 supplies the horizontal headers and one data row
    // remains.
    XlTableModel model(true, 1);
    QVERIFY(model.open(writeWorkbook(xlsxPackage({row.toUtf8()}))));
    QCOMPARE(model.rowCount(), 1);
    QStringList headers;
    for (int column = 0; column < model.columnCount(); ++column)
        headers.append(model.headerData(column, Qt::Horizontal).toString());
    // The five headers come from Sales, sales, empty C, Sales1 and C. A clash, checked
    // case-insensitively, appends 1: sales becomes sales1, which makes Sales1 become Sales11. The
    // empty column takes its letter C, so the later C becomes C1.
    QCOMPARE(headers, (QStringList{"Sales", "sales1", "C", "Sales11", "C1"}));
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("x"));
}

void tst_XlTableModel::sheets()
{
    const QByteArray first = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";
    const QByteArray third = "<row r=\"3\"><c r=\"B3\"><v>3</v></c></row>";
    XlTableModel model(true);
    // The middle sheet is empty. It is left out of sheetNames, yet sheet indexes still count it,
    // so Sheet3 is sheet 2.
    QVERIFY(model.open(writeWorkbook(xlsxPackage({first, "", third}))));
    QCOMPARE(model.sheetNames(), (QStringList{"Sheet1", "Sheet3"}));
    QCOMPARE(model.currentSheet(), 0);

    QSignalSpy resets(&model, &XlTableModel::modelReset);
    QVERIFY(model.selectSheet(QStringLiteral("Sheet3")));
    QCOMPARE(resets.count(), 1);
    QCOMPARE(model.currentSheet(), 2);
    // B3 is the only cell, but the rows still count from row 1, giving 3.
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.index(2, 1).data().toString(), QStringLiteral("3"));

    // Only successful selections reset the model. The unknown name and index 3 leave the reset
    // count at 2.
    QVERIFY(!model.selectSheet(QStringLiteral("Nothing")));
    QVERIFY(model.selectSheetAt(1));
    // An empty sheet can still be selected by index, and it shows no rows.
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.selectSheetAt(3));
    QCOMPARE(resets.count(), 2);

    // Opening another file resets the model to that file's sheet.
    QVERIFY(model.open(m_workbook));
    QCOMPARE(resets.count(), 3);
    QCOMPARE(model.rowCount(), 2);
}

void tst_XlTableModel::emptyActiveSheet()
{
    const QByteArray data = "<row r=\"2\"><c r=\"C2\"><v>5</v></c></row>";
    XlTableModel model(true);
    // The active tab points at the empty second sheet, and the model is expected to settle on
    // index 2, the sheet that holds data.
    QVERIFY(model.open(writeWorkbook(xlsxPackage(
        {"", "", data}, {}, "<bookViews><workbookView activeTab=\"1\"/></bookViews>"))));
    QCOMPARE(model.currentSheet(), 2);
    // C2 is the only cell, and rows and columns count from A1, giving 2 by 3.
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), 3);
}

void tst_XlTableModel::failedOpen()
{
    XlTableModel model(true);
    QVERIFY(model.open(m_workbook));
    QSignalSpy resets(&model, &XlTableModel::modelReset);
    // A failed open still resets the model once, then leaves it empty, without a file name and
    // with an error message.
    QVERIFY(!model.open(writeWorkbook("PK\x03\x04 damaged")));
    QCOMPARE(resets.count(), 1);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
    QVERIFY(model.fileName().isEmpty());
    QVERIFY(!model.errorString().isEmpty());
    QVERIFY(!model.open(m_dir.filePath(QStringLiteral("missing.xls"))));
    QVERIFY(!model.open(writeWorkbook("just text")));
}

// The same workbook saved in both formats shows the same texts with the same alignments.
void tst_XlTableModel::xlsAndXlsxAgree()
{
    const QString fixtures = QStringLiteral(TESSALY_WORKBOOK_FIXTURES);
    XlTableModel xls(false);
    XlTableModel xlsx(true);
    QVERIFY2(xls.open(fixtures + QStringLiteral("/sample.xls")), qPrintable(xls.errorString()));
    QVERIFY2(xlsx.open(fixtures + QStringLiteral("/sample.xlsx")), qPrintable(xlsx.errorString()));
    QCOMPARE(xls.sheetNames(), xlsx.sheetNames());
    QCOMPARE(xls.sheetNames().size(), 2);
    for (const QString &sheet : xlsx.sheetNames()) {
        QVERIFY(xls.selectSheet(sheet));
        QVERIFY(xlsx.selectSheet(sheet));
        QCOMPARE(xls.rowCount(), xlsx.rowCount());
        QCOMPARE(xls.columnCount(), xlsx.columnCount());
        for (int row = 0; row < xlsx.rowCount(); ++row) {
            for (int column = 0; column < xlsx.columnCount(); ++column) {
                const QModelIndex a = xls.index(row, column);
                const QModelIndex b = xlsx.index(row, column);
                QCOMPARE(a.data().toString(), b.data().toString());
                QCOMPARE(a.data(Qt::TextAlignmentRole).toInt(),
                         b.data(Qt::TextAlignmentRole).toInt());
            }
        }
    }
    // A few cells pin down what both agree on.
    QVERIFY(xlsx.selectSheetAt(0));
    QCOMPARE(xlsx.index(1, 1).data().toString(), QStringLiteral("1234.50"));
    QCOMPARE(xlsx.index(9, 1).data().toString(), QStringLiteral("Grüße, Ελλάδα, 日本 €"));
}

void tst_XlTableModel::secondProducer_data()
{
    // Another program's files keep their own formats at identifiers from 50 on in xls; in xlsx
    // it picks built-in identifiers where it knows an equal one, so the blank after a positive
    // "#,##0 ;(#,##0)" survives only in xls.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("xlsText");
    QTest::addColumn<QString>("xlsxText");
    QTest::newRow("d-mmm-yy") << 1 << "29-Feb-24"
                              << "29-Feb-24";
    QTest::newRow("m/d/yy h:mm") << 2 << "2/29/24 13:45"
                                 << "2/29/24 13:45";
    QTest::newRow("negative in parentheses") << 3 << "(1,234)"
                                             << "(1,234)";
    QTest::newRow("positive with blank") << 4 << "1,234,567 "
                                         << "1,234,567";
    QTest::newRow("percent") << 5 << "12.5%"
                             << "12.5%";
    QTest::newRow("long date") << 6 << "February 29, 2024"
                               << "February 29, 2024";
    QTest::newRow("time") << 7 << "3:05 PM"
                          << "3:05 PM";
    QTest::newRow("three decimals") << 8 << "3.142"
                                    << "3.142";
    QTest::newRow("fraction") << 9 << "3 3/4"
                              << "3 3/4";
    QTest::newRow("built-in 4") << 11 << "1,234.50"
                                << "1,234.50";
    QTest::newRow("text format keeps the number") << 12 << "42"
                                                  << "42";
}

void tst_XlTableModel::secondProducer()
{
    QFETCH(int, row);
    QFETCH(QString, xlsText);
    QFETCH(QString, xlsxText);
    const QString fixtures = QStringLiteral(TESSALY_WORKBOOK_FIXTURES);
    XlTableModel xls(false);
    XlTableModel xlsx(true);
    QVERIFY2(xls.open(fixtures + QStringLiteral("/formats-gnumeric.xls")),
             qPrintable(xls.errorString()));
    QVERIFY2(xlsx.open(fixtures + QStringLiteral("/formats-gnumeric.xlsx")),
             qPrintable(xlsx.errorString()));
    // Column 1 holds the formatted values, one format per listed row.
    QCOMPARE(xls.index(row, 1).data().toString(), xlsText);
    QCOMPARE(xlsx.index(row, 1).data().toString(), xlsxText);
}

void tst_XlTableModel::errorTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    QTest::newRow("null") << 0 << "#NULL!";
    QTest::newRow("div") << 7 << "#DIV/0!";
    QTest::newRow("value") << 15 << "#VALUE!";
    QTest::newRow("ref") << 23 << "#REF!";
    QTest::newRow("name") << 29 << "#NAME?";
    QTest::newRow("num") << 36 << "#NUM!";
    QTest::newRow("na") << 42 << "#N/A";
    // Code 255 shows as empty text. A code without a name, such as 43, shows as #UNKNOWN followed
    // by the number.
    QTest::newRow("none") << 255 << "";
    QTest::newRow("other") << 43 << "#UNKNOWN43";
}

void tst_XlTableModel::errorTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(XlTableModel::errorText(code), text);
}

QTEST_GUILESS_MAIN(tst_XlTableModel)
#include "tst_xltablemodel.moc"
