/*
 * Tests the CSV stack at three levels. CsvRowParser splits one row into fields. CsvRowIndex scans
 * raw bytes for row start offsets, the widest row and UTF-8 validity. CsvTableModel opens a file
 * and serves cells, headers and errors through the item model interface. The index is fed both in
 * one append() and one byte at a time, so a quote, escape or multibyte sequence split across calls
 * must give the same result. Model tests write their input into a shared temporary folder under a
 * new numbered name each time and then open it. The error tests watch errorOccurred and modelReset
 * with signal spies.
 */
#include "data/csv/csvrowindex.h"
#include "data/csv/csvrowparser.h"
#include "data/csv/csvtablemodel.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class tst_CsvTableModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function, so a temporary folder that failed to be created fails each
    // test at its start.
    void init();
    void rowFields_data();
    void rowFields();
    void rowIndex_data();
    void rowIndex();
    void utf8Check_data();
    void utf8Check();
    void table();
    void columnCount_data();
    void columnCount();
    void headerRows();
    void encoding_data();
    void encoding();
    void missingFile();
    void unopenableFile();
    void readFailureReportedOnce();

private:
    QString writeFile(const QByteArray &contents);

    QTemporaryDir m_dir;
};

void tst_CsvTableModel::init()
{
    QVERIFY(m_dir.isValid());
}

QString tst_CsvTableModel::writeFile(const QByteArray &contents)
{
    // The counter is static, so every call across all tests writes a new file: table1.csv,
    // table2.csv and so on. A file that cannot be fully written gives an empty path, which makes
    // the following open() fail.
    static int counter = 0;
    const QString path = m_dir.filePath(QStringLiteral("table%1.csv").arg(++counter));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        return QString();
    return path;
}

void tst_CsvTableModel::rowFields_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QStringList>("fields");

    // Blanks around a field are trimmed, while quotes keep a comma, and below a line feed, inside
    // one field.
    QTest::newRow("quoted comma with blanks")
        << QByteArray("a, \"b,c\" ,d\n") << QStringList{"a", "b,c", "d"};
    QTest::newRow("doubled quote") << QByteArray("\"x\"\"y\",z") << QStringList{"x\"y", "z"};
    QTest::newRow("quoted line feed") << QByteArray("\"a\nb\",c\n") << QStringList{"a\nb", "c"};
    // A backslash escapes the next byte, both outside quotes and inside them.
    QTest::newRow("escaped comma") << QByteArray("a\\,b,c") << QStringList{"a,b", "c"};
    QTest::newRow("escape inside quotes") << QByteArray("\"a\\\"b\"") << QStringList{"a\"b"};
    QTest::newRow("no final line feed") << QByteArray("a,b") << QStringList{"a", "b"};
    // In the parser a carriage return separates fields like a comma, so a CRLF line end adds one
    // empty field after b. The index and the model do not count that field as a column.
    QTest::newRow("carriage return adds a field")
        << QByteArray("a,b\r\n") << QStringList{"a", "b", ""};
    QTest::newRow("empty middle field") << QByteArray("a,,b\n") << QStringList{"a", "", "b"};
    QTest::newRow("text after closing quote dropped")
        << QByteArray("\"ab\"cd,e") << QStringList{"ab", "e"};
    QTest::newRow("trimmed") << QByteArray("  x  ,\ty\n") << QStringList{"x", "y"};
    QTest::newRow("lone quote kept") << QByteArray("\"") << QStringList{"\""};
    QTest::newRow("empty line") << QByteArray("\n") << QStringList{""};
    // Empty input yields no fields, while a lone line feed yields one empty field.
    QTest::newRow("nothing") << QByteArray() << QStringList{};
}

void tst_CsvTableModel::rowFields()
{
    QFETCH(QByteArray, row);
    QFETCH(QStringList, fields);
    // Latin1 maps each byte to one character, so these rows test only the splitting rules.
    QCOMPARE(CsvRowParser::fields(row, CsvRowParser::Encoding::Latin1), fields);
}

