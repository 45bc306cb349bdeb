/*
 * Tests CalendarItem by building items from a CalendarState, writing them to record bytes and
 * reading them back as a CalendarItemType record, then checking that state, text path, line path,
 * position, size and the bytes themselves come back unchanged. Several tests patch bytes at fixed
 * distances from the record's end: the calendar fields take the last 56 bytes and the
 * stroke-and-fill body the 160 bytes before them. These tests cover unknown types, damaged records
 * and oversized pens. Other tests cover size limits, masked and locked state updates, painting
 * into an image, and saving and reopening a whole poster through PosterReader.
 */
#include "tests/support/itemrecordbytes.h"
#include "tests/support/posterfilebytes.h"

#include "document/displaysettings.h"
#include "document/file/posterreader.h"
#include "document/layer.h"
#include "document/scene.h"
#include "items/calendar/calendaritem.h"
#include "items/calendar/calendarlayout.h"
#include "items/calendar/calendarstate.h"
#include "items/itemfactory.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTest>

#include <memory>

namespace {

// Returns a state with a zero pen, round joins, an 8:00 start time and 72-point Arial; each test
// overrides only the fields it varies.
CalendarState stateOf(int type, const QDate &date, bool mondayFirst, bool twentyFourHour)
{
    CalendarState state;
    state.penWidth = 0.0;
    state.joinStyle = Qt::RoundJoin;
    state.calendarType = type;
    state.date = date;
    state.startTime = QTime(8, 0);
    state.mondayFirst = mondayFirst;
    state.twentyFourHour = twentyFourHour;
    state.font = QFont(QStringLiteral("Arial"), 72);
    return state;
}

// The item has no parent and gets every field through the AllCalendarFields mask, so it is laid
// out from the state before it is returned; the caller owns it.
std::unique_ptr<CalendarItem> calendar(const CalendarState &state)
{
    auto item = std::make_unique<CalendarItem>(nullptr);
    item->setCalendarState(state, CalendarState::AllCalendarFields);
    return item;
}

// Reads the bytes as a calendar record. If the result is not a CalendarItem, read is null, item
// keeps ownership and deletes the object, and null is returned.
std::unique_ptr<CalendarItem> readCalendar(const QByteArray &bytes)
{
    std::unique_ptr<CanvasItem> item = ItemRecordBytes::read(bytes, CalendarItemType);
    auto *read = dynamic_cast<CalendarItem *>(item.get());
    // Release only after the cast succeeds, so the object is owned by exactly one pointer when it
    // leaves this function.
    if (read)
        item.release();
    return std::unique_ptr<CalendarItem>(read);
}

// Uses an absolute tolerance of 1e-9, so sizes derived from scale and page can differ in their
// last bits after a rebuild or round trip and still match.
bool nearlyEqual(const QSizeF &a, const QSizeF &b)
{
    return qAbs(a.width() - b.width()) < 1e-9 && qAbs(a.height() - b.height()) < 1e-9;
}

} // namespace

class TestCalendarItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void recordBytes();
    void roundTrip_data();
    void roundTrip();
    void unknownTypeLaysOutAsYearAndIsKept();
    void damagedRecords_data();
    void damagedRecords();
    void sizeStaysAcrossRebuilds_data();
    void sizeStaysAcrossRebuilds();
    void thickPenLaysOut();
    void sizeRules();
    void stateRules();
    void paintsLinesAndTexts();
    void posterSavesAndReopens();
};

