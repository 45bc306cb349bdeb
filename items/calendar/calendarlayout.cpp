/*
 * Lays out one calendar page as two painter paths in item units: lines for the grid and frame,
 * texts for the title, weekday names, day numbers and time labels. layOut adds the centred title,
 * fitted into a share of the height, sets m_top under it and hands the rest to the year, month or
 * week routine. Each of these routines fits its fonts to its cells before adding texts and grid
 * lines. Both paths are finally shifted by half a pen width, and the static helpers give titles,
 * names, columns and rows without a layout object.
 */
#include "items/calendar/calendarlayout.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRectF>

#include <array>

namespace {

// Indexed from Sunday = 0.
constexpr std::array<const char *, 7> weekdayTexts = {
    QT_TRANSLATE_NOOP("CalendarLayout", "Sunday"),
    QT_TRANSLATE_NOOP("CalendarLayout", "Monday"),
    QT_TRANSLATE_NOOP("CalendarLayout", "Tuesday"),
    QT_TRANSLATE_NOOP("CalendarLayout", "Wednesday"),
    QT_TRANSLATE_NOOP("CalendarLayout", "Thursday"),
    QT_TRANSLATE_NOOP("CalendarLayout", "Friday"),
    QT_TRANSLATE_NOOP("CalendarLayout", "Saturday"),
};
// One- or two-letter names for the year view's small cells, in the same Sunday-first order;
// Thursday and Saturday take two letters to tell them from Tuesday and Sunday.
constexpr std::array<const char *, 7> shortWeekdayTexts = {
    QT_TRANSLATE_NOOP("CalendarLayout", "S"),  QT_TRANSLATE_NOOP("CalendarLayout", "M"),
    QT_TRANSLATE_NOOP("CalendarLayout", "T"),  QT_TRANSLATE_NOOP("CalendarLayout", "W"),
    QT_TRANSLATE_NOOP("CalendarLayout", "Th"), QT_TRANSLATE_NOOP("CalendarLayout", "F"),
    QT_TRANSLATE_NOOP("CalendarLayout", "Sa"),
};

// Patterns for QLocale::toString, so month names and the am/pm marker follow the current locale.
const QString yearFormat = QStringLiteral("yyyy");
const QString monthFormat = QStringLiteral("MMMM");
const QString monthYearFormat = QStringLiteral("MMMM yyyy");
const QString dayFormat = QStringLiteral("MMMM d, yyyy");
const QString twelveHourFormat = QStringLiteral("h:mm a");
const QString twentyFourHourFormat = QStringLiteral("HH:mm");

// The share of the height the title may take, per layout type.
constexpr double yearTitleShare = 10.0;
constexpr double monthTitleShare = 4.5;
constexpr double weekTitleShare = 6.25;
// Day numbers and time labels sit this far in from their cell's left edge.
constexpr double cellInset = 2.0;
// Each week-view row is half an hour, in seconds for QTime::addSecs.
constexpr int halfHourSeconds = 30 * 60;

QString translated(const char *text)
{
    return QCoreApplication::translate("CalendarLayout", text);
}

QStringList namesFrom(const std::array<const char *, 7> &texts, bool mondayFirst)
{
    QStringList names;
    for (int i = 0; i < CalendarLayout::weekDays; ++i)
        names.append(translated(texts[(i + (mondayFirst ? 1 : 0)) % 7]));
    return names;
}

QStringList dayNumbers()
{
    QStringList numbers;
    // All 31 numbers are produced for every month, so a font fitted to them is the same size
    // whatever month is shown.
    for (int day = 1; day <= 31; ++day)
        numbers.append(QString::number(day));
    return numbers;
}

QDate firstOfMonth(const QDate &date)
{
    return QDate(date.year(), date.month(), 1);
}

} // namespace

CalendarLayout::CalendarLayout(int type, const QDate &date, const QTime &startTime,
                               bool mondayFirst, bool twentyFourHour, const QFont &font)
    : m_type(layoutType(type))
    , m_date(date)
    , m_startTime(startTime)
    , m_mondayFirst(mondayFirst)
    , m_twentyFourHour(twentyFourHour)
    , m_font(font)
{}

