#pragma once

#include <QByteArray>

#include <memory>

class CanvasItem;

// Item records as bytes, for the record tests and the record fuzz target.
namespace ItemRecordBytes {

// The item's record (common prefix and body) as a poster file holds it.
QByteArray written(const CanvasItem &item);

// Reads one record of a kind through the item factory; null when the record is refused.
std::unique_ptr<CanvasItem> read(const QByteArray &bytes, int typeCode);

} // namespace ItemRecordBytes
