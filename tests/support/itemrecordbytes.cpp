/*
 * Turns a CanvasItem into the bytes its write method produces and reads such bytes back through
 * readItem, both with the Qt 4.7 stream format, with reading always assuming the current item
 * record version.
 */
#include "tests/support/itemrecordbytes.h"

#include "document/canvasitem.h"
#include "items/itemfactory.h"

#include <QBuffer>
#include <QDataStream>

namespace ItemRecordBytes {

constexpr uint recordVersion = CanvasItem::recordVersion;

QByteArray written(const CanvasItem &item)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_7);
    item.write(stream);
    return bytes;
}

std::unique_ptr<CanvasItem> read(const QByteArray &bytes, int typeCode)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    stream.setVersion(QDataStream::Qt_4_7);
    return std::unique_ptr<CanvasItem>(readItem(stream, typeCode, recordVersion, nullptr));
}

} // namespace ItemRecordBytes