int CalendarLayout::layoutType(int storedType)
{
    // Any stored type other than 1 (month) or 2 (week) is laid out as type 0, a year.
    return storedType == 1 || storedType == 2 ? storedType : 0;
}

QString CalendarLayout::title(int type, const QDate &date)
{
    const QLocale locale;
    switch (layoutType(type)) {
    case 1:
        return locale.toString(date, monthYearFormat);
    case 2:
        // A week title spans the start date to six days later, so a Sunday start ends on the
        // Saturday.
        return locale.toString(date, dayFormat) + QStringLiteral(" - ")
               + locale.toString(date.addDays(6), dayFormat);
    default:
        return locale.toString(date, yearFormat);
    }
}

int CalendarLayout::weekdayColumn(const QDate &date, bool mondayFirst)
{
    // QDate::dayOfWeek counts Monday as 1 to Sunday as 7; Sunday-first maps Sunday to 0 through %
    // 7, while Monday-first maps Monday to 0 and Sunday to 6.
    return mondayFirst ? (date.dayOfWeek() + 6) % 7 : date.dayOfWeek() % 7;
}

int CalendarLayout::monthRows(const QDate &date, bool mondayFirst)
{
    // The leading blank cells plus the days, rounded up to whole weeks: a 31-day month starting in
    // column 5 fills 36 cells, so (36 + 6) / 7 = 6 rows.
    const int cells = weekdayColumn(firstOfMonth(date), mondayFirst) + date.daysInMonth();
    return (cells + weekDays - 1) / weekDays;
}

QStringList CalendarLayout::weekdayNames(bool mondayFirst)
{
    return namesFrom(weekdayTexts, mondayFirst);
}

QStringList CalendarLayout::shortWeekdayNames(bool mondayFirst)
{
    return namesFrom(shortWeekdayTexts, mondayFirst);
}

QStringList CalendarLayout::weekHeaders(const QDate &start)
{
    QStringList headers;
    for (int i = 0; i < weekDays; ++i)
        headers.append(translated(weekdayTexts[start.addDays(i).dayOfWeek() % 7]));
    return headers;
}

QStringList CalendarLayout::timeLabels(const QTime &start, bool twentyFourHour)
{
    // QTime wraps at midnight and knows no daylight-saving changes, so every row is half an hour.
    const QLocale locale;
    const QString &format = twentyFourHour ? twentyFourHourFormat : twelveHourFormat;
    QStringList labels;
    for (int k = 0; k < weekRows; ++k)
        labels.append(locale.toString(start.addSecs(k * halfHourSeconds), format));
    return labels;
}

bool CalendarLayout::layOut(double width, double height, double penWidth)
{
    m_lines = QPainterPath();
    m_texts = QPainterPath();
    // Both paths are cleared first, so an invalid date leaves them empty and returns false.
    if (!m_date.isValid())
        return false;
    m_width = width;
    m_height = height;
    m_penWidth = penWidth;

    const double shares[] = {yearTitleShare, monthTitleShare, weekTitleShare};
    const QString heading = title(m_type, m_date);
    CalendarFont titleFont = m_font;
    // m_type is 0, 1 or 2 from layoutType, so it stays within shares; a month title, for instance,
    // may take the page height divided by 4.5, less one pen width, and at most the full width.
    titleFont.fit({heading}, m_width, m_height / shares[m_type] - m_penWidth);
    const QRectF bounds = titleFont.boundingRect(heading);
    // The title is centred across the width with its baseline one ascent below the top.
    titleFont.addText(m_texts, QPointF((m_width - bounds.width()) / 2.0, titleFont.ascent()),
                      heading);
    // Everything else is placed from m_top down to m_height.
    m_top = m_penWidth + bounds.height();

    switch (m_type) {
    case 1:
        layOutMonth();
        break;
    case 2:
        layOutWeek();
        break;
    default:
        layOutYear();
        break;
    }

    // The outer frame is added after each layout's lines and covers the whole page.
    m_lines.addRect(QRectF(0.0, 0.0, m_width, m_height));
    const QPointF halfPen(m_penWidth / 2.0, m_penWidth / 2.0);
    // The shift makes the left and top strokes of the frame start at 0 instead of reaching half a
    // pen outside the page.
    m_lines.translate(halfPen);
    m_texts.translate(halfPen);
    return true;
}

