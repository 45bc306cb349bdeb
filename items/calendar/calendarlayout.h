#pragma once

#include "items/calendar/calendarfont.h"

#include <QDate>
#include <QPainterPath>
#include <QStringList>
#include <QTime>

// Lays out the page of a year, month or week calendar in a frame: the grid lines and the texts as
// outlines. Everything sits in the frame (0, 0, width, height) shifted by half the pen width, so
// that the stroke of the outer rectangle stays inside the item.
class CalendarLayout
{
public:
    static constexpr int weekDays = 7;
    static constexpr int weekRows = 19;

    CalendarLayout(int type, const QDate &date, const QTime &startTime, bool mondayFirst,
                   bool twentyFourHour, const QFont &font);

    // Lays out the page; answers false, leaving the paths empty, when the date is not valid.
    bool layOut(double width, double height, double penWidth);
    QPainterPath lines() const { return m_lines; }
    QPainterPath texts() const { return m_texts; }

    // The layout a stored calendar type gets: an unknown type lays out as a year.
    static int layoutType(int storedType);
    static QString title(int type, const QDate &date);
    // The column of a day with weekdays counted from Sunday, or from Monday.
    static int weekdayColumn(const QDate &date, bool mondayFirst);
    // How many week rows the days of the date's month need.
    static int monthRows(const QDate &date, bool mondayFirst);
    static QStringList weekdayNames(bool mondayFirst);
    static QStringList shortWeekdayNames(bool mondayFirst);
    // The weekday names of the seven days from the start date, whatever the first day of the week.
    static QStringList weekHeaders(const QDate &start);
    // The half-hour labels of a week calendar from its start time, running past midnight.
    static QStringList timeLabels(const QTime &start, bool twentyFourHour);

private:
    void layOutYear();
    void layOutMonth();
    void layOutWeek();
    void addGrid(double headerHeight, int rows, int columns);
    void addCentred(const CalendarFont &font, const QString &text, double centreX, double baseline);

    int m_type;
    QDate m_date;
    QTime m_startTime;
    bool m_mondayFirst;
    bool m_twentyFourHour;
    CalendarFont m_font;
    double m_width = 0.0;
    double m_height = 0.0;
    double m_penWidth = 0.0;
    double m_top = 0.0;
    QPainterPath m_lines;
    QPainterPath m_texts;
};