// positions holds the start offset of each row followed by the end offset. For example, "a\nb\n"
// gives starts 0 and 2 plus the end 4, so n rows give n + 1 entries and an empty file gives just
// {0}. widestRow is the largest field count of any row.
void tst_CsvTableModel::rowIndex_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QList<qint64>>("positions");
    QTest::addColumn<qsizetype>("widestRow");

    QTest::newRow("two rows") << QByteArray("a\nb\n") << QList<qint64>{0, 2, 4} << qsizetype(1);
    QTest::newRow("no final line feed")
        << QByteArray("a\nbc") << QList<qint64>{0, 2, 4} << qsizetype(1);
    QTest::newRow("quoted line feed")
        << QByteArray("\"a\nb\"\nc\n") << QList<qint64>{0, 6, 8} << qsizetype(1);
    // A backslash before the line feed keeps it inside the row, so all five bytes form one row
    // ending at 5.
    QTest::newRow("escaped line feed")
        << QByteArray("a\\\nb\n") << QList<qint64>{0, 5} << qsizetype(1);
    QTest::newRow("escaped quote")
        << QByteArray("a\\\"\nb") << QList<qint64>{0, 4, 5} << qsizetype(1);
    QTest::newRow("escape inside quotes")
        << QByteArray("\"a\\\"\n\"\nb") << QList<qint64>{0, 7, 8} << qsizetype(1);
    // An empty line counts as zero fields here, although the parser returns one empty field for
    // it.
    QTest::newRow("empty lines") << QByteArray("\n\n") << QList<qint64>{0, 1, 2} << qsizetype(0);
    QTest::newRow("empty file") << QByteArray() << QList<qint64>{0} << qsizetype(0);
    QTest::newRow("only commas") << QByteArray(",,,\n1,2\n") << QList<qint64>{0, 4, 8}
                                 << qsizetype(4);
    QTest::newRow("quoted and escaped commas")
        << QByteArray("\"a,b\",c\\,d\n") << QList<qint64>{0, 11} << qsizetype(2);
    // A trailing carriage return adds no field to widestRow, which stays 2.
    QTest::newRow("line ends with carriage returns")
        << QByteArray("a,b\r\nc\r\n") << QList<qint64>{0, 5, 8} << qsizetype(2);
    // Bare carriage returns inside a row separate fields, giving three fields in one five-byte
    // row.
    QTest::newRow("carriage returns within a row")
        << QByteArray("a\rb\rc") << QList<qint64>{0, 5} << qsizetype(3);
}

void tst_CsvTableModel::rowIndex()
{
    QFETCH(QByteArray, contents);
    QFETCH(QList<qint64>, positions);

    CsvRowIndex whole;
    whole.append(contents.constData(), contents.size());
    whole.finish();
    QCOMPARE(whole.positions(), positions);
    QFETCH(qsizetype, widestRow);
    QCOMPARE(whole.widestRow(), widestRow);

    CsvRowIndex byteByByte;
    // One byte per append() checks that state carried between calls, such as an open quote or a
    // pending escape, gives the same offsets as a single append.
    for (const char byte : std::as_const(contents))
        byteByByte.append(&byte, 1);
    byteByByte.finish();
    QCOMPARE(byteByByte.positions(), positions);
    QCOMPARE(byteByByte.widestRow(), widestRow);
}

void tst_CsvTableModel::utf8Check_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("valid");

    QTest::newRow("ascii") << QByteArray("plain,text\nmore than eight bytes\n") << true;
    QTest::newRow("two and three bytes") << QByteArray("Gr\xC3\xBC\xC3\x9F"
                                                       "e \xE2\x82\xAC")
                                         << true;
    QTest::newRow("four bytes") << QByteArray("smile \xF0\x9F\x98\x80 ok") << true;
    // The invalid rows cover a Latin-1 byte, an overlong form, an encoded surrogate, a code point
    // past the Unicode range and a sequence cut off by the end of the data.
    QTest::newRow("latin-1") << QByteArray("caf\xE9 au lait") << false;
    QTest::newRow("overlong") << QByteArray("\xC0\xAF") << false;
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
    QTest::newRow("beyond unicode") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::newRow("cut at the end") << QByteArray("euro \xE2\x82") << false;
}

