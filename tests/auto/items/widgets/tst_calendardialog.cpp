/*
 * Tests the calendar dialog and createCalendar. The preselected kind checks its radio button and
 * enables either the week-only time controls or the Monday box. Each show resets the fields except
 * the kind, and the 24-hour box switches the time format. result() reads boxes even when they are
 * disabled and takes the pen width and font from the constructor's defaults. createCalendar runs
 * the dialog modally, answerDialog answers it, and the result is null on Cancel.
 */
#include "items/calendar/calendaritem.h"
#include "items/widgets/calendardialog.h"
#include "items/widgets/createcalendar.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

#include <memory>

namespace {

template<typename Widget>
Widget *child(const QDialog &dialog, const char *name)
{
    // Finds a child by object name; gives null when no child of that type has the name.
    return dialog.findChild<Widget *>(QLatin1String(name));
}

// Presses a button of the calendar dialog once it runs modally.
void answerDialog(QDialogButtonBox::StandardButton button, bool tickMonday)
{
    // Runs after a zero delay, so it fires inside the modal loop that createCalendar starts; the
    // Monday box is ticked before the button is pressed.
    QTimer::singleShot(0, [button, tickMonday] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        if (tickMonday)
            child<QCheckBox>(*dialog, "mondayCheckBox")->setChecked(true);
        child<QDialogButtonBox>(*dialog, "buttonBox")->button(button)->click();
    });
}

} // namespace

class TestCalendarDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void preselectedType_data();
    void preselectedType();
    void everyShowStartsAfresh();
    void twentyFourHourFormat();
    void resultTakesDisabledBoxes();
    void createCalendar_data();
    void createCalendar();
};

void TestCalendarDialog::preselectedType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("radio");
    QTest::addColumn<bool>("week");

    QTest::newRow("year") << 0 << "yearRadioButton" << false;
    QTest::newRow("month") << 1 << "monthRadioButton" << false;
    QTest::newRow("week") << 2 << "weekRadioButton" << true;
    QTest::newRow("anything else is a year") << 9 << "yearRadioButton" << false;
}

void TestCalendarDialog::preselectedType()
{
    QFETCH(int, type);
    QFETCH(QString, radio);
    QFETCH(bool, week);

    CalendarDialog dialog(CalendarState{});
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Configure Calendar"));
    dialog.setCalendarType(type);
    dialog.show();
    QVERIFY(dialog.findChild<QRadioButton *>(radio)->isChecked());
    QCOMPARE(child<QTimeEdit>(dialog, "timeEdit")->isEnabled(), week);
    QCOMPARE(child<QCheckBox>(dialog, "twentyFourHourCheckBox")->isEnabled(), week);
    QCOMPARE(child<QCheckBox>(dialog, "mondayCheckBox")->isEnabled(), !week);
    QCOMPARE(child<QLabel>(dialog, "calendarDateLabel")->text(),
             week ? QStringLiteral("Start Date:") : QStringLiteral("Date:"));
    // qBound keeps 0, 1 and 2 as they are, so those come back unchanged; 9 bounds to 2, which
    // differs from 9, so 0 is expected.
    QCOMPARE(dialog.result().calendarType, qBound(0, type, 2) == type ? type : 0);

    // Switching the kind switches the controls.
    QRadioButton *other
        = child<QRadioButton>(dialog, week ? "monthRadioButton" : "weekRadioButton");
    other->click();
    QCOMPARE(child<QTimeEdit>(dialog, "timeEdit")->isEnabled(), !week);
    QCOMPARE(child<QCheckBox>(dialog, "mondayCheckBox")->isEnabled(), week);
    QCOMPARE(dialog.result().calendarType, week ? 1 : 2);
}