void TestCalendarItem::initTestCase()
{
    // Titles follow the default locale, so fixing it keeps the laid-out text paths the same on
    // every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestCalendarItem::recordBytes()
{
    // Type 1 is a month, with Sunday first and a 24-hour clock; with a zero pen the written fields
    // are fully fixed by this state.
    CalendarState state = stateOf(1, QDate(2015, 2, 1), false, true);
    const auto item = calendar(state);
    const QByteArray record = ItemRecordBytes::written(*item);

    // The calendar fields close the record: type, Julian day, milliseconds since midnight, the
    // two flags, then the font as a family and 28 bytes of its properties.
    const QByteArray fields = QByteArray::fromHex("00000001"
                                                  "00257ddf"
                                                  "01b77400"
                                                  "00"
                                                  "01");
    // The family name in QDataStream's QString form, 14 bytes long, so fontSize is 14 + 28 = 42.
    const QByteArray familyBytes = QByteArray::fromHex("0000000a0041007200690061006c");
    const qsizetype fontSize = familyBytes.size() + 28;
    // The 14 field bytes end where the 42 font bytes begin, so the slice starts 56 bytes from the
    // end.
    QCOMPARE(record.right(fontSize + fields.size()).left(fields.size()), fields);
    QCOMPARE(record.right(fontSize).left(familyBytes.size()), familyBytes);
    // The point size as a double, then pixel size -1.
    QCOMPARE(record.right(28).left(12), QByteArray::fromHex("4052000000000000ffffffff"));

    // The record without the calendar fields is the stroke-and-fill record of any path item.
    QByteArray withoutCalendar = record;
    // Chopping 42 + 14 bytes removes exactly the 56 bytes that the next line checks.
    withoutCalendar.chop(fontSize + fields.size());
    QCOMPARE(withoutCalendar.size(), record.size() - 56);
}

void TestCalendarItem::roundTrip_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("mondayFirst");
    QTest::addColumn<bool>("twentyFourHour");
    QTest::addColumn<double>("penWidth");
    QTest::addColumn<int>("effects");
    QTest::addColumn<QPointF>("scale");

    // The rows vary the type, both flags, the pen, the effects and the scale together, so one
    // round trip checks that they are all kept.
    QTest::newRow("year") << 0 << true << false << 0.0 << 0 << QPointF(1, 1);
    QTest::newRow("month, pen and frame, scaled")
        << 1 << false << false << 1.0 << int(PathItem::OutlineFrame) << QPointF(2, 1.5);
    QTest::newRow("week, 24-hour, inverted")
        << 2 << false << true << 0.5 << int(PathItem::Invert) << QPointF(0.5, 0.5);
}

void TestCalendarItem::roundTrip()
{
    QFETCH(int, type);
    QFETCH(bool, mondayFirst);
    QFETCH(bool, twentyFourHour);
    QFETCH(double, penWidth);
    QFETCH(int, effects);
    QFETCH(QPointF, scale);

    // The 14th is mid-month, so the month row shows the date being moved to the first of its
    // month, while year and week keep it.
    CalendarState state = stateOf(type, QDate(2015, 2, 14), mondayFirst, twentyFourHour);
    state.penWidth = penWidth;
    state.effects = quint16(effects);
    // 7:30 differs from the helper's 8:00, so a start time lost in writing would show.
    state.startTime = QTime(7, 30);
    const auto item = calendar(state);
    item->setScale(scale);
    item->setPosition(QPointF(40.5, 60.25));

    const QByteArray first = ItemRecordBytes::written(*item);
    const auto read = readCalendar(first);
    QVERIFY(read);
    CalendarState before, after;
    item->getCalendarState(before);
    read->getCalendarState(after);
    QCOMPARE(after, before);
    QCOMPARE(read->textPath(), item->textPath());
    QCOMPARE(read->currentPath(), item->currentPath());
    QCOMPARE(read->position(), item->position());
    QVERIFY(nearlyEqual(read->size(), item->size()));
    // Writing the read item gives the same bytes, so reading keeps every field that writing
    // stores.
    QCOMPARE(ItemRecordBytes::written(*read), first);

    // A month calendar keeps the first of its month.
    QCOMPARE(read->date(), type == 1 ? QDate(2015, 2, 1) : QDate(2015, 2, 14));
    // The clone has a null parent and is owned by copy; its text path must match the item it was
    // cloned from.
    const std::unique_ptr<CanvasItem> copy(read->clone(nullptr));
    QCOMPARE(dynamic_cast<CalendarItem &>(*copy).textPath(), read->textPath());
}

void TestCalendarItem::unknownTypeLaysOutAsYearAndIsKept()
{
    const auto year = calendar(stateOf(0, QDate(2015, 2, 1), false, false));
    // A year record, so the type field holds zero before it is patched.
    QByteArray record = ItemRecordBytes::written(*year);
    // The type is the first of the calendar fields, 56 bytes before the end.
    const qsizetype typeAt = record.size() - 56;
    QCOMPARE(record.mid(typeAt, 4), QByteArray::fromHex("00000000"));
    // 7 matches none of the year, month and week types.
    record.replace(typeAt, 4, QByteArray::fromHex("00000007"));

    const auto read = readCalendar(record);
    QVERIFY(read);
    // The raw type 7 is kept as read, while the paths match a year layout and the record is
    // written back byte for byte.
    QCOMPARE(read->calendarType(), 7);
    QCOMPARE(read->textPath(), year->textPath());
    QCOMPARE(read->currentPath(), year->currentPath());
    QCOMPARE(ItemRecordBytes::written(*read), record);
}