void tst_CsvTableModel::utf8Check()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, valid);

    CsvRowIndex whole;
    whole.append(contents.constData(), contents.size());
    whole.finish();
    QCOMPARE(whole.isValidUtf8(), valid);

    CsvRowIndex byteByByte;
    for (const char byte : std::as_const(contents))
        byteByByte.append(&byte, 1);
    byteByByte.finish();
    QCOMPARE(byteByByte.isValidUtf8(), valid);
}

void tst_CsvTableModel::table()
{
    const QString path = writeFile("x,y,z,,\n1,2,3\n4\n\"5\",\"6,5\",7,8,9");
    CsvTableModel model;
    QVERIFY(model.open(path));
    // A default-constructed model takes no header row, so all four lines are data rows.
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.columnCount(), 5); // the widest row, here the last
    QCOMPARE(model.index(3, 4).data().toString(), QStringLiteral("9"));
    // Without a header row, horizontal headers are column letters and vertical headers count rows
    // from 1.
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("A"));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("C"));
    QCOMPARE(model.headerData(0, Qt::Vertical).toInt(), 1);
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("y"));
    // Quotes are removed from cell text, and the comma inside them stays part of the value.
    QCOMPARE(model.index(3, 1).data().toString(), QStringLiteral("6,5"));
    // A row shorter than the header shows empty cells.
    QCOMPARE(model.index(2, 0).data().toString(), QStringLiteral("4"));
    QCOMPARE(model.index(2, 2).data(), QVariant(QString()));
    // Data cells report centred alignment.
    QCOMPARE(model.index(1, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    QCOMPARE(model.fileName(), path);
}

void tst_CsvTableModel::columnCount_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("columns");
    // lastOfFirstRow is the expected text in row 0's last column. It is empty when that row is
    // shorter than the column count or ends in empty fields.
    QTest::addColumn<QString>("lastOfFirstRow");

    QTest::newRow("first line only commas") << QByteArray(",,,\n1,2,3,4\n") << 4 << QString();
    QTest::newRow("first line only commas, nothing below") << QByteArray(",,,") << 4 << QString();
    QTest::newRow("empty fields at the end count") << QByteArray("a,b,,\n1,2\n") << 4 << QString();
    QTest::newRow("a later row is wider") << QByteArray("a\n1,2,3\n") << 3 << QString();
    QTest::newRow("carriage return line ends add no column")
        << QByteArray("a,b\r\n1,2\r\n") << 2 << QStringLiteral("b");
    QTest::newRow("empty lines only") << QByteArray("\n\n") << 0 << QString();
}

void tst_CsvTableModel::columnCount()
{
    QFETCH(QByteArray, contents);
    CsvTableModel model;
    QVERIFY(model.open(writeFile(contents)));
    QFETCH(int, columns);
    QCOMPARE(model.columnCount(), columns);
    QFETCH(QString, lastOfFirstRow);
    // The guard is needed because a table with zero columns has no last column to index.
    if (columns > 0)
        QCOMPARE(model.index(0, columns - 1).data().toString(), lastOfFirstRow);
}

void tst_CsvTableModel::headerRows()
{
    // The argument 1 makes the first line a header, so three lines give two data rows and row 1 is
    // Feb.
    CsvTableModel model(1);
    QVERIFY(model.open(writeFile("Month,Sales\nJan,3\nFeb,4\n")));
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Sales"));
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("Feb"));

    // Headers are named as a workbook's are: an empty title by its column, a repeated one
    // numbered.
    QVERIFY(model.open(writeFile("Month,,month\nJan,3,4\n")));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("B"));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("month1"));
}