void CalendarLayout::addCentred(const CalendarFont &font, const QString &text, double centreX,
                                double baseline)
{
    // The text's measured bounding width, halved, is what centres it on centreX.
    font.addText(m_texts, QPointF(centreX - font.boundingRect(text).width() / 2.0, baseline), text);
}

void CalendarLayout::layOutMonth()
{
    const QDate first = firstOfMonth(m_date);
    const int firstColumn = weekdayColumn(first, m_mondayFirst);
    const int days = first.daysInMonth();
    const int rows = monthRows(first, m_mondayFirst);
    const double columnWidth = m_width / weekDays;

    CalendarFont font = m_font.scaled(0.25);
    const QStringList names = weekdayNames(m_mondayFirst);
    const QStringList numbers = dayNumbers();
    const double boxWidth = columnWidth - m_penWidth;
    // Each text box is a column less a pen width, and the height is shared by the day rows plus
    // one header row; the font starts at a quarter of the base size and can only shrink.
    const double boxHeight = (m_height - m_top) / (rows + 1) - m_penWidth;
    font.fit(names, boxWidth, boxHeight);
    font.fit(numbers, boxWidth, boxHeight);
    // The weekday header row is one line of the fitted font plus a pen width.
    const double headerHeight = m_penWidth + font.height();

    for (int i = 0; i < weekDays; ++i)
        addCentred(font, names.at(i), (i + 0.5) * columnWidth, m_top + font.ascent());

    const double rowHeight = (m_height - m_top - headerHeight) / rows;
    for (int day = 0; day < days; ++day) {
        const int cell = firstColumn + day;
        // Cells count from the grid's top left, so cell 9 is column 2 of week row 1; each number's
        // glyph top sits cellInset below the row line and cellInset right of the column line.
        const QPointF origin(columnWidth * (cell % weekDays) + cellInset,
                             m_top + headerHeight + rowHeight * (cell / weekDays) + font.ascent()
                                 + cellInset);
        font.addText(m_texts, origin, numbers.at(day));
    }
    addGrid(headerHeight, rows, weekDays);
}

void CalendarLayout::layOutYear()
{
    // Each block is seven day columns and one column of gap; three blocks span 23 columns.
    const double columnWidth = m_width / 23.0;
    // Each block is eight columns wide, seven for days and one of gap; four rows of three blocks
    // hold the twelve months.
    const double blockWidth = columnWidth * 8.0;
    const double blockHeight = (m_height - m_top) / 4.0;
    const QLocale locale;
    const int year = m_date.year();

    QStringList monthNames;
    for (int month = 1; month <= 12; ++month)
        monthNames.append(locale.toString(QDate(year, month, 1), monthFormat));
    CalendarFont nameFont = m_font.scaled(0.5);
    // Month names fit seven eighths of the block width, the day columns only, and half the block
    // height.
    nameFont.fit(monthNames, blockWidth * 7.0 / 8.0, blockHeight / 2.0);
    const double nameHeight = nameFont.height();

    // Below the name the block is split into seven rows: one for weekday letters and up to six for
    // weeks.
    const double cellHeight = (blockHeight - nameHeight) / 7.0;
    CalendarFont dayFont = m_font.scaled(0.25);
    const QStringList names = shortWeekdayNames(m_mondayFirst);
    const QStringList numbers = dayNumbers();
    dayFont.fit(names, columnWidth, cellHeight);
    dayFont.fit(numbers, columnWidth, cellHeight);

    for (int m = 0; m < 12; ++m) {
        const int blockColumn = m % 3;
        const int blockRow = m / 3;
        // 0.4375 is 3.5 / 8, the middle of the seven day columns, so each name is centred over its
        // days and not over the gap.
        addCentred(nameFont, monthNames.at(m), (0.4375 + blockColumn) * blockWidth,
                   m_top + blockHeight * blockRow + nameFont.ascent());

        const double left = blockWidth * blockColumn;
        const double namesBaseline = m_top + nameHeight + blockHeight * blockRow + dayFont.ascent();
        for (int i = 0; i < weekDays; ++i)
            addCentred(dayFont, names.at(i), left + (i + 0.5) * columnWidth, namesBaseline);

        const QDate first(year, m + 1, 1);
        const int firstColumn = weekdayColumn(first, m_mondayFirst);
        for (int day = 0; day < first.daysInMonth(); ++day) {
            const int cell = firstColumn + day;
            // Week row 0 sits one cell below the weekday letters' baseline, and each further row
            // one cell lower.
            addCentred(dayFont, numbers.at(day), left + (cell % weekDays + 0.5) * columnWidth,
                       namesBaseline + cellHeight * (cell / weekDays) + cellHeight);
        }
    }
}

