/*
 * Checks XlsReader and BiffWorkbookParser against workbooks assembled in memory. BiffStreamBuilder
 * writes the BIFF records, and oneSheetStream() or Biff::workbook() joins them into a workbook
 * stream. compoundFile() or a CompoundFileBuilder then wraps that stream in a container, and
 * readWorkbook() reads it back from a QBuffer. Damaged files come from a sound container patched
 * at offsets the builder reports, and damaged() also checks that a failed read leaves the caller's
 * Book as it was. Two slots read fixture files from the source tree instead.
 */
#include "tests/auto/data/xls/biffstreambuilder.h"
#include "tests/auto/data/xls/compoundfilebuilder.h"

#include "data/xls/biffworkbookparser.h"
#include "data/xls/xlsreader.h"

#include <QBuffer>
#include <QFile>
#include <QTest>

#include <cstring>
#include <limits>

using Biff = BiffStreamBuilder;
using Workbook::CellType;
using Workbook::HorizontalAlignment;
using Workbook::VerticalAlignment;

namespace {

// Indexes 0 and 1 stay compressed in the table because all their characters are at most 0xFF,
// while index 2 is written 16-bit. There is no index 3, which the missing shared string case
// relies on.
const QStringList sharedTexts{QStringLiteral("plain"), QStringLiteral("Grüße"),
                              QStringLiteral("日本")};

QByteArray globalsWithStrings()
{
    return Biff::standardGlobals() + Biff::sharedStrings(sharedTexts);
}

QByteArray oneSheetStream(const QByteArray &records,
                          const QByteArray &globals = globalsWithStrings())
{
    return Biff::workbook(globals, {{QStringLiteral("Sheet1"), records}});
}

QByteArray compoundFile(const QByteArray &stream, const QString &name = QStringLiteral("Workbook"))
{
    // The default version 3 builder; streams below 4096 bytes end up in the mini stream.
    CompoundFileBuilder builder;
    builder.addStream(name, stream);
    return builder.build();
}

// A stream above the mini stream cutoff, so it lies in regular sectors.
QByteArray largeStream()
{
    QByteArray records;
    // Each NUMBER record is 18 bytes, so 400 of them exceed 4096 bytes; row 399 holds 399 * 0.5 =
    // 199.5.
    for (int row = 0; row < 400; ++row)
        records += Biff::number(row, 0, 0, row * 0.5);
    return oneSheetStream(records);
}

bool readWorkbook(const QByteArray &bytes, Workbook::Book *book, QString *error = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The buffer exists only inside this function. errorString() is copied even on success, where
    // the tests do not look at it.
    XlsReader reader(&buffer);
    const bool ok = reader.read(book);
    if (error)
        *error = reader.errorString();
    return ok;
}

QByteArray continueRecord(const QByteArray &data)
{
    // CONTINUE records carry the rest of a record's data, as the split tests below use.
    return Biff::record(0x003C, data);
}

QByteArray latin1(const char *text)
{
    // The bytes of the literal without its terminator, for ASCII text only.
    return QByteArray(text);
}

QByteArray wide(const QString &text)
{
    // Only the UTF-16 units, with no count or flags byte, so tests can place those by hand around
    // a split.
    QByteArray data;
    for (const QChar c : text)
        data += Biff::uint16(c.unicode());
    return data;
}

quint32 rkInteger(qint32 value, bool divideBy100 = false)
{
    // Shifts the integer left by two, sets bit 1 to mark an integer and sets bit 0 to divide by
    // 100. rkInteger(12345, true) is 49383 and reads back as 123.45.
    return (quint32(value) << 2) | 0x02 | (divideBy100 ? 0x01 : 0x00);
}

// A device that can only be read front to back, like a pipe.
class Pipe : public QIODevice
{
public:
    explicit Pipe(const QByteArray &data)
        : m_data(data)
    {
        // Opens itself, so it can be read as soon as it is constructed.
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    // Reports the unread bytes plus whatever the base class has already buffered.
    qint64 bytesAvailable() const override { return m_data.size() + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Hands out the front of the data and drops it, so the data can only be consumed once, in
        // order.
        const qint64 count = std::min<qint64>(maxSize, m_data.size());
        std::memcpy(data, m_data.constData(), size_t(count));
        m_data.remove(0, count);
        return count;
    }
    // Writing always fails; the device is only ever opened read-only.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
};

} // namespace

class tst_XlsReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cells_data();
    void cells();
    void sharedStrings_data();
    void sharedStrings();
    void workbookGlobals();
    void activeSheet_data();
    void activeSheet();
    void alignment_data();
    void alignment();
    void usedRange();
    void containers_data();
    void containers();
    void damaged_data();
    void damaged();
    void memoryLimit();
    void devices();
    void sampleFile();
    void longStringsFile();
};

