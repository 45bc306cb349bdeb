/*
 * Lets the user choose a year, month or week calendar with its date, the start time of a week and
 * the clock and weekday options. The widgets are built once. Every showEvent calls reset, which
 * sets today's date, 08:00, both boxes unchecked and the preselected kind before the dialog
 * appears. The radio buttons call enableFor, which turns on the time and 24-hour box only for
 * weeks and the Monday box only for the other kinds. result() copies m_state and overwrites only
 * the fields the controls set.
 */
#include "items/widgets/calendardialog.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

const QTime defaultStartTime(8, 0);

QString timeFormat(bool twentyFourHour)
{
    // Both formats drop the leading zero of the hour; "ap" adds am or pm for the 12-hour clock.
    return twentyFourHour ? QStringLiteral("h:mm") : QStringLiteral("h:mm ap");
}

} // namespace

CalendarDialog::CalendarDialog(const CalendarState &defaults, QWidget *parent)
    : QDialog(parent)
    , m_state(defaults)
{
    buildWidgets();
    // Sets the format for the box's initial unchecked state; reset repeats this on every showing.
    m_timeEdit->setDisplayFormat(timeFormat(m_twentyFourHourCheckBox->isChecked()));
}

void CalendarDialog::buildWidgets()
{
    setWindowTitle(tr("Configure Calendar"));

    auto *heading = new QLabel(tr("Select calendar type & options"), this);

    // The three buttons share this dialog as parent, so Qt's auto-exclusivity makes them a single
    // choice.
    m_yearRadioButton = new QRadioButton(tr("Year"), this);
    m_yearRadioButton->setObjectName(QStringLiteral("yearRadioButton"));
    m_monthRadioButton = new QRadioButton(tr("Month"), this);
    m_monthRadioButton->setObjectName(QStringLiteral("monthRadioButton"));
    m_weekRadioButton = new QRadioButton(tr("Week"), this);
    m_weekRadioButton->setObjectName(QStringLiteral("weekRadioButton"));
    auto *types = new QHBoxLayout;
    types->addWidget(m_yearRadioButton);
    types->addWidget(m_monthRadioButton);
    types->addWidget(m_weekRadioButton);
    types->addStretch();

    m_dateLabel = new QLabel(tr("Date:"), this);
    m_dateLabel->setObjectName(QStringLiteral("calendarDateLabel"));
    m_dateEdit = new QDateEdit(this);
    m_dateEdit->setObjectName(QStringLiteral("dateEdit"));
    m_dateEdit->setCalendarPopup(true);
    m_dateLabel->setBuddy(m_dateEdit);
    m_startTimeLabel = new QLabel(tr("Start Time:"), this);
    m_startTimeLabel->setObjectName(QStringLiteral("calendarStartTimeLabel"));
    m_timeEdit = new QTimeEdit(this);
    m_timeEdit->setObjectName(QStringLiteral("timeEdit"));
    m_startTimeLabel->setBuddy(m_timeEdit);

    auto *form = new QFormLayout;
    form->addRow(tr("Calendar Type:"), types);
    form->addRow(m_dateLabel, m_dateEdit);
    form->addRow(m_startTimeLabel, m_timeEdit);

    m_customizeBox = new QGroupBox(tr("Customize"), this);
    m_customizeBox->setObjectName(QStringLiteral("customizeBox"));
    m_mondayCheckBox = new QCheckBox(tr("Week begins Monday"), m_customizeBox);
    m_mondayCheckBox->setObjectName(QStringLiteral("mondayCheckBox"));
    m_twentyFourHourCheckBox = new QCheckBox(tr("24-hour clock"), m_customizeBox);
    m_twentyFourHourCheckBox->setObjectName(QStringLiteral("twentyFourHourCheckBox"));
    auto *customize = new QVBoxLayout(m_customizeBox);
    customize->addWidget(m_mondayCheckBox);
    customize->addWidget(m_twentyFourHourCheckBox);

    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addWidget(m_customizeBox);
    layout->addWidget(m_buttonBox);

    // toggled also fires for the button losing the check, so each slot acts only when checked is
    // true.
    connect(m_yearRadioButton, &QRadioButton::toggled, this,
            &CalendarDialog::on_yearRadioButton_toggled);
    connect(m_monthRadioButton, &QRadioButton::toggled, this,
            &CalendarDialog::on_monthRadioButton_toggled);
    connect(m_weekRadioButton, &QRadioButton::toggled, this,
            &CalendarDialog::on_weekRadioButton_toggled);
    // clicked fires only on user clicks and not on setChecked, which is why reset calls this slot
    // itself.
    connect(m_twentyFourHourCheckBox, &QCheckBox::clicked, this,
            &CalendarDialog::on_twentyFourHourCheckBox_clicked);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CalendarDialog::showEvent(QShowEvent *event)
{
    // Resetting before the base event puts the fresh values in place before the dialog is first
    // painted.
    reset();
    QDialog::showEvent(event);
}

void CalendarDialog::reset()
{
    m_dateEdit->setDate(QDate::currentDate());
    m_timeEdit->setTime(defaultStartTime);
    m_mondayCheckBox->setChecked(false);
    m_twentyFourHourCheckBox->setChecked(false);
    // setChecked(false) emits no clicked signal, so the 12-hour format is set here directly.
    on_twentyFourHourCheckBox_clicked(false);
    // Week and Month select their own buttons; any other value falls back to Year.
    QRadioButton *preselected = m_calendarType == CalendarState::Month  ? m_monthRadioButton
                                : m_calendarType == CalendarState::Week ? m_weekRadioButton
                                                                        : m_yearRadioButton;
    preselected->setChecked(true);
    // Checking a button that is already checked signals nothing, so the controls follow here.
    enableFor(preselected == m_weekRadioButton);
}

void CalendarDialog::enableFor(bool week)
{
    // Only weeks use a start time and a clock format; only the other kinds use a first weekday.
    m_timeEdit->setEnabled(week);
    m_twentyFourHourCheckBox->setEnabled(week);
    m_mondayCheckBox->setEnabled(!week);
    m_dateLabel->setText(week ? tr("Start Date:") : tr("Date:"));
}

void CalendarDialog::on_yearRadioButton_toggled(bool checked)
{
    // Unchecking is ignored; the newly checked button's own signal does the update.
    if (checked)
        enableFor(false);
}

void CalendarDialog::on_monthRadioButton_toggled(bool checked)
{
    if (checked)
        enableFor(false);
}

void CalendarDialog::on_weekRadioButton_toggled(bool checked)
{
    if (checked)
        enableFor(true);
}

void CalendarDialog::on_twentyFourHourCheckBox_clicked(bool checked)
{
    m_timeEdit->setDisplayFormat(timeFormat(checked));
}

CalendarState CalendarDialog::result() const
{
    CalendarState state = m_state;
    // Month and week are tested first; if neither is checked the result is Year.
    state.calendarType = m_monthRadioButton->isChecked()  ? CalendarState::Month
                         : m_weekRadioButton->isChecked() ? CalendarState::Week
                                                          : CalendarState::Year;
    state.date = m_dateEdit->date();
    // The time is read even when its edit is disabled; for year and month calendars it is usually
    // the 08:00 set by reset.
    state.startTime = m_timeEdit->time();
    state.mondayFirst = m_mondayCheckBox->isChecked();
    state.twentyFourHour = m_twentyFourHourCheckBox->isChecked();
    return state;
}
