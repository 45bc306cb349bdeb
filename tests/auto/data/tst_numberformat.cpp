/*
 * Tests NumberFormat's rendering of cell values under built-in format ids and custom format texts,
 * and Workbook::Book::unpackDate's conversion of serial values into calendar parts. FakeBook
 * answers only the two readings formatting needs: custom format text by id, and date unpacking
 * through a real Book set to the chosen date system. Each formatNumber row sets the default
 * locale, and cleanup() restores en_US after each test, so the German rows cannot leak into later
 * ones.
 */
#include "data/format/numberformat.h"
#include "data/workbook/bookinterface.h"

#include <QTest>

namespace {

// Only the readings the formatting uses: custom format texts and the date system.
class FakeBook : public Workbook::BookInterface
{
public:
    QHash<int, QString> customFormats;
    bool date1904 = false;

    int sheetCount() const override { return 0; }
    QString sheetName(int) const override { return QString(); }
    int activeSheet() const override { return 0; }
    void setActiveSheet(int) override {}
    int lastRow(int) const override { return 0; }
    int lastColumn(int) const override { return 0; }
    const Workbook::Cell *cell(int, int, int) const override { return nullptr; }
    const Workbook::CellFormat *cellFormat(int) const override { return nullptr; }
    QString customNumberFormat(int id) const override { return customFormats.value(id); }
    // Builds a fresh Book on each call, so date1904 is the only state the unpacking sees.
    bool unpackDate(double value, Workbook::DateTimeParts *parts) const override
    {
        Workbook::Book book;
        book.date1904 = date1904;
        return book.unpackDate(value, parts);
    }
};

// Id under which each custom row stores its format text in FakeBook.
constexpr int customId = 200;
// 15:05 written with ten decimals, as files store it: just below the exact minute.
constexpr double fiveOverThree = 0.6284722222;
constexpr double leapDay2024 = 45351; // Thursday 29 February 2024

} // namespace

class tst_NumberFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void formatNumber_data();
    void formatNumber();
    void withoutBook();
    void unpackDate_data();
    void unpackDate();
};

