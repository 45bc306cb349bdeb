// Feeds arbitrary bytes as an item record to a fresh item of each path kind. Reading must fail
// cleanly or give an item that can be measured and written again.
#include "document/canvasitem.h"
#include "items/itemfactory.h"

#include <QApplication>
#include <QBuffer>
#include <QDataStream>

#include <cstdint>
#include <memory>

namespace {

constexpr uint recordVersion = 1000001;

std::unique_ptr<CanvasItem> readFrom(const QByteArray &bytes, int typeCode)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    stream.setVersion(QDataStream::Qt_4_7);
    return std::unique_ptr<CanvasItem>(readItem(stream, typeCode, recordVersion, nullptr));
}

QByteArray written(const CanvasItem &item)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_7);
    item.write(stream);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_path_records";
    static char *argv[] = {name, nullptr};
    // Items take their colours from the settings object, which lives with the application.
    static const bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    Q_UNUSED(offscreen);

    const QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    for (int typeCode : {int(DrawingItemType), int(CurveItemType)}) {
        const std::unique_ptr<CanvasItem> item = readFrom(bytes, typeCode);
        if (!item)
            continue;
        item->graphicsItem()->boundingRect();
        item->size();
        written(*item);
    }
    return 0;
}
