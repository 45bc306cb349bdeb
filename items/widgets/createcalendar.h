#pragma once

#include "items/calendar/calendarstate.h"

class CalendarItem;
class QWidget;

// Builds a new calendar of a kind (0 year, 1 month, 2 week) through the calendar dialog, not yet
// in any layer. Answers null when the user cancels. `defaults` gives the stroke, fill and font.
CalendarItem *createCalendar(int type, const CalendarState &defaults, QWidget *parent = nullptr);

// The stroke, fill and font a new calendar starts from: the calendar defaults of the settings.
CalendarState defaultCalendarState();

// The same with the calendar defaults of the user's settings.
CalendarItem *createCalendar(int type, QWidget *parent = nullptr);
