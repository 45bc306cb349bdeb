/*
 * Tests CalendarLayout's static helpers and its layOut step, and CalendarFont's shrink-to-fit. The
 * static tests cover weekday columns, month row counts, titles, week headers and time labels. The
 * layOut tests count line subpaths and check the bounds of lines and texts for several page sizes
 * and pen widths. The default locale is US English at the start and after every test, because
 * titles switches it to German for one row.
 */
#include "items/calendar/calendarfont.h"
#include "items/calendar/calendarlayout.h"

#include <QLocale>
#include <QTest>

#include <cmath>

namespace {

// Each separate line or rectangle begins with a MoveTo, so the count equals the number of drawn
// pieces.
int subpathCount(const QPainterPath &path)
{
    int count = 0;
    for (int i = 0; i < path.elementCount(); ++i)
        count += path.elementAt(i).type == QPainterPath::MoveToElement ? 1 : 0;
    return count;
}

// Checks all four components, so a NaN or infinity from a degenerate page would fail.
bool isFinite(const QRectF &rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
           && std::isfinite(rect.height());
}

} // namespace

class TestCalendarLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void monthRows_data();
    void monthRows();
    void titles_data();
    void titles();
    void weekAcrossYearEnd();
    void timeLabels_data();
    void timeLabels();
    void gridLines_data();
    void gridLines();
    void fontOnlyShrinksToFit_data();
    void fontOnlyShrinksToFit();
    void textsStayInsideThePage_data();
    void textsStayInsideThePage();
};

void TestCalendarLayout::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestCalendarLayout::cleanup()
{
    // Resets the locale after each test, because titles sets it from its data rows.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestCalendarLayout::monthRows_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("mondayFirst");
    QTest::addColumn<int>("firstColumn");
    QTest::addColumn<int>("rows");

    // February 2015 starts on a Sunday; August 2015 on a Saturday; March 2015 on a Sunday.
    QTest::newRow("28 days from the first column") << QDate(2015, 2, 14) << false << 0 << 4;
    // Monday first, Sunday is column 6, and 6 + 28 = 34 cells need 5 rows.
    QTest::newRow("28 days from the last column, Monday first")
        << QDate(2015, 2, 1) << true << 6 << 5;
    // Saturday is column 6, and 6 + 31 = 37 cells need 6 rows.
    QTest::newRow("31 days from Saturday, Sunday first") << QDate(2015, 8, 31) << false << 6 << 6;
    QTest::newRow("31 days from Saturday, Monday first") << QDate(2015, 8, 1) << true << 5 << 6;
    QTest::newRow("31 days from Sunday, Monday first") << QDate(2015, 3, 1) << true << 6 << 6;
    // From column 0, 31 days need 5 rows.
    QTest::newRow("31 days from Sunday, Sunday first") << QDate(2015, 3, 1) << false << 0 << 5;
    // February 2016 and 2024 are leap months; February 2100 is not, and starts on a Monday.
    QTest::newRow("leap February 2016") << QDate(2016, 2, 1) << true << 0 << 5;
    QTest::newRow("leap February 2024, Sunday first") << QDate(2024, 2, 1) << false << 4 << 5;
    // A mid-month date shows that only the year and month count.
    QTest::newRow("February 2100, Monday first") << QDate(2100, 2, 10) << true << 0 << 4;
    QTest::newRow("February 2100, Sunday first") << QDate(2100, 2, 10) << false << 1 << 5;
}

void TestCalendarLayout::monthRows()
{
    QFETCH(QDate, date);
    QFETCH(bool, mondayFirst);
    QFETCH(int, firstColumn);
    QFETCH(int, rows);

    const QDate first(date.year(), date.month(), 1);
    QCOMPARE(CalendarLayout::weekdayColumn(first, mondayFirst), firstColumn);
    QCOMPARE(CalendarLayout::monthRows(date, mondayFirst), rows);
    // The header names start on the same weekday as the columns.
    QCOMPARE(CalendarLayout::weekdayNames(mondayFirst).at(firstColumn),
             CalendarLayout::weekHeaders(first).first());
}

void TestCalendarLayout::titles_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("type");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("title");

    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("year") << english << 0 << QDate(2015, 2, 1) << "2015";
    QTest::newRow("month") << english << 1 << QDate(2015, 2, 1) << "February 2015";
    QTest::newRow("week") << english << 2 << QDate(2015, 2, 1)
                          << "February 1, 2015 - February 7, 2015";
    // Type 7 gets the same title as a year.
    QTest::newRow("unknown type is a year") << english << 7 << QDate(2015, 2, 1) << "2015";
    QTest::newRow("month names follow the locale")
        << QLocale(QLocale::German, QLocale::Germany) << 1 << QDate(2015, 3, 1) << "März 2015";
}