void TestCalendarDialog::everyShowStartsAfresh()
{
    CalendarDialog dialog(CalendarState{});
    dialog.setCalendarType(1);
    dialog.show();
    child<QRadioButton>(dialog, "weekRadioButton")->click();
    child<QDateEdit>(dialog, "dateEdit")->setDate(QDate(2001, 5, 6));
    child<QTimeEdit>(dialog, "timeEdit")->setTime(QTime(13, 30));
    child<QCheckBox>(dialog, "twentyFourHourCheckBox")->click();
    dialog.hide();

    // Showing again discards the week choice, date, time and 24-hour tick made before hiding: the
    // kind returns to the one set by setCalendarType, the date to today and the start time to
    // 8:00.
    dialog.show();
    const CalendarState state = dialog.result();
    QCOMPARE(state.calendarType, 1);
    QCOMPARE(state.date, QDate::currentDate());
    QCOMPARE(state.startTime, QTime(8, 0));
    QVERIFY(!state.mondayFirst);
    QVERIFY(!state.twentyFourHour);
    QCOMPARE(child<QTimeEdit>(dialog, "timeEdit")->displayFormat(), QStringLiteral("h:mm ap"));
}

void TestCalendarDialog::twentyFourHourFormat()
{
    CalendarDialog dialog(CalendarState{});
    dialog.setCalendarType(2);
    dialog.show();
    auto *timeEdit = child<QTimeEdit>(dialog, "timeEdit");
    auto *twentyFourHour = child<QCheckBox>(dialog, "twentyFourHourCheckBox");
    QCOMPARE(timeEdit->displayFormat(), QStringLiteral("h:mm ap"));
    twentyFourHour->click();
    QCOMPARE(timeEdit->displayFormat(), QStringLiteral("h:mm"));
    QVERIFY(dialog.result().twentyFourHour);
    twentyFourHour->click();
    QCOMPARE(timeEdit->displayFormat(), QStringLiteral("h:mm ap"));
}

void TestCalendarDialog::resultTakesDisabledBoxes()
{
    CalendarState defaults;
    defaults.penWidth = 0.25;
    defaults.font = QFont(QStringLiteral("Arial"), 48);
    CalendarDialog dialog(defaults);
    dialog.setCalendarType(1);
    dialog.show();
    child<QCheckBox>(dialog, "mondayCheckBox")->click();
    child<QRadioButton>(dialog, "weekRadioButton")->click();
    // The Monday box was ticked while enabled and then disabled by switching to a week; result()
    // still reports it.
    QVERIFY(!child<QCheckBox>(dialog, "mondayCheckBox")->isEnabled());
    const CalendarState state = dialog.result();
    QVERIFY(state.mondayFirst);
    QCOMPARE(state.calendarType, 2);
    // The stroke and the font come from the defaults.
    QCOMPARE(state.penWidth, 0.25);
    QCOMPARE(state.font, defaults.font);
}

void TestCalendarDialog::createCalendar_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("accept");

    QTest::newRow("year, OK") << 0 << true;
    QTest::newRow("month, OK") << 1 << true;
    QTest::newRow("week, OK") << 2 << true;
    QTest::newRow("month, Cancel") << 1 << false;
}

void TestCalendarDialog::createCalendar()
{
    QFETCH(int, type);
    QFETCH(bool, accept);

    CalendarState defaults;
    defaults.penWidth = 0.0;
    defaults.font = QFont(QStringLiteral("Arial"), 72);
    answerDialog(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel, true);
    // The global qualifier reaches the free function, which the slot of the same name would
    // otherwise hide; the unique_ptr owns the returned item.
    const std::unique_ptr<CalendarItem> item(::createCalendar(type, defaults));
    QCOMPARE(bool(item), accept);
    if (!item)
        return;
    QCOMPARE(item->calendarType(), type);
    // True because answerDialog ticks the Monday box in every row.
    QVERIFY(item->isMondayFirst());
    // The start time is the dialog's reset value; the font and pen width come from the defaults
    // passed in.
    QCOMPARE(item->startTime(), QTime(8, 0));
    QCOMPARE(item->font(), defaults.font);
    QCOMPARE(item->penWidth(), 0.0);
    QVERIFY(!item->textPath().isEmpty());
}

QTEST_MAIN(TestCalendarDialog)
#include "tst_calendardialog.moc"