void tst_XlsReader::cells_data()
{
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code"); // boolean value or error code
    QTest::addColumn<int>("formatIndex");

    // The types are stored as ints so they fit the int data column.
    const int number = int(CellType::Number);
    const int string = int(CellType::String);
    const int boolean = int(CellType::Boolean);
    const int error = int(CellType::Error);
    const int blank = int(CellType::Blank);

    // clang-format off
    QTest::newRow("number") << Biff::number(2, 1, 1, 1234.5) << 2 << 1 << number << 1234.5 << QString() << 0 << 1;
    QTest::newRow("rk integer") << Biff::rk(0, 0, 2, rkInteger(123)) << 0 << 0 << number << 123.0 << QString() << 0 << 2;
    QTest::newRow("rk negative integer") << Biff::rk(0, 0, 0, rkInteger(-5)) << 0 << 0 << number << -5.0 << QString() << 0 << 0;
    QTest::newRow("rk integer in hundredths") << Biff::rk(0, 0, 0, rkInteger(12345, true)) << 0 << 0 << number << 123.45 << QString() << 0 << 0;
    // Bit 1 is clear, so the value is read as the high 32 bits of a double whose low bits are
    // zero, which the row expects to be 1.5. The next row also sets bit 0 and expects 1.5 / 100.
    QTest::newRow("rk double") << Biff::rk(0, 0, 0, 0x3FF80000) << 0 << 0 << number << 1.5 << QString() << 0 << 0;
    QTest::newRow("rk double in hundredths") << Biff::rk(0, 0, 0, 0x3FF80001) << 0 << 0 << number << 0.015 << QString() << 0 << 0;
    // MULRK at row 3 from column 2: column 3 is the second cell, with XF 1 and value 2. The next
    // row checks column 4, the third cell.
    QTest::newRow("mulrk") << Biff::mulRk(3, 2, {{0, rkInteger(1)}, {1, rkInteger(2)}, {2, rkInteger(3)}}) << 3 << 3 << number << 2.0 << QString() << 0 << 1;
    QTest::newRow("mulrk last") << Biff::mulRk(3, 2, {{0, rkInteger(1)}, {1, rkInteger(2)}, {2, rkInteger(3)}}) << 3 << 4 << number << 3.0 << QString() << 0 << 2;
    // These indexes point into sharedTexts in the default globals.
    QTest::newRow("shared string compressed") << Biff::labelSst(0, 0, 0, 0) << 0 << 0 << string << 0.0 << sharedTexts.at(0) << 0 << 0;
    QTest::newRow("shared string latin-1") << Biff::labelSst(0, 0, 0, 1) << 0 << 0 << string << 0.0 << sharedTexts.at(1) << 0 << 0;
    QTest::newRow("shared string 16-bit") << Biff::labelSst(0, 0, 0, 2) << 0 << 0 << string << 0.0 << sharedTexts.at(2) << 0 << 0;
    QTest::newRow("label") << Biff::label(1, 1, 0, QStringLiteral("Grüße")) << 1 << 1 << string << 0.0 << QStringLiteral("Grüße") << 0 << 0;
    QTest::newRow("label 16-bit") << Biff::label(1, 1, 0, QStringLiteral("Ελλάδα"), true) << 1 << 1 << string << 0.0 << QStringLiteral("Ελλάδα") << 0 << 0;
    // boolErr writes the value and then an isError flag, which decides between a Boolean and an
    // Error cell.
    QTest::newRow("boolean true") << Biff::boolErr(0, 0, 0, 1, false) << 0 << 0 << boolean << 0.0 << QString() << 1 << 0;
    QTest::newRow("boolean false") << Biff::boolErr(0, 0, 0, 0, false) << 0 << 0 << boolean << 0.0 << QString() << 0 << 0;
    QTest::newRow("error #N/A") << Biff::boolErr(0, 0, 0, 42, true) << 0 << 0 << error << 0.0 << QString() << 42 << 0;
    QTest::newRow("formula number") << Biff::formulaNumber(0, 0, 1, 2469) << 0 << 0 << number << 2469.0 << QString() << 0 << 1;
    // A FORMULA record with result type 0 takes its text from the STRING record that follows it.
    QTest::newRow("formula text") << Biff::formulaNonNumber(0, 0, 0, 0) + Biff::formulaString(QStringLiteral("Label!")) << 0 << 0 << string << 0.0 << QStringLiteral("Label!") << 0 << 0;
    // A record with identifier 0x04BC between the two does not break the pairing.
    QTest::newRow("formula text after shared formula") << Biff::formulaNonNumber(0, 0, 0, 0) + Biff::record(0x04BC, QByteArray(10, '\0')) + Biff::formulaString(QStringLiteral("shared")) << 0 << 0 << string << 0.0 << QStringLiteral("shared") << 0 << 0;
    // A cell record between them does: the formula cell gets no text, and the later STRING is not
    // attached to it.
    QTest::newRow("formula text without string record") << Biff::formulaNonNumber(0, 0, 0, 0) + Biff::number(1, 0, 0, 1) + Biff::formulaString(QStringLiteral("stray")) << 0 << 0 << string << 0.0 << QString() << 0 << 0;
    // The STRING record declares 4 characters but holds 2 compressed ones. The CONTINUE record
    // starts with its own flags byte, 1, and the last 2 characters come as 16-bit.
    QTest::newRow("formula text split") << Biff::formulaNonNumber(0, 0, 0, 0) + Biff::record(0x0207, Biff::uint16(4) + Biff::uint8(0) + latin1("ab")) + continueRecord(Biff::uint8(1) + wide(QStringLiteral("γδ"))) << 0 << 0 << string << 0.0 << QStringLiteral("abγδ") << 0 << 0;
    QTest::newRow("formula boolean") << Biff::formulaNonNumber(0, 0, 0, 1, 1) << 0 << 0 << boolean << 0.0 << QString() << 1 << 0;
    QTest::newRow("formula error") << Biff::formulaNonNumber(0, 0, 0, 2, 7) << 0 << 0 << error << 0.0 << QString() << 7 << 0;
    // Type 3 yields a String cell with empty text and needs no STRING record.
    QTest::newRow("formula empty text") << Biff::formulaNonNumber(0, 0, 0, 3) << 0 << 0 << string << 0.0 << QString() << 0 << 0;
    QTest::newRow("blank") << Biff::blank(4, 4, 2) << 4 << 4 << blank << 0.0 << QString() << 0 << 2;
    QTest::newRow("mulblank") << Biff::mulBlank(5, 0, {0, 1, 2}) << 5 << 2 << blank << 0.0 << QString() << 0 << 2;
    // A non-finite NUMBER value or formula result becomes an Error cell with code 36.
    QTest::newRow("infinite number is #NUM!") << Biff::number(0, 0, 0, std::numeric_limits<double>::infinity()) << 0 << 0 << error << 0.0 << QString() << 36 << 0;
    QTest::newRow("NaN formula result is #NUM!") << Biff::formulaNumber(0, 0, 0, std::numeric_limits<double>::quiet_NaN()) << 0 << 0 << error << 0.0 << QString() << 36 << 0;
    // Records between the inner BOF and its EOF are skipped, so (0, 0) keeps 1 rather than 99. The
    // next row checks that reading resumes after that EOF.
    QTest::newRow("embedded chart skipped") << Biff::number(0, 0, 0, 1) + Biff::bof(0x0020) + Biff::number(0, 0, 0, 99) + Biff::eof() + Biff::number(1, 0, 0, 2) << 0 << 0 << number << 1.0 << QString() << 0 << 0;
    QTest::newRow("cells after embedded chart") << Biff::number(0, 0, 0, 1) + Biff::bof(0x0020) + Biff::number(0, 0, 0, 99) + Biff::eof() + Biff::number(1, 0, 0, 2) << 1 << 0 << number << 2.0 << QString() << 0 << 0;
    // clang-format on
}

