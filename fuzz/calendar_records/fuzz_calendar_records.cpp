// Feeds arbitrary bytes as a calendar record. Reading must fail cleanly or give a calendar that
// lays out, can be measured and is written back.
#include "document/canvasitem.h"
#include "items/calendar/calendaritem.h"
#include "tests/support/itemrecordbytes.h"

#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_calendar_records";
    static char *argv[] = {name, nullptr};
    // Items take their colours from the settings object, and text outlines need fonts.
    static const bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication *application = new QApplication(argc, argv);
    Q_UNUSED(offscreen);
    Q_UNUSED(application);

    const QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::unique_ptr<CanvasItem> item = ItemRecordBytes::read(bytes, CalendarItemType);
    if (!item)
        return 0;
    item->graphicsItem()->boundingRect();
    item->size();
    if (auto *calendar = dynamic_cast<CalendarItem *>(item.get()))
        calendar->textPath().boundingRect();
    ItemRecordBytes::written(*item);
    // The application must go before Qt's per-thread font caches, which come into being with the
    // first layout; otherwise the glyph caches are never released at exit.
    static const int registered = std::atexit([] { delete application; });
    Q_UNUSED(registered);
    return 0;
}