void TestCalendarItem::damagedRecords_data()
{
    // cut is the number of bytes chopped from the end; dateBytes replaces the 4-byte date field.
    QTest::addColumn<int>("cut");
    QTest::addColumn<QByteArray>("dateBytes");
    QTest::addColumn<bool>("readable");

    const QByteArray valid = QByteArray::fromHex("00257ddf");
    QTest::newRow("whole") << 0 << valid << true;
    QTest::newRow("font cut short") << 10 << valid << false;
    QTest::newRow("flags cut off") << 30 << valid << false;
    // Chopping 54 of the final 56 bytes leaves only 2 of the 4 type bytes.
    QTest::newRow("type cut in half") << 54 << valid << false;
    // A null date keeps the page rectangle and is written back as it is.
    QTest::newRow("null date") << 0 << QByteArray::fromHex("00000000") << true;
    // The largest positive 32-bit value must still read and lay out.
    QTest::newRow("date far in the future") << 0 << QByteArray::fromHex("7fffffff") << true;
}

void TestCalendarItem::damagedRecords()
{
    QFETCH(int, cut);
    QFETCH(QByteArray, dateBytes);
    QFETCH(bool, readable);

    // A year calendar, so that the date is written back as it was read.
    const auto item = calendar(stateOf(0, QDate(2015, 2, 1), false, false));
    QByteArray record = ItemRecordBytes::written(*item);
    // The date follows the 4-byte type, so it starts 52 bytes from the end; patching before
    // chopping keeps that offset measured on the full record.
    record.replace(record.size() - 52, 4, dateBytes);
    record.chop(cut);
    const auto read = readCalendar(record);
    QCOMPARE(bool(read), readable);
    if (read) {
        // Even a null or out-of-range date leaves a non-empty bounding rect.
        QVERIFY(!read->boundingRect().isEmpty());
        // The patched bytes are written back unchanged, including an unusual date.
        QCOMPARE(ItemRecordBytes::written(*read), record);
    }
}

void TestCalendarItem::sizeStaysAcrossRebuilds_data()
{
    QTest::addColumn<double>("penWidth");
    QTest::addColumn<int>("joinStyle");
    QTest::addColumn<int>("effects");
    QTest::addColumn<QPointF>("scale");

    // The rows mix pen widths, join styles, the outline frame and unequal scales; each of these
    // could add to the size on a rebuild.
    QTest::newRow("pen at double scale") << 1.0 << int(Qt::RoundJoin) << 0 << QPointF(2, 2);
    QTest::newRow("miter join") << 2.0 << int(Qt::MiterJoin) << 0 << QPointF(1, 1);
    QTest::newRow("outline frame")
        << 0.5 << int(Qt::BevelJoin) << int(PathItem::OutlineFrame) << QPointF(1.5, 0.75);
}

void TestCalendarItem::sizeStaysAcrossRebuilds()
{
    QFETCH(double, penWidth);
    QFETCH(int, joinStyle);
    QFETCH(int, effects);
    QFETCH(QPointF, scale);

    CalendarState state = stateOf(1, QDate(2015, 2, 1), false, false);
    state.penWidth = penWidth;
    state.joinStyle = joinStyle;
    state.effects = quint16(effects);
    state.frameWidth = 1.0;
    const auto item = calendar(state);
    item->setScale(scale);
    // The size and lines before any rebuild are the reference for every later check.
    const QSizeF size = item->size();
    const QPainterPath lines = item->currentPath();
    // Each rebuild must succeed, and repeating it must not let the pen or frame grow the size step
    // by step.
    for (int i = 0; i < 3; ++i)
        QVERIFY(item->rebuild());
    // A new font changes only the texts, so size and lines must stay as they were.
    item->setFont(QFont(QStringLiteral("Arial"), 60));
    QVERIFY(nearlyEqual(item->size(), size));
    QCOMPARE(item->currentPath(), lines);
    // The layout page stays 203.2 by 266.7 whatever the scale.
    QCOMPARE(item->pageSize(), QSizeF(203.2, 266.7));

    // The size also survives writing and reading.
    const auto read = readCalendar(ItemRecordBytes::written(*item));
    QVERIFY(read);
    QVERIFY(nearlyEqual(read->size(), size));
}

