#include "document/file/boundedread.h"

#include <QDataStream>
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

bool readString(QDataStream &stream, QString &text)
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
    if (!isNull && (count % 2 != 0 || qint64(count) > bytesLeft(stream) - qint64(sizeof(quint32))))
        return false;
    stream >> text;
    return stream.status() == QDataStream::Ok;
}

bool readFinite(QDataStream &stream, double &value)
{
    stream >> value;
    return stream.status() == QDataStream::Ok && std::isfinite(value);
}

} // namespace BoundedRead
