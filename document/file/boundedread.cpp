#include "document/file/boundedread.h"

#include <QByteArray>
#include <QDataStream>
#include <QFont>
#include <QIODevice>
#include <QSize>
#include <QString>
#include <QtEndian>

#include <cmath>
#include <limits>
#include <optional>

namespace BoundedRead {

qint64 bytesLeft(const QDataStream &stream)
{
    const QIODevice *device = stream.device();
    return device ? device->bytesAvailable() : 0;
}

namespace {

constexpr quint32 nullCount = 0xFFFFFFFFu;

// The 32-bit count that starts the next string or byte array; consumes nothing.
std::optional<quint32> peekCount(QDataStream &stream)
{
    QIODevice *device = stream.device();
    if (!device || stream.status() != QDataStream::Ok)
        return std::nullopt;
    const QByteArray countBytes = device->peek(sizeof(quint32));
    if (countBytes.size() != sizeof(quint32))
        return std::nullopt;
    return stream.byteOrder() == QDataStream::BigEndian
               ? qFromBigEndian<quint32>(countBytes.constData())
               : qFromLittleEndian<quint32>(countBytes.constData());
}

// Whether `count` bytes after the count itself are there and no more than `maximumBytes`; the
// null marker always fits.
bool countFits(QDataStream &stream, quint32 count, qint64 maximumBytes)
{
    return count == nullCount
           || (qint64(count) <= maximumBytes
               && qint64(count) <= bytesLeft(stream) - qint64(sizeof(quint32)));
}

// Whether the string the stream holds next claims no more bytes than there are, nor more than
// `maximumBytes`; consumes nothing.
bool nextStringFits(QDataStream &stream, qint64 maximumBytes = std::numeric_limits<qint64>::max())
{
    const std::optional<quint32> count = peekCount(stream);
    return count && (*count == nullCount || *count % 2 == 0)
           && countFits(stream, *count, maximumBytes);
}

} // namespace

bool nextFontFits(QDataStream &stream)
{
    // From stream version 5.13 on a font also carries a list of families, whose count Qt reserves
    // room for before reading it; posters are written at version 12, so no font of ours has one.
    return stream.version() < QDataStream::Qt_5_13 && nextStringFits(stream);
}

bool readString(QDataStream &stream, QString &text)
{
    return readString(stream, text, std::numeric_limits<qint64>::max() / 2);
}

bool readString(QDataStream &stream, QString &text, qint64 maximumLength)
{
    if (maximumLength < 0 || maximumLength > std::numeric_limits<qint64>::max() / 2
        || !nextStringFits(stream, maximumLength * 2))
        return false;
    stream >> text;
    return stream.status() == QDataStream::Ok;
}

bool readFont(QDataStream &stream, QFont &font, double largestSize)
{
    if (!nextFontFits(stream))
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

bool readByteArray(QDataStream &stream, QByteArray &bytes, qint64 maximum)
{
    const std::optional<quint32> count = peekCount(stream);
    if (!count || !countFits(stream, *count, maximum))
        return false;
    stream >> bytes;
    return stream.status() == QDataStream::Ok;
}

bool readPng(QIODevice &device, QByteArray &png, QSize &size, qint64 maximumPixels)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    QByteArray collected = device.read(signature.size());
    if (collected != signature)
        return false;
    bool first = true;
    for (;;) {
        const QByteArray header = device.read(8);
        if (header.size() != 8)
            return false;
        const quint32 length = qFromBigEndian<quint32>(header.constData());
        const qint64 dataAndCrc = qint64(length) + 4;
        if (length > quint32(std::numeric_limits<qint32>::max())
            || dataAndCrc > device.bytesAvailable())
            return false;
        const QByteArray body = device.read(dataAndCrc);
        if (body.size() != dataAndCrc)
            return false;
        if (first) {
            // The header chunk comes first and announces the picture's size.
            if (!header.endsWith("IHDR") || length < 8)
                return false;
            const quint32 width = qFromBigEndian<quint32>(body.constData());
            const quint32 height = qFromBigEndian<quint32>(body.constData() + 4);
            if (width == 0 || height == 0 || width > quint32(std::numeric_limits<qint32>::max())
                || height > quint32(std::numeric_limits<qint32>::max())
                || double(width) * double(height) > double(maximumPixels))
                return false;
            size = QSize(int(width), int(height));
            first = false;
        }
        collected += header;
        collected += body;
        if (header.endsWith("IEND")) {
            png = collected;
            return true;
        }
    }
}

} // namespace BoundedRead