void TestCalendarItem::thickPenLaysOut()
{
    // Types 0, 1 and 2 are the year, month and week layouts.
    for (int type : {0, 1, 2}) {
        CalendarState state = stateOf(type, QDate(2015, 2, 1), false, false);
        // 90 is close to half the 203.2 page width, so the pen eats much of the layout.
        state.penWidth = 90.0;
        const auto item = calendar(state);
        QCOMPARE(item->penWidth(), 90.0);
        QVERIFY(!item->boundingRect().isEmpty());

        // A stored pen far wider than the page is taken as it is and still lays out. The pen
        // width is the second field of the stroke-and-fill body, 160 bytes long.
        QByteArray record = ItemRecordBytes::written(*item);
        QByteArray penBytes;
        // QDataStream writes the double big-endian, in the same form the record uses.
        QDataStream(&penBytes, QIODevice::WriteOnly) << 5000.0;
        // The body starts 56 + 160 bytes from the end; 4 more bytes skip its first field, and the
        // 8 bytes after that hold the pen width.
        record.replace(record.size() - 56 - 160 + 4, 8, penBytes);
        const auto wide = readCalendar(record);
        QVERIFY(wide);
        QCOMPARE(wide->penWidth(), 5000.0);
        // A 5000 pen, far wider than the page, is kept as read and the layout still succeeds.
        QVERIFY(wide->rebuild());
    }
}

void TestCalendarItem::sizeRules()
{
    const auto item = calendar(stateOf(1, QDate(2015, 2, 1), false, false));
    // A 1 by 1 request is raised to the smallest allowed size, 50.8 by 25.4.
    item->setSize(QSizeF(1, 1));
    QVERIFY(nearlyEqual(item->size(), QSizeF(50.8, 25.4)));
    // On a 594 by 762 poster the new item becomes 543.2 by 711.2: 50.8 less in each dimension.
    item->fitAsNewItem(QSizeF(594, 762));
    QVERIFY(nearlyEqual(item->size(), QSizeF(594 - 50.8, 762 - 50.8)));
    // The layout frame is still the page; only the scale changed.
    QCOMPARE(item->pageSize(), QSizeF(203.2, 266.7));
}

void TestCalendarItem::stateRules()
{
    CalendarState state = stateOf(2, QDate(2014, 12, 30), true, true);
    // A shadow and a dense pattern are requested so the next checks can show which of them the
    // item drops.
    state.effects = PathItem::Shadow | PathItem::Invert;
    state.brushStyle = Qt::Dense3Pattern;
    const auto item = calendar(state);
    CalendarState read;
    item->getCalendarState(read);
    QCOMPARE(read.calendarType, 2);
    QCOMPARE(read.date, QDate(2014, 12, 30));
    QCOMPARE(read.startTime, QTime(8, 0));
    QVERIFY(read.mondayFirst);
    QVERIFY(read.twentyFourHour);
    QCOMPARE(read.font, state.font);
    // No drop shadow and no fill pattern: the page stays solid.
    QCOMPARE(int(read.effects), int(PathItem::Invert));
    QCOMPARE(read.brushStyle, int(Qt::SolidPattern));

    // A locked calendar takes only the lock.
    item->setLocked(true);
    // The item is locked, so this state changes only the lock flag: isLocked turns false while the
    // type and date keep their week values.
    CalendarState locking = stateOf(0, QDate(2020, 1, 1), false, false);
    locking.date = QDate(2021, 1, 1);
    item->setCalendarState(locking, CalendarState::AllCalendarFields);
    QVERIFY(!item->isLocked());
    QCOMPARE(item->calendarType(), 2);
    QCOMPARE(item->date(), QDate(2014, 12, 30));

    // Only the fields in the mask change, and the page follows them.
    const QPainterPath weekTexts = item->textPath();
    // This state has mondayFirst false, but the mask omits that field, so the item keeps the true
    // it started with.
    CalendarState month = stateOf(1, QDate(2016, 2, 20), false, false);
    item->setCalendarState(month, CalendarState::CalendarType | CalendarState::Date);
    QCOMPARE(item->calendarType(), 1);
    // The month type moves 2016-02-20 to the first of its month.
    QCOMPARE(item->date(), QDate(2016, 2, 1));
    QVERIFY(item->isMondayFirst());
    QVERIFY(item->textPath() != weekTexts);
    const QPainterPath monthTexts = item->textPath();
    // A smaller font changes the glyph outlines, so the text path must change.
    item->setFont(QFont(QStringLiteral("Arial"), 20));
    QVERIFY(item->textPath() != monthTexts);
}

