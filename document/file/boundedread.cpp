#include "document/file/boundedread.h"

#include <QDataStream>
#include <QFont>
#include <QIODevice>
#include <QString>
#include <QtEndian>

#include <cmath>

namespace BoundedRead {

qint64 bytesLeft(const QDataStream &stream)
{
    const QIODevice *device = stream.device();
    return device ? device->bytesAvailable() : 0;
}

namespace {

// Whether the string the stream holds next claims no more bytes than there are; consumes nothing.
bool nextStringFits(QDataStream &stream)
{
    QIODevice *device = stream.device();
    if (!device || stream.status() != QDataStream::Ok)
        return false;
    const QByteArray countBytes = device->peek(sizeof(quint32));
    if (countBytes.size() != sizeof(quint32))
        return false;
    const quint32 count = stream.byteOrder() == QDataStream::BigEndian
                              ? qFromBigEndian<quint32>(countBytes.constData())
                              : qFromLittleEndian<quint32>(countBytes.constData());
    const bool isNull = count == 0xFFFFFFFFu;
    return isNull
           || (count % 2 == 0 && qint64(count) <= bytesLeft(stream) - qint64(sizeof(quint32)));
}

} // namespace

bool readString(QDataStream &stream, QString &text)
{
    if (!nextStringFits(stream))
        return false;
    stream >> text;
    return stream.status() == QDataStream::Ok;
}

bool readFont(QDataStream &stream, QFont &font, double largestSize)
{
    if (!nextStringFits(stream))
        return false;
    QFont stored;
    stream >> stored;
    if (stream.status() != QDataStream::Ok)
        return false;
    const double size = stored.pointSizeF();
    if (!std::isfinite(size) || size <= 0.0 || size > largestSize)
        return false;
    // Setting the point size drops a stored pixel size, which would otherwise win. QFont ignores
    // setting the size it already has, so the size is changed and set back.
    stored.setPointSizeF(size * 2.0);
    stored.setPointSizeF(size);
    font = stored;
    return true;
}

bool readFinite(QDataStream &stream, double &value)
{
    stream >> value;
    return stream.status() == QDataStream::Ok && std::isfinite(value);
}

} // namespace BoundedRead
