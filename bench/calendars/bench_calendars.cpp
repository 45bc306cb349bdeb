// Usage: bench_calendars
// Times laying out each kind of calendar (on a font change), rebuilding it without a new layout
// (on a stroke or effect change), reading a calendar record (which lays it out) and rendering a
// month page at 300 dots per inch.
#include "document/canvasitem.h"
#include "items/calendar/calendaritem.h"
#include "items/calendar/calendarstate.h"
#include "items/itemfactory.h"

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int Runs = 40;

double millisecondsPerRun(const std::function<void()> &work, int runs)
{
    work();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        work();
    const std::chrono::duration<double, std::milli> elapsed
        = std::chrono::steady_clock::now() - start;
    return elapsed.count() / runs;
}

std::unique_ptr<CalendarItem> calendar(int type)
{
    CalendarState state;
    state.penWidth = 0.5;
    state.calendarType = type;
    state.date = QDate(2015, 2, 1);
    state.startTime = QTime(8, 0);
    state.font = QFont(QStringLiteral("Arial"), 72);
    auto item = std::make_unique<CalendarItem>(nullptr);
    item->setCalendarState(state, CalendarState::AllCalendarFields);
    return item;
}

QByteArray recordOf(const CanvasItem &item)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_7);
    item.write(stream);
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    const char *names[] = {"year", "month", "week"};
    for (int type = 0; type < 3; ++type) {
        const auto item = calendar(type);
        // A font change lays the page out; an effect or stroke change only rebuilds the item.
        int run = 0;
        const double layout = millisecondsPerRun(
            [&] { item->setFont(QFont(QStringLiteral("Arial"), 72 - (++run % 2))); }, Runs);
        const double rebuild = millisecondsPerRun([&] { item->rebuild(); }, Runs);
        const QByteArray record = recordOf(*item);
        const double open = millisecondsPerRun(
            [&] {
                QBuffer buffer;
                buffer.setData(record);
                buffer.open(QIODevice::ReadOnly);
                QDataStream stream(&buffer);
                stream.setVersion(QDataStream::Qt_4_7);
                delete readItem(stream, CalendarItemType, CanvasItem::recordVersion, nullptr);
            },
            Runs);
        std::printf("%-5s  layout %6.2f ms  rebuild %6.2f ms  read %6.2f ms  text path %6d "
                    "elements\n",
                    names[type], layout, rebuild, open, item->textPath().elementCount());
    }

    // A month page (203.2 x 266.7 mm) at 300 dots per inch.
    const auto month = calendar(1);
    month->setOutputMode(true);
    const double dotsPerMillimetre = 300.0 / 25.4;
    QImage page(int(203.2 * dotsPerMillimetre) + 1, int(266.7 * dotsPerMillimetre) + 1,
                QImage::Format_RGB32);
    const double render = millisecondsPerRun(
        [&] {
            page.fill(Qt::white);
            QPainter painter(&page);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(dotsPerMillimetre, dotsPerMillimetre);
            QStyleOptionGraphicsItem option;
            month->paint(&painter, &option, nullptr);
        },
        10);
    std::printf("month page at 300 dpi (%dx%d): %.1f ms\n", page.width(), page.height(), render);
    return 0;
}
