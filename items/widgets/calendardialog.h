#pragma once

#include "items/calendar/calendarstate.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QTimeEdit;

// "Configure Calendar": the kind of calendar (year, month or week), its date, the start time of a
// week and whether weeks begin on Monday and times use the 24-hour clock. Every time it is shown
// it starts afresh from today at 08:00 with the preselected kind.
class CalendarDialog : public QDialog
{
    Q_OBJECT

public:
    // `defaults` gives the stroke, fill and font of the result.
    explicit CalendarDialog(const CalendarState &defaults, QWidget *parent = nullptr);

    int calendarType() const { return m_calendarType; }
    // The kind selected when the dialog is shown: 1 month, 2 week, anything else year.
    void setCalendarType(int type) { m_calendarType = type; }

    // The defaults with the kind, date, time and both flags taken from the controls. The flags
    // count even when their box is disabled.
    CalendarState result() const;

public Q_SLOTS:
    void on_yearRadioButton_toggled(bool checked);
    void on_monthRadioButton_toggled(bool checked);
    void on_weekRadioButton_toggled(bool checked);
    void on_twentyFourHourCheckBox_clicked(bool checked);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildWidgets();
    void reset();
    void enableFor(bool week);

    CalendarState m_state;
    int m_calendarType = CalendarState::Year;
    QRadioButton *m_yearRadioButton = nullptr;
    QRadioButton *m_monthRadioButton = nullptr;
    QRadioButton *m_weekRadioButton = nullptr;
    QLabel *m_dateLabel = nullptr;
    QDateEdit *m_dateEdit = nullptr;
    QLabel *m_startTimeLabel = nullptr;
    QTimeEdit *m_timeEdit = nullptr;
    QGroupBox *m_customizeBox = nullptr;
    QCheckBox *m_mondayCheckBox = nullptr;
    QCheckBox *m_twentyFourHourCheckBox = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
};