void tst_CsvTableModel::encoding_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    QTest::newRow("utf-8") << QByteArray("Gr\xC3\xBC\xC3\x9F"
                                         "e,\xE2\x82\xAC\n")
                           << "Grüße"
                           << "€";
    QTest::newRow("utf-8 with byte order mark")
        << QByteArray("\xEF\xBB\xBFName,\xC3\xA9t\xC3\xA9\n") << "Name"
        << "été";
    QTest::newRow("latin-1") << QByteArray("Gr\xFC\xDF"
                                           "e,\xE9t\xE9\n")
                             << "Grüße"
                             << "été";
    // The stray byte on the second line makes the whole file read as Latin-1. Row 0's UTF-8 bytes
    // therefore each show as one Latin-1 character.
    QTest::newRow("utf-8 and one stray byte") << QByteArray("Gr\xC3\xBC\xC3\x9F"
                                                            "e,x\nz\xE9\n")
                                              << "Gr\u00C3\u00BC\u00C3\u009Fe"
                                              << "x";
}

void tst_CsvTableModel::encoding()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, first);
    QFETCH(QString, second);

    CsvTableModel model;
    QVERIFY(model.open(writeFile(contents)));
    QCOMPARE(model.index(0, 0).data().toString(), first);
    QCOMPARE(model.index(0, 1).data().toString(), second);
}

// A missing file makes open() fail without emitting errorOccurred and leaves no rows.
void tst_CsvTableModel::missingFile()
{
    CsvTableModel model;
    QSignalSpy errors(&model, &CsvTableModel::errorOccurred);
    QVERIFY(!model.open(m_dir.filePath(QStringLiteral("missing.csv"))));
    QCOMPARE(errors.count(), 0);
    QCOMPARE(model.rowCount(), 0);
}

// Opening a folder fails after a good file was open. The model emits one error with the title
// first and the message second, and it resets once, which drops the earlier file's rows.
void tst_CsvTableModel::unopenableFile()
{
    CsvTableModel model;
    QVERIFY(model.open(writeFile("a\nb\n")));
    QSignalSpy errors(&model, &CsvTableModel::errorOccurred);
    QSignalSpy resets(&model, &CsvTableModel::modelReset);
    // A folder exists but cannot be opened as a file.
    QVERIFY(!model.open(m_dir.path()));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("CSV File Open"));
    QVERIFY(errors.at(0).at(1).toString().startsWith(
        QStringLiteral("Could not open file \"%1\" (").arg(m_dir.path())));
    QCOMPARE(resets.count(), 1);
    QCOMPARE(model.rowCount(), 0);
}

// The file is indexed at its full length and then shrunk, so later cell reads find their offsets
// past the end.
void tst_CsvTableModel::readFailureReportedOnce()
{
    const QString path = writeFile("a,b\nc,d\ne,f\n");
    CsvTableModel model;
    QVERIFY(model.open(path));
    QSignalSpy errors(&model, &CsvTableModel::errorOccurred);
    QVERIFY(QFile::resize(path, 2)); // the file shrinks under the model

    // Three passes over every row stand in for repeated repaints. The read failure must be
    // reported once, not once per cell or pass.
    for (int repaint = 0; repaint < 3; ++repaint) {
        for (int row = 0; row < 3; ++row)
            model.index(row, 0).data();
    }
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("CSV File Parse"));
    QCOMPARE(errors.at(0).at(1).toString(),
             QStringLiteral("Could not read file \"%1\" (0).").arg(path));
    QCOMPARE(model.errorString(), errors.at(0).at(1).toString());
    // QTRY_COMPARE processes events while it waits, so the rows may be dropped after data()
    // returns rather than inside it.
    QTRY_COMPARE(model.rowCount(), 0);
}

QTEST_GUILESS_MAIN(tst_CsvTableModel)
#include "tst_csvtablemodel.moc"
