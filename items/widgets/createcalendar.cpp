/*
 * Creates a calendar item through a modal CalendarDialog and fills every calendar field from its
 * result only on acceptance; defaultCalendarState supplies stroke, fill and font from Config for
 * the shorter overload.
 */
#include "items/widgets/createcalendar.h"

#include "app/config.h"
#include "items/calendar/calendaritem.h"
#include "items/widgets/calendardialog.h"
#include "platform/dialogs.h"

#include <memory>

CalendarItem *createCalendar(int type, const CalendarState &defaults, QWidget *parent)
{
    // The unique_ptr frees the item when the dialog is cancelled; release hands it to the caller.
    auto item = std::make_unique<CalendarItem>(nullptr);
    CalendarDialog dialog(defaults, parent);
    dialog.setCalendarType(type);
    if (Dialogs::execDialog(&dialog) != QDialog::Accepted)
        return nullptr;
    item->setCalendarState(dialog.result(), CalendarState::AllCalendarFields);
    return item.release();
}

CalendarState defaultCalendarState()
{
    const Config &config = Config::instance();
    CalendarState defaults;
    // Assigning through the PathState base replaces only the path part of the state.
    static_cast<PathState &>(defaults) = config.defaultPathState(Config::DefaultKind::Calendar);
    defaults.font = config.defaultFont();
    return defaults;
}

CalendarItem *createCalendar(int type, QWidget *parent)
{
    return createCalendar(type, defaultCalendarState(), parent);
}
