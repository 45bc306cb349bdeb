/*
 * Writes and reads the body of a chart record: type, flags, font, the values of each series,
 * series names, category labels, then (in the geometry version only) the legend's origin and size,
 * then the title and the two axis titles, each with an origin and size in that version. write and
 * read keep the same field order and branch on the version at the same points, so a record reads
 * back in the version it was written in. Reading fills a local record and copies it into *this
 * only after every field and the stream status have passed.
 */
#include "chartrecord.h"

#include "document/file/boundedread.h"

#include <QDataStream>
#include <QIODevice>

namespace {

constexpr qint64 countSize = sizeof(qint32);
constexpr qint64 doubleSize = sizeof(double);
// A QString as the stream stores it takes at least its byte count.
constexpr qint64 smallestStringSize = sizeof(quint32);

// Reads an element count and checks it against the bytes left, each element taking at least
// elementSize bytes, so a damaged count never becomes an allocation.
bool readCount(QDataStream &stream, qint64 elementSize, qint32 *count)
{
    // A negative count, or one needing more bytes than remain, fails. For example, with 40 bytes
    // left and 8-byte doubles at most 5 values pass, so a count of 6 fails before anything is
    // reserved.
    stream >> *count;
    return stream.status() == QDataStream::Ok && *count >= 0
           && *count <= BoundedRead::bytesLeft(stream) / elementSize;
}

// A font starts with its family name; the name's byte count must fit the bytes left.
bool readStrings(QDataStream &stream, QStringList *strings)
{
    qint32 count = 0;
    // Every string takes at least its 4-byte length, so with 12 bytes left at most 3 strings pass
    // the count check; each text is then bounded again by its own read.
    if (!readCount(stream, smallestStringSize, &count))
        return false;
    strings->reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        QString text;
        if (!BoundedRead::readString(stream, text))
            return false;
        strings->append(text);
    }
    return true;
}

void writeStrings(QDataStream &stream, const QStringList &strings)
{
    // The count is written as qint32 because readStrings reads it back through readCount as
    // qint32.
    stream << qint32(strings.size());
    for (const QString &text : strings)
        stream << text;
}

bool readPoint(QDataStream &stream, QPointF *point)
{
    double x = 0.0;
    double y = 0.0;
    // Infinite and NaN coordinates are refused, so a stored place or size is always finite.
    if (!BoundedRead::readFinite(stream, x) || !BoundedRead::readFinite(stream, y))
        return false;
    *point = QPointF(x, y);
    return true;
}

bool readSize(QDataStream &stream, QSizeF *size)
{
    QPointF point;
    if (!readPoint(stream, &point))
        return false;
    *size = QSizeF(point.x(), point.y());
    return true;
}

void writeGeometry(QDataStream &stream, const QPointF &point, const QSizeF &size)
{
    // Four doubles in the order readPoint then readSize expect: x, y, width, height.
    stream << point.x() << point.y() << size.width() << size.height();
}

bool readChild(QDataStream &stream, qint32 version, ChartRecord::Child *child)
{
    if (!BoundedRead::readString(stream, child->text))
        return false;
    // A first-version child carries only its text, and its origin and size keep their defaults.
    return version < ChartRecord::childGeometryVersion
           || (readPoint(stream, &child->strokeOrigin) && readSize(stream, &child->size));
}

void writeChild(QDataStream &stream, qint32 version, const ChartRecord::Child &child)
{
    stream << child.text;
    if (version >= ChartRecord::childGeometryVersion)
        writeGeometry(stream, child.strokeOrigin, child.size);
}

} // namespace

bool ChartRecord::isKnownVersion(qint32 version)
{
    // Only these two exact versions are accepted; read refuses any other number, higher ones
    // included.
    return version == firstVersion || version == childGeometryVersion;
}

void ChartRecord::write(QDataStream &stream, qint32 version) const
{
    // Flags go out as qint32, and read casts them back to quint32, so every bit survives.
    stream << type << qint32(flags) << font;
    stream << qint32(values.size());
    for (const QList<double> &series : values) {
        stream << qint32(series.size());
        for (const double value : series)
            stream << value;
    }
    writeStrings(stream, seriesNames);
    writeStrings(stream, categoryLabels);
    if (version >= childGeometryVersion)
        writeGeometry(stream, legendOrigin, legendSize);
    writeChild(stream, version, title);
    writeChild(stream, version, xAxisTitle);
    writeChild(stream, version, yAxisTitle);
}

bool ChartRecord::read(QDataStream &stream, qint32 version)
{
    if (!isKnownVersion(version) || stream.status() != QDataStream::Ok)
        return false;
    // Filling a local record is what leaves *this unchanged when any later step fails.
    ChartRecord record;
    qint32 storedFlags = 0;
    stream >> record.type >> storedFlags;
    record.flags = quint32(storedFlags);
    // The font's size is checked against the bytes left before operator>> builds a QFont from it.
    if (stream.status() != QDataStream::Ok || !BoundedRead::nextFontFits(stream))
        return false;
    stream >> record.font;
    qint32 seriesCount = 0;
    // Each series takes at least its own 4-byte value count, which bounds the series count.
    if (stream.status() != QDataStream::Ok || !readCount(stream, countSize, &seriesCount))
        return false;
    record.values.reserve(seriesCount);
    for (qint32 i = 0; i < seriesCount; ++i) {
        qint32 valueCount = 0;
        if (!readCount(stream, doubleSize, &valueCount))
            return false;
        QList<double> series;
        series.reserve(valueCount);
        for (qint32 j = 0; j < valueCount; ++j) {
            double value = 0.0;
            if (!BoundedRead::readFinite(stream, value))
                return false;
            series.append(value);
        }
        record.values.append(series);
    }
    if (!readStrings(stream, &record.seriesNames) || !readStrings(stream, &record.categoryLabels))
        return false;
    // The legend geometry sits between the labels and the children, as in write.
    if (version >= childGeometryVersion
        && (!readPoint(stream, &record.legendOrigin) || !readSize(stream, &record.legendSize))) {
        return false;
    }
    if (!readChild(stream, version, &record.title)
        || !readChild(stream, version, &record.xAxisTitle)
        || !readChild(stream, version, &record.yAxisTitle) || stream.status() != QDataStream::Ok) {
        return false;
    }
    *this = record;
    return true;
}
