// Feeds arbitrary bytes to the reader of the item record prefix, as a damaged poster file would.
#include "document/file/itemrecordprefix.h"

#include <QByteArray>
#include <QDataStream>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_4_7);
    ItemRecordPrefix prefix;
    if (prefix.read(stream)) {
        // Whatever the reader accepts is finite.
        if (!std::isfinite(prefix.x) || !std::isfinite(prefix.y) || !std::isfinite(prefix.z)
            || !std::isfinite(prefix.rotation) || !std::isfinite(prefix.transform.m11()))
            std::abort();
    }
    return 0;
}