void TestCalendarLayout::titles()
{
    QFETCH(QLocale, locale);
    QFETCH(int, type);
    QFETCH(QDate, date);
    QFETCH(QString, title);

    QLocale::setDefault(locale);
    QCOMPARE(CalendarLayout::title(type, date), title);
}

void TestCalendarLayout::weekAcrossYearEnd()
{
    const QDate start(2014, 12, 30);
    // A week title spans seven days inclusive, across the year end here.
    QCOMPARE(CalendarLayout::title(2, start),
             QStringLiteral("December 30, 2014 - January 5, 2015"));
    // The columns follow the start date, not the first day of the week.
    QCOMPARE(CalendarLayout::weekHeaders(start),
             QStringList(
                 {"Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday", "Monday"}));
}

void TestCalendarLayout::timeLabels_data()
{
    QTest::addColumn<QTime>("start");
    QTest::addColumn<bool>("twentyFourHour");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("last");

    // The first two labels are 30 minutes apart, and the last label is 9 hours after the first.
    QTest::newRow("12-hour") << QTime(8, 0) << false << "8:00 am"
                             << "8:30 am"
                             << "5:00 pm";
    QTest::newRow("24-hour") << QTime(8, 0) << true << "08:00"
                             << "08:30"
                             << "17:00";
    // The labels wrap past midnight: 20:00 plus 9 hours is 05:00.
    QTest::newRow("past midnight") << QTime(20, 0) << true << "20:00"
                                   << "20:30"
                                   << "05:00";
    // The 12-hour form switches from am to pm at noon.
    QTest::newRow("past noon, 12-hour") << QTime(11, 45) << false << "11:45 am"
                                        << "12:15 pm"
                                        << "8:45 pm";
}

void TestCalendarLayout::timeLabels()
{
    QFETCH(QTime, start);
    QFETCH(bool, twentyFourHour);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, last);

    const QStringList labels = CalendarLayout::timeLabels(start, twentyFourHour);
    QCOMPARE(labels.size(), CalendarLayout::weekRows);
    QCOMPARE(labels.first(), first);
    QCOMPARE(labels.at(1), second);
    QCOMPARE(labels.last(), last);
}

void TestCalendarLayout::gridLines_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QSizeF>("page");
    QTest::addColumn<double>("penWidth");
    QTest::addColumn<int>("lines");

    const QSizeF page(203.2, 266.7);
    // The line under the title, one line above each row, the inner column lines and the outer
    // rectangle; the row lines stop before the bottom edge.
    QTest::newRow("month of 4 rows") << 1 << QDate(2015, 2, 1) << page << 0.0 << 1 + 4 + 6 + 1;
    QTest::newRow("month of 6 rows") << 1 << QDate(2015, 8, 1) << page << 0.5 << 1 + 6 + 6 + 1;
    // The week gives 28 subpaths, with one line above each of its 19 rows.
    QTest::newRow("week") << 2 << QDate(2015, 2, 1) << page << 0.0 << 1 + 19 + 7 + 1;
    QTest::newRow("year has only the border") << 0 << QDate(2015, 2, 1) << page << 0.0 << 1;
    QTest::newRow("unknown type lays out as a year") << -3 << QDate(2015, 2, 1) << page << 0.0 << 1;
    // A pen wider than the title's share of the page leaves no room for rows: the title keeps its
    // size, and only the line under it and the columns are drawn.
    QTest::newRow("month, thick pen") << 1 << QDate(2015, 2, 1) << page << 150.0 << 1 + 6 + 1;
    QTest::newRow("week, thick pen") << 2 << QDate(2015, 2, 1) << page << 150.0 << 1 + 7 + 1;
    // A 1e6 pen leaves only the outer rectangle.
    QTest::newRow("week, pen wider than the page") << 2 << QDate(2015, 2, 1) << page << 1e6 << 1;
    QTest::newRow("month, tiny page")
        << 1 << QDate(2015, 2, 1) << QSizeF(0.5, 0.25) << 0.0 << 1 + 4 + 6 + 1;
    // An empty page gives no subpaths at all.
    QTest::newRow("week, empty page") << 2 << QDate(2015, 2, 1) << QSizeF(0, 0) << 0.0 << 0;
}

