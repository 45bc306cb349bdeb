// Feeds arbitrary bytes as a barcode record, under both barcode codes. Reading must fail cleanly
// or give an item that can be measured and written again; a symbol that cannot be built is
// answered by the scripted dialogs instead of a box that waits for a user.
#include "document/canvasitem.h"
#include "platform/dialogscript.h"
#include "tests/support/itemrecordbytes.h"

#include <QApplication>

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_barcode_records";
    static char *argv[] = {name, nullptr};
    static const bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept for the whole run and never destroyed: glyphs cached by the human-readable lines
    // would otherwise outlive the font database at exit.
    static QApplication *application = new QApplication(argc, argv);
    static DialogScript script;
    Q_UNUSED(offscreen);
    Q_UNUSED(application);

    const QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    for (int typeCode : {int(LinearBarcodeItemType), int(TwoDBarcodeItemType)}) {
        const std::unique_ptr<CanvasItem> item = ItemRecordBytes::read(bytes, typeCode);
        script.clearRequests();
        if (!item)
            continue;
        item->graphicsItem()->boundingRect();
        item->size();
        ItemRecordBytes::written(*item);
    }
    return 0;
}