void tst_NumberFormat::formatNumber_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("custom"); // used with customId when id is customId
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("date1904");
    QTest::addColumn<QString>("expected");

    const QString en = QStringLiteral("en_US");
    const QString de = QStringLiteral("de_DE");
    // Built-in rows use no custom text and the 1900 date system.
    auto builtIn = [&](const char *name, int id, double value, const QString &expected,
                       const QString &locale = QStringLiteral("en_US")) {
        QTest::newRow(name) << locale << id << QString() << value << false << expected;
    };
    // Custom rows store their format under customId and may switch to the 1904 date system.
    auto custom
        = [&](const char *name, const QString &format, double value, const QString &expected,
              const QString &locale = QStringLiteral("en_US"), bool date1904 = false) {
              QTest::newRow(name) << locale << customId << format << value << date1904 << expected;
          };

    builtIn("general fraction", 0, 2.5, "2.5");
    builtIn("general whole", 0, 3, "3");
    builtIn("general negative", 0, -0.125, "-0.125");
    // General shows at most nine decimals, so 1/3 is cut to 0.333333333.
    builtIn("general nine decimals", 0, 1.0 / 3.0, "0.333333333");
    // An id above 48 is expected to format like General.
    builtIn("general above 48", 50, 7.25, "7.25");
    builtIn("whole", 1, 2.6, "3");
    builtIn("two decimals", 2, 3.14159, "3.14");
    builtIn("grouped whole", 3, -1234.4, "-1,234");
    builtIn("grouped two decimals", 4, 1234.5, "1,234.50");
    builtIn("currency negative", 6, -5, "($5)");
    builtIn("currency two decimals", 7, 1234.5, "$1234.50");
    builtIn("percent", 9, 0.25, "25%");
    builtIn("percent two decimals", 10, 0.125, "12.50%");
    builtIn("scientific", 11, 1234.5, "1.23E+03");
    builtIn("fraction quarter", 12, 1.25, "1 1/4");
    // With one-digit denominators, 2.96 is nearer 3 than any fraction, so it shows as a whole
    // number. The negative rows mirror this, and below one the sign goes on the fraction.
    builtIn("fraction rounds up", 12, 2.96, "3");
    builtIn("fraction negative rounds down", 12, -2.96, "-3");
    builtIn("fraction keeps sign below one", 12, -0.5, "-1/2");
    builtIn("fraction negative whole", 12, -1.25, "-1 1/4");
    builtIn("fraction zero", 12, 0, "0");
    // The whole part goes past the 32-bit range and must still print in full.
    builtIn("fraction 64-bit whole", 12, 1e12 + 0.5, "1000000000000 1/2");
    builtIn("fraction two digits", 13, 0.3, "3/10");
    builtIn("parenthesised negative", 37, -1234, "(1,234)");
    builtIn("accounting", 41, -1234, "(1,234)");
    builtIn("accounting currency negative", 42, -1234, "$   (1,234)");
    builtIn("accounting currency", 44, 1234.5, "$  1,234.50");
    builtIn("date d-MMM-yy", 15, leapDay2024, "29-Feb-24");
    builtIn("date d-MMM", 16, leapDay2024, "29-Feb");
    builtIn("date MMM-yy", 17, leapDay2024, "Feb-24");
    // Times are rounded to the millisecond before minutes are taken. The value about two
    // microseconds short of 15:05 therefore shows as 3:05, not 3:04.
    builtIn("time rounded to the millisecond", 18, fiveOverThree, "3:05 PM");
    builtIn("time seconds AP", 19, fiveOverThree + 9 / 86400.0, "3:05:09 PM");
    builtIn("time 24 hours", 20, fiveOverThree, "15:05");
    builtIn("date and time", 22, leapDay2024 + 0.5, "2/29/24 12:00");
    builtIn("minutes and seconds", 45, fiveOverThree + 9 / 86400.0, "05:09");
    builtIn("tenths of a second", 47, 9.5 / 86400.0, "00:09.5");
    builtIn("milliseconds keep their place", 47, 9.005 / 86400.0, "00:09.005");
    // Serial 60 is 29 February 1900, a day the 1900 system counts although 1900 was not a leap
    // year.
    builtIn("phantom leap day", 15, 60, "29-Feb-00");
    // The last valid serial is 2958465, for 31 December 9999. The value 3e6 is past it, so the
    // date format gives an empty string.
    builtIn("date beyond 9999", 15, 3e6, "");

    // The negative section supplies its own brackets, and the minus sign is dropped.
    custom("sections negative", "0.00;(0.00)", -3.14159, "(3.14)");
    custom("sections zero", "0;-0;\"zero\"", 0, "zero");
    custom("five sections are general", "0;0;0;0;0", 5.5, "5.5");
    // An empty negative section formats the absolute value as General, so -5.5 shows as 5.5.
    custom("empty section is general", "0;", -5.5, "5.5");
    custom("grouped decimals", "#,##0.00", 1234.567, "1,234.57");
    // Each comma after the last digit placeholder divides by 1000: 1234567 becomes 1234.567 and
    // rounds to 1,235.
    custom("thousands scaling", "#,##0,", 1234567, "1,235");
    custom("thousands scaling before text", "0,\"K\"", 1234567, "1235K");
    custom("optional decimal kept", "0.0#", 2, "2.0");
    custom("optional decimal shown", "0.0#", 2.25, "2.25");
    custom("question mark pads", "0.0?", 1.5, "1.5 ");
    custom("placeholders before point", "00.0", 1234.5, "1234.5");
    custom("fraction with whole", "# ?/?", 1.375, "1 3/8");
    // With one-digit denominators, 2/7 (0.2857) is the closest to 0.3, since 1/3 is off by 0.033
    // and 3/10 needs two digits.
    custom("fraction alone", "?/?", 0.3, "2/7");
    custom("fraction written denominator", "# ?/8", 1.5, "1 1/2");
    custom("fraction huge denominator bounded", "?/99999999999", 0.3, "3/10");
    // The currency tag shows its symbol, and its code after the dash is not printed.
    custom("currency tag", "[$€-407]#,##0.00", 1234.567, "€1,234.57");
    custom("colour code", "[Red]0.0", 2, "2.0");
    custom("quoted text", "\"Total: \"0", 5, "Total: 5");
    custom("quoted letters are no date", "0 \"days\"", 3, "3 days");
    custom("escaped letter is no date", "0\\h", 3, "3h");
    custom("quoted punctuation stays text", "0 \"m.s.\"", 3, "3 m.s.");
    custom("quoted semicolon", "0\" ;-)\"", 3, "3 ;-)");
    custom("padding code", "0_)", 3, "3");
    custom("fill code", "*-0", 3, " -3");
    custom("percent scales", "0%", 0.25, "25%");
    custom("percent with decimals", "0.0%", 0.125, "12.5%");
    // A quoted percent sign is plain text, so 25 is not multiplied by 100.
    custom("quoted percent does not scale", "0\"%\"", 25, "25%");
    custom("general section", "General", 2.5, "2.5");
    custom("general coloured", "[Blue]General", -2, "-2");
    custom("general negative section", "General;(General)", -2, "(2)");
    custom("general with text", "General\" kg\"", 1.5, "1.5 kg");
    custom("text only", "\"TRUE\";\"TRUE\";\"FALSE\"", 0, "FALSE");
    custom("weekday", "dddd", 45350, "Wednesday");
    custom("twelve hours", "h:mm AM/PM", fiveOverThree, "3:05 PM");
    custom("minutes and seconds", "mm:ss", 754 / 86400.0, "12:34");
    custom("iso date", "yyyy-mm-dd", leapDay2024, "2024-02-29");
    custom("escaped dashes", "yyyy\\-mm\\-dd", leapDay2024, "2024-02-29");
    custom("month names", "mmmm mmm mmmmm", leapDay2024, "February Feb F");
    custom("elapsed hours code removed", "[h]:mm", fiveOverThree, ":05");
    custom("day name not rescanned", "dddd d", 45350, "Wednesday 28");
    custom("quoted text in date", "d \"days\"", leapDay2024, "29 days");
    custom("milliseconds", "ss.000", 9.25 / 86400.0, "09.250");
    custom("a/p", "h A/P", 0.25, "6 A");
    custom("phantom leap day", "yyyy-mm-dd dddd", 60, "1900-02-29 Wednesday");
    custom("day zero", "yyyy-mm-dd", 0, "1900-01-00");
    custom("first of march 1900", "yyyy-mm-dd", 61, "1900-03-01");
    // In the 1904 system serial 0 is 1 January 1904, so 2024-02-29 is 45351 - 1462 = 43889.
    custom("1904 system", "yyyy-mm-dd", 0, "1904-01-01", en, true);
    custom("1904 system leap day", "yyyy-mm-dd dddd", 43889, "2024-02-29 Thursday", en, true);
    custom("negative is no date", "yyyy", -1, "yyyy");

    // The German rows swap the decimal and group separators and use German month names.
    builtIn("comma locale grouped", 4, 1234.5, "1.234,50", de);
    builtIn("comma locale general", 0, 2.5, "2,5", de);
    builtIn("comma locale general whole", 0, 3, "3", de);
    builtIn("comma locale percent", 10, 0.125, "12,50%", de);
    custom("comma locale custom", "#,##0.00", 1234.567, "1.234,57", de);
    custom("comma locale optional decimal", "0.0#", 2, "2,0", de);
    custom("comma locale month", "mmmm", leapDay2024, "Februar", de);
}