void tst_XlsReader::cells()
{
    QFETCH(QByteArray, records);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, type);
    QFETCH(double, number);
    QFETCH(QString, text);
    QFETCH(int, code);
    QFETCH(int, formatIndex);

    Workbook::Book book;
    QString error;
    // The records are wrapped in the default globals, so XF indexes 0 to 2 and shared string
    // indexes 0 to 2 exist.
    QVERIFY2(readWorkbook(compoundFile(oneSheetStream(records)), &book, &error), qPrintable(error));
    QCOMPARE(book.sheets.size(), 1);
    const Workbook::Cell *cell = book.sheets.first().cell(row, column);
    QVERIFY(cell);
    // formatIndex is checked for every type, but the value only in the field that the type uses.
    QCOMPARE(int(cell->type), type);
    QCOMPARE(cell->formatIndex, formatIndex);
    switch (cell->type) {
    case CellType::Number:
        QCOMPARE(cell->number, number);
        break;
    case CellType::String:
        QCOMPARE(cell->text, text);
        break;
    case CellType::Boolean:
        QCOMPARE(cell->boolean, code != 0);
        break;
    case CellType::Error:
        QCOMPARE(cell->errorCode, code);
        break;
    default:
        break;
    }
}

void tst_XlsReader::sharedStrings_data()
{
    QTest::addColumn<QByteArray>("table"); // the SST record and its CONTINUE records
    QTest::addColumn<QStringList>("expected");

    // An SST record starts with two 32-bit counts; both are set to the same value here.
    auto counts = [](int count) -> QByteArray {
        return Biff::uint32(quint32(count)) + Biff::uint32(quint32(count));
    };
    auto sst = [](const QByteArray &data) -> QByteArray {
        return Biff::record(0x00FC, data);
    };

    // The string declares 10 characters and carries 4; the continuation resumes with a flags byte
    // before the other 6.
    QTest::newRow("compressed characters split")
        << sst(counts(1) + Biff::uint16(10) + Biff::uint8(0) + latin1("abcd"))
               + continueRecord(Biff::uint8(0) + latin1("efghij"))
        << QStringList{"abcdefghij"};
    QTest::newRow("split turns 16-bit")
        << sst(counts(1) + Biff::uint16(4) + Biff::uint8(0) + latin1("ab"))
               + continueRecord(Biff::uint8(1) + wide(QStringLiteral("γδ")))
        << QStringList{QStringLiteral("abγδ")};
    // The flags byte after a split applies from there on, in either direction.
    QTest::newRow("split turns compressed")
        << sst(counts(1) + Biff::uint16(4) + Biff::uint8(1) + wide(QStringLiteral("αβ")))
               + continueRecord(Biff::uint8(0) + latin1("cd"))
        << QStringList{QStringLiteral("αβcd")};
    // Only the count and flags fit before the split. All characters come from the continuation,
    // whose flags byte decides their width.
    QTest::newRow("split right after the string header")
        << sst(counts(1) + Biff::uint16(2) + Biff::uint8(0))
               + continueRecord(Biff::uint8(1) + wide(QStringLiteral("日本")))
        << QStringList{QStringLiteral("日本")};
    // A split on a string boundary: the continuation begins with a whole string, count and flags
    // included, and has no extra flags byte.
    QTest::newRow("split between strings")
        << sst(counts(2) + Biff::string("one")) + continueRecord(Biff::string("two"))
        << QStringList{"one", "two"};
    // Flags 0x0C come with a run count (2) and a phonetic size (6) before the 3 characters. Next
    // come 8 bytes of run data, 4 per run, 5 before the boundary and 3 after it, then the 6
    // phonetic bytes; all of them must be skipped to find "next".
    QTest::newRow("rich text runs and phonetic data split")
        << sst(counts(2) + Biff::uint16(3) + Biff::uint8(0x0C) + Biff::uint16(2) + Biff::uint32(6)
               + latin1("abc") + QByteArray(5, '\x01'))
               + continueRecord(QByteArray(3, '\x01') + QByteArray(6, '\x02')
                                + Biff::string("next"))
        << QStringList{"abc", "next"};
    // Six characters spread over three records, with the width switching at each boundary.
    QTest::newRow("several continuations")
        << sst(counts(1) + Biff::uint16(6) + Biff::uint8(0) + latin1("ab"))
               + continueRecord(Biff::uint8(1) + wide(QStringLiteral("cd")))
               + continueRecord(Biff::uint8(0) + latin1("ef"))
        << QStringList{"abcdef"};
    // The declared count is far above the one string present; reading stops at the end of the
    // record.
    QTest::newRow("overstated count")
        << sst(counts(1000000) + Biff::string("only")) << QStringList{"only"};
}