void CalendarLayout::layOutWeek()
{
    // Eight columns: the first holds the time labels and the other seven the days, so header i is
    // centred at column i + 1.5.
    const double columnWidth = m_width / 8.0;
    const QStringList headers = weekHeaders(m_date);
    CalendarFont headerFont = m_font.scaled(0.5);
    headerFont.fit(headers, columnWidth - m_penWidth - cellInset,
                   (m_height - m_top) / 20.0 - m_penWidth);
    for (int i = 0; i < weekDays; ++i)
        addCentred(headerFont, headers.at(i), (i + 1.5) * columnWidth, m_top + headerFont.ascent());
    const double headerHeight = m_penWidth + headerFont.height();

    const QStringList labels = timeLabels(m_startTime, m_twentyFourHour);
    const double rowHeight = (m_height - m_top - headerHeight) / weekRows;
    CalendarFont labelFont = m_font.scaled(0.25);
    labelFont.fit(labels, columnWidth - m_penWidth - cellInset, rowHeight - m_penWidth);
    for (int k = 0; k < weekRows; ++k) {
        // The label's line box is centred on the row's middle: the middle plus the ascent, less
        // half the line height.
        const double baseline = m_top + headerHeight + (k + 0.5) * rowHeight + labelFont.ascent()
                                - labelFont.height() / 2.0;
        labelFont.addText(m_texts, QPointF(cellInset, baseline), labels.at(k));
    }
    addGrid(headerHeight, weekRows, 8);
}

void CalendarLayout::addGrid(double headerHeight, int rows, int columns)
{
    // Lines are counted, not stepped until a coordinate passes the edge: a thick pen or a small
    // frame can leave no room for rows, and a float comparison could add or drop the last line.
    if (!(m_top < m_height))
        return;
    // The line under the title is drawn only when the title leaves room below it.
    m_lines.moveTo(0.0, m_top);
    m_lines.lineTo(m_width, m_top);
    const double rowHeight = (m_height - m_top - headerHeight) / rows;
    // The row-0 line lies under the header row; a zero or negative row height, when the header
    // fills the rest, adds no row lines, yet the column lines still run from m_top.
    if (rowHeight > 0.0) {
        for (int k = 0; k < rows; ++k) {
            const double y = m_top + headerHeight + k * rowHeight;
            m_lines.moveTo(0.0, y);
            m_lines.lineTo(m_width, y);
        }
    }
    for (int k = 1; k < columns; ++k) {
        // Each position is computed from k rather than summed, so no error builds up across the
        // columns.
        const double x = k * m_width / columns;
        m_lines.moveTo(x, m_top);
        m_lines.lineTo(x, m_height);
    }
}
