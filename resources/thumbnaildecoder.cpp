#include "thumbnaildecoder.h"

#include <QBuffer>
#include <QImageReader>

QImage ThumbnailDecoder::decode(const QByteArray &bytes, QSize *sourceSize)
{
    if (bytes.isEmpty() || bytes.size() > MaximumBytes)
        return QImage();
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The format is chosen from the data, so an accepted name here means the bytes really are
    // one of the plain raster formats and no plugin for vector or script-like formats runs.
    const QByteArray format = reader.format().toLower();
    if (format != "png" && format != "jpeg" && format != "jpg" && format != "bmp"
        && format != "gif")
        return QImage();
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.width() > MaximumSide || declared.height() > MaximumSide)
        return QImage();
    if (sourceSize)
        *sourceSize = declared;
    if (declared.width() > IconSide || declared.height() > IconSide)
        reader.setScaledSize(
            declared.scaled(IconSide, IconSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}