void TestCalendarLayout::gridLines()
{
    QFETCH(int, type);
    QFETCH(QDate, date);
    QFETCH(QSizeF, page);
    QFETCH(double, penWidth);
    QFETCH(int, lines);

    // The arguments are type, date, an 8:00 start, Sunday first, a 12-hour clock and a 72-point
    // font.
    CalendarLayout layout(type, date, QTime(8, 0), false, false, QFont("Arial", 72));
    QVERIFY(layout.layOut(page.width(), page.height(), penWidth));
    QCOMPARE(subpathCount(layout.lines()), lines);
    // The lines' bounds are page-sized and offset by half the pen; a 0.5 pen puts the corner at
    // (0.25, 0.25).
    QCOMPARE(layout.lines().boundingRect(), QRectF(QPointF(penWidth / 2, penWidth / 2), page));
    // Texts must have finite bounds even when nothing fits the page.
    QVERIFY(isFinite(layout.texts().boundingRect()));
}

void TestCalendarLayout::fontOnlyShrinksToFit_data()
{
    QTest::addColumn<double>("pointSize");
    QTest::addColumn<QSizeF>("box");
    QTest::addColumn<bool>("shrinks");

    QTest::newRow("fits already") << 10.0 << QSizeF(500, 100) << false;
    QTest::newRow("too wide") << 72.0 << QSizeF(100, 500) << true;
    QTest::newRow("too tall") << 72.0 << QSizeF(1000, 20) << true;
    // A zero or negative dimension skips the fit, so the size stays as it was.
    QTest::newRow("empty box is skipped") << 72.0 << QSizeF(0, 20) << false;
    QTest::newRow("negative box is skipped") << 72.0 << QSizeF(100, -5) << false;
    // A box of 1e-9 forces the size down to the floor, but never below smallestSize.
    QTest::newRow("a tiny box keeps a positive size") << 72.0 << QSizeF(1e-9, 1e-9) << true;
}

void TestCalendarLayout::fontOnlyShrinksToFit()
{
    QFETCH(double, pointSize);
    QFETCH(QSizeF, box);
    QFETCH(bool, shrinks);

    QFont font("Arial");
    font.setPointSizeF(pointSize);
    CalendarFont fitted(font);
    // The size is in pixels at 96 per inch: 72 points give 96, and 10 points give about 13.33.
    QCOMPARE(fitted.size(), pointSize * 96.0 / 72.0);
    const QStringList texts{"Wednesday", "September 2015"};
    fitted.fit(texts, box.width(), box.height());
    QCOMPARE(fitted.size() < pointSize * 96.0 / 72.0, shrinks);
    QVERIFY(fitted.size() >= CalendarFont::smallestSize);
    // Bounds are checked only when the size is above the floor, with a 0.1% tolerance for
    // measuring.
    if (shrinks && fitted.size() > CalendarFont::smallestSize) {
        for (const QString &text : texts) {
            const QRectF bounds = fitted.boundingRect(text);
            QVERIFY2(bounds.width() <= box.width() * 1.001, qPrintable(text));
            QVERIFY2(bounds.height() <= box.height() * 1.001, qPrintable(text));
        }
    }
}

void TestCalendarLayout::textsStayInsideThePage_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("mondayFirst");

    QTest::newRow("year") << 0 << true;
    QTest::newRow("month") << 1 << false;
    QTest::newRow("week") << 2 << false;
}

void TestCalendarLayout::textsStayInsideThePage()
{
    QFETCH(int, type);
    QFETCH(bool, mondayFirst);

    const QSizeF page(203.2, 266.7);
    // August 2015 needs 6 rows, which is the tallest month layout.
    CalendarLayout layout(type, QDate(2015, 8, 1), QTime(8, 0), mondayFirst, false,
                          QFont("Arial", 72));
    QVERIFY(layout.layOut(page.width(), page.height(), 1.0));
    const QRectF texts = layout.texts().boundingRect();
    QVERIFY(!texts.isEmpty());
    // All texts must fit within the page plus a 2-unit margin on each side.
    QVERIFY2(QRectF(QPointF(0, 0), page).adjusted(-2, -2, 2, 2).contains(texts),
             qPrintable(QStringLiteral("%1 %2 %3 %4")
                            .arg(texts.x())
                            .arg(texts.y())
                            .arg(texts.right())
                            .arg(texts.bottom())));
}

QTEST_MAIN(TestCalendarLayout)
#include "tst_calendarlayout.moc"
