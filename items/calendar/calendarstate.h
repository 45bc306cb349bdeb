#pragma once

#include "items/pathstate.h"

#include <QDate>
#include <QFont>
#include <QTime>

// What a calendar shows, with its stroke and fill, as the settings' defaults, the calendar dialog
// and the item exchange it. Never stored in files.
struct CalendarState : PathState
{
    // Which calendar fields to apply, beyond the stroke-and-fill fields.
    enum CalendarField : uint {
        CalendarType = 0x100,
        Date = 0x200,
        StartTime = 0x400,
        MondayFirst = 0x800,
        TwentyFourHour = 0x1000,
        Font = 0x2000,
        AllCalendarFields = 0x3fff,
    };

    enum Type : qint32 { Year = 0, Month = 1, Week = 2 };

    qint32 calendarType = Year;
    QDate date;
    QTime startTime;
    bool mondayFirst = false;
    bool twentyFourHour = false;
    QFont font;

    bool operator==(const CalendarState &other) const = default;
};