void tst_XlsReader::sharedStrings()
{
    QFETCH(QByteArray, table);
    QFETCH(QStringList, expected);

    QByteArray records;
    // One LABELSST record per expected string, with string i at row i, so the row count equals the
    // number of strings.
    for (int i = 0; i < expected.size(); ++i)
        records += Biff::labelSst(i, 0, 0, quint32(i));
    Workbook::Book book;
    QString error;
    // The table under test takes the place of the default SST, after the three standard XFs.
    QVERIFY2(readWorkbook(compoundFile(oneSheetStream(records, Biff::standardGlobals() + table)),
                          &book, &error),
             qPrintable(error));
    const Workbook::Sheet &sheet = book.sheets.first();
    QCOMPARE(sheet.rowCount, expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(sheet.cell(i, 0)->text, expected.at(i));
}

void tst_XlsReader::workbookGlobals()
{
    // XF 1 uses format 164 with alignment 0x22, and XF 2 uses format 14. Format 5 is also spelled
    // out, for the check at the end.
    const QByteArray globals = Biff::dateMode(true) + Biff::format(5, QStringLiteral("\"$\"#,##0"))
                               + Biff::format(164, QStringLiteral("0.0 \"m\""))
                               + Biff::cellFormat(0) + Biff::cellFormat(164, 0x22)
                               + Biff::cellFormat(14);
    const QByteArray stream
        = Biff::workbook(globals, {{QStringLiteral("First"), Biff::rk(0, 0, 1, 0x3FF80000)},
                                   {QStringLiteral("Chart"), {}, 2},
                                   {QStringLiteral("Macros"), {}, 1},
                                   {QStringLiteral("Ünïcode"), Biff::number(1, 1, 2, 45351)}});
    Workbook::Book book;
    QString error;
    QVERIFY2(readWorkbook(compoundFile(stream), &book, &error), qPrintable(error));

    QVERIFY(book.date1904);
    QCOMPARE(book.sheets.size(), 2);
    QCOMPARE(book.sheets.at(0).name, QStringLiteral("First"));
    QCOMPARE(book.sheets.at(1).name, QStringLiteral("Ünïcode"));
    QCOMPARE(book.sheets.at(1).cell(1, 1)->number, 45351.0);
    QCOMPARE(book.formats.size(), 3);
    QCOMPARE(book.formats.at(1).numberFormatId, 164);
    QCOMPARE(book.formats.at(2).numberFormatId, 14);
    // Built-in identifiers keep their own meaning even when the file spells them out.
    QCOMPARE(book.customNumberFormats.size(), 1);
    QCOMPARE(book.customNumberFormat(164), QStringLiteral("0.0 \"m\""));
    QVERIFY(book.customNumberFormat(5).isNull());
}

void tst_XlsReader::activeSheet_data()
{
    QTest::addColumn<int>("activeTab");
    QTest::addColumn<int>("expected");

    // Tabs count every sheet, the chart included, while the expected index counts only worksheets:
    // tab 2 is B, which is kept as index 1. A chart tab and a tab past the end both fall back to
    // 0.
    QTest::newRow("first") << 0 << 0;
    QTest::newRow("worksheet after a chart sheet") << 2 << 1;
    QTest::newRow("chart sheet") << 1 << 0;
    QTest::newRow("beyond the last tab") << 9 << 0;
}

void tst_XlsReader::activeSheet()
{
    QFETCH(int, activeTab);
    QFETCH(int, expected);

    // Only the first window's selected tab counts.
    const QByteArray globals = Biff::standardGlobals() + Biff::window(activeTab) + Biff::window(0);
    const QByteArray stream
        = Biff::workbook(globals, {{QStringLiteral("A"), Biff::number(0, 0, 0, 1)},
                                   {QStringLiteral("Chart"), {}, 2},
                                   {QStringLiteral("B"), Biff::number(0, 0, 0, 2)}});
    Workbook::Book book;
    QVERIFY(readWorkbook(compoundFile(stream), &book));
    QCOMPARE(book.activeSheet, expected);
}

void tst_XlsReader::alignment_data()
{
    QTest::addColumn<int>("alignment"); // the XF alignment byte
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");

    const int bottom = int(VerticalAlignment::Bottom);
    const int general = int(HorizontalAlignment::General);
    // The low three bits select the horizontal alignment and bits 4 to 6 the vertical one. 0x2B is
    // 0x23 plus bit 3 and still reads as Right, and 0x70 is no known vertical value, so it reads
    // as Bottom.
    QTest::newRow("general") << 0x20 << general << bottom;
    QTest::newRow("left") << 0x21 << int(HorizontalAlignment::Left) << bottom;
    QTest::newRow("centre") << 0x22 << int(HorizontalAlignment::Center) << bottom;
    QTest::newRow("right") << 0x23 << int(HorizontalAlignment::Right) << bottom;
    QTest::newRow("fill") << 0x24 << int(HorizontalAlignment::Fill) << bottom;
    QTest::newRow("justify") << 0x25 << int(HorizontalAlignment::Justify) << bottom;
    QTest::newRow("centre across selection") << 0x26 << int(HorizontalAlignment::Merge) << bottom;
    QTest::newRow("distributed") << 0x27 << int(HorizontalAlignment::Distributed) << bottom;
    QTest::newRow("wrapped right") << 0x2B << int(HorizontalAlignment::Right) << bottom;
    QTest::newRow("top") << 0x00 << general << int(VerticalAlignment::Top);
    QTest::newRow("middle") << 0x10 << general << int(VerticalAlignment::Center);
    QTest::newRow("vertical justify") << 0x30 << general << int(VerticalAlignment::Justify);
    QTest::newRow("vertical distributed") << 0x40 << general << int(VerticalAlignment::Distributed);
    QTest::newRow("unknown vertical") << 0x70 << general << bottom;
}

void tst_XlsReader::alignment()
{
    QFETCH(int, alignment);
    QFETCH(int, horizontal);
    QFETCH(int, vertical);

    // XF 1 gets the alignment under test, and the cell refers to XF 1.
    const QByteArray globals = Biff::cellFormat(0) + Biff::cellFormat(0, alignment);
    Workbook::Book book;
    QVERIFY(readWorkbook(compoundFile(oneSheetStream(Biff::number(0, 0, 1, 1), globals)), &book));
    const Workbook::CellFormat *format = book.format(book.sheets.first().cell(0, 0)->formatIndex);
    QVERIFY(format);
    QCOMPARE(int(format->horizontalAlignment), horizontal);
    QCOMPARE(int(format->verticalAlignment), vertical);
}

void tst_XlsReader::usedRange()
{
    // Formatted blank cells beyond the values do not widen the range.
    const QByteArray records = Biff::blank(20, 20, 1) + Biff::number(0, 0, 0, 1)
                               + Biff::label(2, 3, 0, QStringLiteral("x"))
                               + Biff::mulBlank(8, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    Workbook::Book book;
    QVERIFY(readWorkbook(compoundFile(oneSheetStream(records)), &book));
    // The values lie at (0, 0) and (2, 3), which gives 3 rows and 4 columns; the blank at (20, 20)
    // is still stored as a cell.
    QCOMPARE(book.sheets.first().rowCount, 3);
    QCOMPARE(book.sheets.first().columnCount, 4);
    QVERIFY(book.sheets.first().cell(20, 20));
}

void tst_XlsReader::containers_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<double>("lastNumber"); // of the cell at row 399, or -1 in the small stream

    // Its single cell at row 399 makes rowCount 400, as largeStream() does, so every row is
    // checked the same way.
    const QByteArray small = oneSheetStream(Biff::number(399, 0, 0, -1));
    QTest::newRow("small stream in the mini stream") << compoundFile(small) << -1.0;
    QTest::newRow("large stream in sectors") << compoundFile(largeStream()) << 199.5;
    // The same small stream under the name Book.
    QTest::newRow("stream named Book") << compoundFile(small, QStringLiteral("Book")) << -1.0;

    CompoundFileBuilder version4(4);
    version4.addStream(QStringLiteral("Workbook"), largeStream());
    QTest::newRow("4096-byte sectors") << version4.build() << 199.5;

    // Workbook sits in the mini stream after the 200-byte stream, which takes mini sectors 0 to 3.
    // It is next to a 5000-byte stream in regular sectors and a 70-byte stream in two more mini
    // sectors.
    CompoundFileBuilder neighbours;
    neighbours.addStream(QStringLiteral("\005SummaryInformation"), QByteArray(200, 'S'));
    neighbours.addStream(QStringLiteral("CompObj"), QByteArray(5000, 'C'));
    neighbours.addStream(QStringLiteral("Workbook"), small);
    neighbours.addStream(QStringLiteral("Ctls"), QByteArray(70, 'X'));
    QTest::newRow("among other streams") << neighbours.build() << -1.0;

    // More than 109 table sectors: the rest are listed in sectors of their own.
    CompoundFileBuilder large;
    large.addStream(QStringLiteral("Workbook"), largeStream());
    // 128 * 120 free sectors need more than 120 table sectors of 128 entries each.
    large.setPaddingSectors(128 * 120);
    QTest::newRow("table sectors listed outside the header") << large.build() << 199.5;
}

void tst_XlsReader::containers()
{
    QFETCH(QByteArray, file);
    QFETCH(double, lastNumber);

    Workbook::Book book;
    QString error;
    QVERIFY2(readWorkbook(file, &book, &error), qPrintable(error));
    QCOMPARE(book.sheets.size(), 1);
    QCOMPARE(book.sheets.first().rowCount, 400);
    QCOMPARE(book.sheets.first().cell(399, 0)->number, lastNumber);
}

void tst_XlsReader::damaged_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message"); // a part of the expected error text

    QTest::newRow("empty file") << QByteArray() << "not an Excel 97-2003 workbook";
    QTest::newRow("zip file") << QByteArray("PK\x03\x04").append(QByteArray(1000, '\0'))
                              << "not an Excel 97-2003 workbook";

    // A large stream puts the workbook in a regular sector chain, so the allocation table entries
    // patched below belong to it.
    CompoundFileBuilder builder;
    builder.addStream(QStringLiteral("Workbook"), largeStream());
    const QByteArray sound = builder.build();
    const quint32 start = builder.streamStartSector(QStringLiteral("Workbook"));

    // 700 bytes hold the 512-byte header and only part of the first sector.
    QTest::newRow("cut to its header") << sound.left(700) << "damaged";
    QTest::newRow("cut in the middle") << sound.left(sound.size() / 2) << "damaged";

    QByteArray file = sound;
    // The fourth sector of the stream's chain points back to the first.
    builder.setFatEntry(&file, start + 3, start);
    QTest::newRow("stream chain loops") << file << "loops";

    file = sound;
    // The next sector number lies far beyond the end of the file.
    builder.setFatEntry(&file, start, 0x00FFFFFF);
    QTest::newRow("stream chain leaves the file") << file << "leaves the file";

    file = sound;
    // The directory's first sector names itself as its successor.
    builder.setFatEntry(&file, builder.directoryStartSector(), builder.directoryStartSector());
    QTest::newRow("directory chain loops") << file << "loops";

    file = sound;
    // Offset 0x2C is the header's table sector count.
    CompoundFileBuilder::setUInt32(&file, 0x2C, 0x7FFFFFFF);
    QTest::newRow("huge table sector count") << file << "too large";

    file = sound;
    // Offset 0x78 of entry 1 is the workbook stream's size.
    CompoundFileBuilder::setUInt32(&file, builder.directoryEntryOffset(1) + 0x78, 0x7FFFFFF0);
    QTest::newRow("stream larger than the file") << file << "larger than the file";

    file = sound;
    // A size below the file size but above what the stream's chain of sectors covers.
    CompoundFileBuilder::setUInt32(&file, builder.directoryEntryOffset(1) + 0x78,
                                   quint32(sound.size() - 600));
    QTest::newRow("stream longer than its chain") << file << "ends early";

    file = sound;
    // Offset 0x48 is the right sibling, so entry 1 now names itself.
    CompoundFileBuilder::setUInt32(&file, builder.directoryEntryOffset(1) + 0x48, 1);
    QTest::newRow("directory tree loops") << file << "directory tree is broken";

    CompoundFileBuilder small;
    small.addStream(QStringLiteral("Workbook"), oneSheetStream(Biff::number(0, 0, 0, 1)));
    file = small.build();
    // The small stream spans at least three mini sectors; the chain now goes 0, 1, 2 and back to
    // 1.
    CompoundFileBuilder::setUInt32(&file, small.miniFatEntryOffset(2), 1);
    QTest::newRow("mini stream chain loops") << file << "loops";

    // A table of 237 sectors needs one listing sector; make that one point to itself.
    CompoundFileBuilder padded;
    padded.addStream(QStringLiteral("Workbook"), oneSheetStream(Biff::number(0, 0, 0, 1)));
    padded.setPaddingSectors(300);
    file = padded.build();
    // The first padding sector is free, so it can serve as a forged list sector.
    const quint32 listing = padded.firstPaddingSector();
    CompoundFileBuilder::setUInt32(&file, 0x2C, 237);
    CompoundFileBuilder::setUInt32(&file, 0x44, listing);
    CompoundFileBuilder::setUInt32(&file, 0x48, 1);
    // Byte 508 is the last slot of a 512-byte sector, the list sector's link, which now points at
    // its own sector.
    CompoundFileBuilder::setUInt32(&file, padded.sectorOffset(listing) + 508, listing);
    QTest::newRow("table sector list loops") << file << "chain is broken";

    CompoundFileBuilder other;
    other.addStream(QStringLiteral("WordDocument"), QByteArray(100, 'W'));
    QTest::newRow("no workbook stream") << other.build() << "holds no workbook";

    // A record with identifier 0x002F placed ahead of the globals, which the row expects to be
    // reported as encrypted.
    const QByteArray filePass = Biff::record(0x002F, Biff::uint16(1) + QByteArray(52, '\x11'));
    QTest::newRow("encrypted") << compoundFile(
        oneSheetStream(Biff::number(0, 0, 0, 1), filePass + globalsWithStrings()))
                               << "encrypted";

    // BOF version 0x0500 instead of the default 0x0600.
    QTest::newRow("Excel 5 workbook")
        << compoundFile(Biff::bof(0x0005, 0x0500) + Biff::eof(), QStringLiteral("Book"))
        << "older than Excel 97";
    QTest::newRow("not BIFF at all") << compoundFile(QByteArray(100, 'x')) << "does not hold";

    const QByteArray stream = oneSheetStream(Biff::number(0, 0, 0, 1));
    // Dropping 7 bytes removes the sheet's EOF and 3 bytes of the NUMBER record, so that record
    // claims more data than remains. Dropping 4 bytes removes only the EOF.
    QTest::newRow("record cut off") << compoundFile(stream.left(stream.size() - 7)) << "truncated";
    QTest::newRow("sheet without end")
        << compoundFile(stream.left(stream.size() - 4)) << "truncated";
    QTest::newRow("globals without end")
        << compoundFile(Biff::bof(0x0005) + Biff::standardGlobals()) << "truncated";

    auto boundSheet = [](quint32 offset) -> QByteArray {
        // The offset, a zero 16-bit field where workbook() writes a zero byte and the sheet type,
        // and a one-character name.
        return Biff::record(0x0085,
                            Biff::uint32(offset) + Biff::uint16(0) + Biff::string("S", false, 1));
    };
    QTest::newRow("sheet outside the stream")
        << compoundFile(Biff::bof(0x0005) + boundSheet(99999) + Biff::eof()) << "outside";
    const QByteArray sheet = Biff::bof(0x0010) + Biff::number(0, 0, 0, 1) + Biff::eof();
    // Where the sheet's BOF lands after the globals BOF, two boundsheet records and the globals
    // EOF. Both records are the same size whatever offset they hold.
    const quint32 sheetOffset
        = quint32(Biff::bof(0x0005).size() + 2 * boundSheet(0).size() + Biff::eof().size());
    QTest::newRow("sheets sharing their data") << compoundFile(
        Biff::bof(0x0005) + boundSheet(sheetOffset) + boundSheet(sheetOffset) + Biff::eof() + sheet)
                                               << "share";
    // The globals EOF lies 4 bytes earlier, so this offset points at a record that is not a BOF.
    QTest::newRow("sheet without BOF")
        << compoundFile(Biff::bof(0x0005) + boundSheet(sheetOffset - 4) + Biff::eof() + sheet)
        << "BOF";

    // Index 3 is past the three default shared strings.
    QTest::newRow("missing shared string")
        << compoundFile(oneSheetStream(Biff::labelSst(0, 0, 0, 3))) << "missing shared string";
    // Both counts are 0xFFFFFFFF but there is one string, so index 5 must fail as missing rather
    // than because of the count.
    const QByteArray hugeCount = Biff::record(
        0x00FC, Biff::uint32(0xFFFFFFFF) + Biff::uint32(0xFFFFFFFF) + Biff::string("one"));
    QTest::newRow("huge shared string count")
        << compoundFile(oneSheetStream(Biff::labelSst(0, 0, 0, 5), hugeCount))
        << "missing shared string";
    // A count of 65535 characters with only 3 left in the record.
    QTest::newRow("shared string cut off") << compoundFile(oneSheetStream(
        {}, Biff::record(0x00FC, Biff::uint32(1) + Biff::uint32(1) + Biff::uint16(65535)
                                     + Biff::uint8(0) + latin1("abc"))))
                                           << "cut off";
    // A LABEL claiming 65535 16-bit characters while holding 3 bytes.
    QTest::newRow("text longer than its record") << compoundFile(oneSheetStream(
        Biff::record(0x0204, Biff::uint16(0) + Biff::uint16(0) + Biff::uint16(0)
                                 + Biff::uint16(65535) + Biff::uint8(1) + latin1("abc"))))
                                                 << "cut off";
    // A NUMBER record with 4 bytes of data instead of 14.
    QTest::newRow("number cell cut off")
        << compoundFile(oneSheetStream(Biff::record(0x0203, Biff::uint32(0)))) << "cut off";
    // A cell format record of only 2 bytes.
    QTest::newRow("cell format cut off")
        << compoundFile(oneSheetStream({}, Biff::record(0x00E0, Biff::uint16(0)))) << "cut off";
}