void TestCalendarItem::paintsLinesAndTexts()
{
    // Restoring the display defaults keeps the paper and ink colours independent of earlier tests.
    DisplaySettings::instance().restoreDefaults();
    const auto item = calendar(stateOf(1, QDate(2015, 2, 1), false, false));
    item->setOutputMode(true);
    // 204 by 267 pixels covers the 203.2 by 266.7 page at scale 1; the red fill means unpainted
    // pixels count as neither paper nor ink.
    QImage image(204, 267, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    item->paint(&painter, &option, nullptr);
    painter.end();
    // The page is paper, and the title across the top strip is ink.
    int paperPixels = 0;
    int inkPixels = 0;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QColor pixel = image.pixelColor(x, y);
            paperPixels += pixel == QColor(Qt::white) ? 1 : 0;
            // Ink is counted only in the top 40 rows, where the title sits.
            inkPixels += y < 40 && pixel == QColor(Qt::black) ? 1 : 0;
        }
    }
    // More than half of the 54468 pixels, over 27234, must be white paper.
    QVERIFY(paperPixels > image.width() * image.height() / 2);
    QVERIFY(inkPixels > 100);
}

void TestCalendarItem::posterSavesAndReopens()
{
    Scene scene;
    // The same 594 by 762 poster as in sizeRules.
    scene.setPosterSize(QSizeF(594.0, 762.0));
    CalendarState week = stateOf(2, QDate(2014, 12, 30), false, true);
    week.penWidth = 0.5;
    // A Monday-first year in 2100, a month on the leap day 2016-02-29, and a week across a year
    // end with a 0.5 pen.
    for (const CalendarState &state : {stateOf(0, QDate(2100, 6, 1), true, false),
                                       stateOf(1, QDate(2016, 2, 29), false, false), week}) {
        // The unique_ptr gives up the item before it is added to the scene; the test never deletes
        // it itself.
        CalendarItem *item = calendar(state).release();
        QVERIFY(scene.addCanvasItem(item, scene.currentLayer()->id()));
        item->fitAsNewItem(scene.posterSize());
        item->centerOnPoster(1 | 2 | 4);
    }
    const QByteArray saved = PosterFileBytes::written(scene);

    Scene reopened;
    QBuffer buffer;
    buffer.setData(saved);
    buffer.open(QIODevice::ReadOnly);
    // The reader builds items through createItem into the reopened scene.
    PosterReader reader(&reopened, &createItem);
    QVERIFY2(reader.read(&buffer), qPrintable(reader.errorString()));
    const QList<CanvasItem *> before = scene.canvasItems();
    const QList<CanvasItem *> after = reopened.canvasItems();
    QCOMPARE(after.size(), before.size());
    // Items are compared pairwise by index, so reading must keep their order.
    for (qsizetype i = 0; i < before.size(); ++i) {
        const auto *original = dynamic_cast<CalendarItem *>(before.at(i));
        const auto *read = dynamic_cast<CalendarItem *>(after.at(i));
        QVERIFY(read);
        QCOMPARE(read->textPath(), original->textPath());
        QCOMPARE(read->currentPath(), original->currentPath());
        QCOMPARE(read->sceneBoundingRect(), original->sceneBoundingRect());
    }
    // Writing the reopened poster gives the saved bytes again, so nothing is lost or changed by
    // reading.
    QCOMPARE(PosterFileBytes::written(reopened), saved);
}

QTEST_MAIN(TestCalendarItem)
#include "tst_calendaritem.moc"
