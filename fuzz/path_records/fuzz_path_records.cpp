// Feeds arbitrary bytes as an item record to a fresh item of each path kind (drawings, curves,
// shapes, smart shapes). Reading must fail cleanly or give an item that can be measured and
// written again.
#include "document/canvasitem.h"
#include "items/itemfactory.h"
#include "tests/support/itemrecordbytes.h"

#include <QApplication>

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_path_records";
    static char *argv[] = {name, nullptr};
    // Items take their colours from the settings object, which lives with the application. The
    // application is kept for the whole run: destroying it at exit would strand the font caches
    // that text records fill.
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }

    const QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    for (int typeCode : {int(DrawingItemType), int(CurveItemType), int(ShapeItemType),
                         int(SmartShapeType), int(TextItemType)}) {
        const std::unique_ptr<CanvasItem> item = ItemRecordBytes::read(bytes, typeCode);
        if (!item)
            continue;
        item->graphicsItem()->boundingRect();
        item->size();
        ItemRecordBytes::written(*item);
    }
    return 0;
}
