// Feeds arbitrary bytes as a symbol, picture and group record, and as stored SVG bytes to the
// preparation the renderer gets. Reading must fail cleanly or give an item that can be measured,
// drawn and written again; preparing must stay within its caps.
#include "document/canvasitem.h"
#include "items/itemfactory.h"
#include "items/symbolsvg.h"
#include "tests/support/itemrecordbytes.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_picture_records";
    static char *argv[] = {name, nullptr};
    // Items take their colours from the settings object, which lives with the application.
    static const bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    Q_UNUSED(offscreen);

    const QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    for (int typeCode : {int(SymbolItemType), int(PixmapItemType), int(GroupItemType)}) {
        const std::unique_ptr<CanvasItem> item = ItemRecordBytes::read(bytes, typeCode);
        if (!item)
            continue;
        item->size();
        QImage canvas(32, 32, QImage::Format_ARGB32);
        QPainter painter(&canvas);
        QStyleOptionGraphicsItem option;
        item->graphicsItem()->paint(&painter, &option, nullptr);
        painter.end();
        ItemRecordBytes::written(*item);
    }
    SymbolSvg::renderBytes(bytes, QColor(0, 0, 255), QColor(255, 255, 0));
    return 0;
}