void tst_XlsReader::damaged()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);

    Workbook::Book book;
    // The book is filled beforehand, so the test can see that a failed read leaves sheets and
    // activeSheet unchanged.
    Workbook::Sheet kept;
    kept.name = QStringLiteral("kept");
    book.sheets.append(kept);
    book.activeSheet = 7;
    QString error;
    QVERIFY(!readWorkbook(file, &book, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
    QCOMPARE(book.sheets.size(), 1);
    QCOMPARE(book.sheets.first().name, QStringLiteral("kept"));
    QCOMPARE(book.activeSheet, 7);
}

void tst_XlsReader::memoryLimit()
{
    // 2000 blank cells on row 0 plus one number give 2001 cells.
    QList<int> formats(2000, 0);
    const QByteArray stream
        = oneSheetStream(Biff::mulBlank(0, 0, formats) + Biff::number(1, 0, 0, 1));

    Workbook::Book book;
    // The parser takes the BIFF stream directly, without a compound file around it.
    BiffWorkbookParser limited(stream);
    limited.setMemoryLimit(50000);
    QVERIFY(!limited.parse(&book));
    QVERIFY2(limited.errorString().contains("too large"), qPrintable(limited.errorString()));
    // The failed parse leaves book empty, and the same book is then filled by the unlimited
    // parser.
    QVERIFY(book.sheets.isEmpty());

    BiffWorkbookParser unlimited(stream);
    QVERIFY2(unlimited.parse(&book), qPrintable(unlimited.errorString()));
    QCOMPARE(book.sheets.first().cells.size(), 2001);
}

void tst_XlsReader::devices()
{
    // The container goes through a sequential device that yields each byte only once.
    Pipe pipe(compoundFile(largeStream()));
    Workbook::Book book;
    XlsReader fromPipe(&pipe);
    QVERIFY2(fromPipe.read(&book), qPrintable(fromPipe.errorString()));
    QCOMPARE(book.sheets.first().rowCount, 400);

    // The buffer is never opened, so the read fails and the book keeps the 400-row sheet read from
    // the pipe.
    QBuffer closed;
    XlsReader fromClosed(&closed);
    QVERIFY(!fromClosed.read(&book));
    QVERIFY(!fromClosed.errorString().isEmpty());
    QCOMPARE(book.sheets.first().rowCount, 400);
}

void tst_XlsReader::sampleFile()
{
    QFile file(QStringLiteral(TESSALY_SOURCE_DIR "/tests/fixtures/workbooks/sample.xls"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    XlsReader reader(&file);
    Workbook::Book book;
    QVERIFY2(reader.read(&book), qPrintable(reader.errorString()));

    QCOMPARE(book.sheets.size(), 2);
    QCOMPARE(book.sheets.at(0).name, QStringLiteral("Figures"));
    QCOMPARE(book.sheets.at(1).name, QStringLiteral("Notes"));
    QCOMPARE(book.activeSheet, 0);
    QVERIFY(!book.date1904);

    const Workbook::Sheet &figures = book.sheets.at(0);
    QCOMPARE(figures.rowCount, 15);
    QCOMPARE(figures.columnCount, 4);
    // Returns the custom format text of a cell's XF, or "-" when the XF index is unknown.
    auto numberFormat = [&](int row, int column) {
        const Workbook::CellFormat *format = book.format(figures.cell(row, column)->formatIndex);
        return format ? book.customNumberFormat(format->numberFormatId) : QStringLiteral("-");
    };
    struct Expected
    {
        int row;
        double number;
        const char *format;
    };
    // The converter writes even the common formats as format texts of their own.
    const Expected numbers[] = {{1, 1234.5, "0.00"},
                                {2, 1234567, "#,##0"},
                                {3, 0.25, "0%"},
                                {4, -42.5, "[$$-409]#,##0.00"},
                                {5, 45351, "yyyy\\-mm\\-dd"},
                                {7, 0.5, "0.000\" kg\""},
                                {8, 3.75, "# ?/?"},
                                {12, 2469, "General"}};
    for (const Expected &expected : numbers) {
        const Workbook::Cell *cell = figures.cell(expected.row, 1);
        QVERIFY(cell);
        QCOMPARE(cell->type, CellType::Number);
        QCOMPARE(cell->number, expected.number);
        QCOMPARE(numberFormat(expected.row, 1), QString::fromUtf8(expected.format));
    }
    QCOMPARE(figures.cell(6, 1)->type, CellType::Number);
    // 13:45:30 as a fraction of a day, compared within a tolerance rather than exactly.
    QVERIFY(qAbs(figures.cell(6, 1)->number - (13 * 3600 + 45 * 60 + 30) / 86400.0) < 1e-9);
    QCOMPARE(numberFormat(6, 1), QStringLiteral("hh:mm:ss"));

    QCOMPARE(figures.cell(0, 0)->text, QStringLiteral("Label"));
    QCOMPARE(figures.cell(9, 1)->type, CellType::String);
    QCOMPARE(figures.cell(9, 1)->text, QStringLiteral("Grüße, Ελλάδα, 日本 €"));
    QCOMPARE(figures.cell(10, 1)->type, CellType::Boolean);
    QCOMPARE(figures.cell(10, 1)->boolean, true);
    QCOMPARE(figures.cell(11, 1)->type, CellType::Error);
    QCOMPARE(figures.cell(11, 1)->errorCode, 7);
    QCOMPARE(figures.cell(13, 1)->type, CellType::String);
    QCOMPARE(figures.cell(13, 1)->text, QStringLiteral("Label!"));

    // Row 14 holds the alignment samples, one per column.
    auto format = [&](int column) {
        return book.format(figures.cell(14, column)->formatIndex);
    };
    QCOMPARE(format(0)->horizontalAlignment, HorizontalAlignment::Left);
    QCOMPARE(format(1)->horizontalAlignment, HorizontalAlignment::Center);
    QCOMPARE(format(2)->horizontalAlignment, HorizontalAlignment::Right);
    QCOMPARE(format(3)->verticalAlignment, VerticalAlignment::Top);
    QCOMPARE(format(0)->verticalAlignment, VerticalAlignment::Bottom);
    QCOMPARE(figures.cell(14, 3)->number, 8.0);

    const Workbook::Sheet &notes = book.sheets.at(1);
    QCOMPARE(notes.rowCount, 2);
    QCOMPARE(notes.columnCount, 2);
    QCOMPARE(notes.cell(0, 0)->text, QStringLiteral("Second sheet"));
    QCOMPARE(notes.cell(1, 1)->number, 7.0);
}

void tst_XlsReader::longStringsFile()
{
    // Written by a spreadsheet program, whose shared string table is split inside a text.
    QFile file(QStringLiteral(TESSALY_SOURCE_DIR "/tests/fixtures/workbooks/strings.xls"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    XlsReader reader(&file);
    Workbook::Book book;
    QVERIFY2(reader.read(&book), qPrintable(reader.errorString()));

    const QString alphabet = QStringLiteral("abcαβγ日本€ü xyz");
    const Workbook::Sheet &sheet = book.sheets.first();
    QCOMPARE(sheet.rowCount, 40);
    for (int row = 0; row < 40; ++row) {
        // Row i holds its number, a colon and (i * 53) % 250 + 20 characters of the 14-character
        // alphabet, starting at index (i * 7) % 14 and wrapping round. Row 0 has 20 characters
        // from 'a', and row 1 has 73 characters starting at '本'.
        QString expected = QString::number(row) + u':';
        for (int k = 0; k < (row * 53) % 250 + 20; ++k)
            expected += alphabet.at((row * 7 + k) % alphabet.size());
        QCOMPARE(sheet.cell(row, 0)->text, expected);
    }
}

// No application object is created; these tests need none.
QTEST_APPLESS_MAIN(tst_XlsReader)
#include "tst_xlsreader.moc"
