// Feeds arbitrary bytes to the stored path reader, as a damaged text baseline or arrow head would.
#include "items/storedpath.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QPainterPath>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

QByteArray written(const QPainterPath &path)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_7);
    writeStoredPath(stream, path);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_4_7);
    QPainterPath path;
    if (!readStoredPath(stream, path))
        return 0;
    // Whatever the reader accepts can be measured and drawn, and reads back as it was written.
    const QRectF bounds = path.controlPointRect();
    if (!std::isfinite(bounds.width()) || !std::isfinite(bounds.height()))
        std::abort();
    (void)path.boundingRect();
    (void)path.toSubpathPolygons();
    const QByteArray first = written(path);
    QDataStream again(first);
    again.setVersion(QDataStream::Qt_4_7);
    QPainterPath reread;
    if (!readStoredPath(again, reread) || written(reread) != first)
        std::abort();
    return 0;
}