void tst_NumberFormat::formatNumber()
{
    QFETCH(QString, locale);
    QFETCH(int, id);
    QFETCH(QString, custom);
    QFETCH(double, value);
    QFETCH(bool, date1904);
    QFETCH(QString, expected);

    QLocale::setDefault(QLocale(locale));
    FakeBook book;
    book.date1904 = date1904;
    if (!custom.isEmpty())
        book.customFormats.insert(id, custom);
    QCOMPARE(NumberFormat::formatNumber(value, id, &book), expected);
}

// A null book gives an empty string from all three entry points, even for General with id 0.
void tst_NumberFormat::withoutBook()
{
    QCOMPARE(NumberFormat::formatNumber(2.5, 0, nullptr), QString());
    QCOMPARE(NumberFormat::formatCustom(2.5, QStringLiteral("0.0"), nullptr), QString());
    QCOMPARE(NumberFormat::formatDate(2.5, 14, nullptr), QString());
}

void tst_NumberFormat::unpackDate_data()
{
    QTest::addColumn<bool>("date1904");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("ok");
    // dayOfWeek runs from 1 for Monday to 7 for Sunday. Before March 1900 it follows the count
    // that includes the phantom day, so 1 January 1900 comes out as 7.
    QTest::addColumn<QList<int>>("parts"); // year, month, day, hour, minute, second, ms, weekday

    QTest::newRow("day zero") << false << 0.0 << true << QList<int>{1900, 1, 0, 0, 0, 0, 0, 6};
    QTest::newRow("first day") << false << 1.0 << true << QList<int>{1900, 1, 1, 0, 0, 0, 0, 7};
    QTest::newRow("phantom") << false << 60.0 << true << QList<int>{1900, 2, 29, 0, 0, 0, 0, 3};
    QTest::newRow("after phantom")
        << false << 61.0 << true << QList<int>{1900, 3, 1, 0, 0, 0, 0, 4};
    // Rounding to the millisecond carries into the next day, which gives 2 January at midnight.
    QTest::newRow("round to next day")
        << false << 1.9999999999 << true << QList<int>{1900, 1, 2, 0, 0, 0, 0, 1};
    QTest::newRow("last day") << false << 2958465.5 << true
                              << QList<int>{9999, 12, 31, 12, 0, 0, 0, 5};
    QTest::newRow("1904 start") << true << 0.25 << true << QList<int>{1904, 1, 1, 6, 0, 0, 0, 5};
    QTest::newRow("beyond 9999") << false << 2958466.0 << false << QList<int>{};
    // In the 1904 system, 2958000 matches 1900 serial 2958000 + 1462 = 2959462, which is past the
    // last day.
    QTest::newRow("1904 beyond 9999") << true << 2958000.0 << false << QList<int>{};
    QTest::newRow("negative") << false << -0.5 << false << QList<int>{};
    QTest::newRow("not a number") << false << qQNaN() << false << QList<int>{};
}

void tst_NumberFormat::unpackDate()
{
    QFETCH(bool, date1904);
    QFETCH(double, value);
    QFETCH(bool, ok);
    QFETCH(QList<int>, parts);

    Workbook::Book book;
    book.date1904 = date1904;
    Workbook::DateTimeParts unpacked;
    QCOMPARE(book.unpackDate(value, &unpacked), ok);
    // On failure only the return value is checked.
    if (ok) {
        const QList<int> actual
            = {unpacked.year,   unpacked.month,  unpacked.day,         unpacked.hour,
               unpacked.minute, unpacked.second, unpacked.millisecond, unpacked.dayOfWeek};
        QCOMPARE(actual, parts);
    }
}

QTEST_GUILESS_MAIN(tst_NumberFormat)
#include "tst_numberformat.moc"
