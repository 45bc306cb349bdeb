#include "storedpath.h"

#include "document/file/boundedread.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QPainterPath>
#include <QVector>

#include <cmath>

namespace {

struct StoredElement
{
    qint32 type = 0;
    double x = 0.0;
    double y = 0.0;
};

// Qt refuses to build paths with coordinates beyond this magnitude and empties a path it reads
// with such coordinates, so no path Qt wrote holds one.
constexpr double maximumCoordinate = 1e128;

bool isValidCoordinate(double value)
{
    return std::isfinite(value) && std::fabs(value) <= maximumCoordinate;
}

qint64 storedDoubleSize(const QDataStream &stream)
{
    return stream.floatingPointPrecision() == QDataStream::SinglePrecision
                   && stream.version() >= QDataStream::Qt_4_6
               ? 4
               : 8;
}

bool fail(QDataStream &stream)
{
    stream.setStatus(QDataStream::ReadCorruptData);
    return false;
}

// Every curve element is followed by exactly two control points, and control points appear
// nowhere else: painting and measuring code reads two elements past each curve element.
bool hasValidStructure(const QVector<StoredElement> &elements)
{
    if (elements.first().type != QPainterPath::MoveToElement)
        return false;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        switch (elements.at(i).type) {
        case QPainterPath::MoveToElement:
        case QPainterPath::LineToElement:
            break;
        case QPainterPath::CurveToElement:
            if (i + 2 >= elements.size()
                || elements.at(i + 1).type != QPainterPath::CurveToDataElement
                || elements.at(i + 2).type != QPainterPath::CurveToDataElement)
                return false;
            i += 2;
            break;
        default:
            return false;
        }
    }
    return true;
}

// Builds the path from checked elements through Qt's own reader, so that the subpath start
// (which no public setter reaches) is kept and writing the path again gives the same bytes.
QPainterPath pathFromElements(const QDataStream &source, const QVector<StoredElement> &elements,
                              qint32 subpathStart, qint32 fillRule)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(source.version());
    out.setByteOrder(source.byteOrder());
    out.setFloatingPointPrecision(source.floatingPointPrecision());
    out << qint32(elements.size());
    for (const StoredElement &element : elements)
        out << element.type << element.x << element.y;
    out << subpathStart << fillRule;

    QDataStream in(bytes);
    in.setVersion(source.version());
    in.setByteOrder(source.byteOrder());
    in.setFloatingPointPrecision(source.floatingPointPrecision());
    QPainterPath path;
    in >> path;
    return path;
}

} // namespace

bool readStoredPath(QDataStream &stream, QPainterPath &path)
{
    if (stream.status() != QDataStream::Ok)
        return false;
    qint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok)
        return false;
    if (count == 0) {
        path = QPainterPath();
        return true;
    }
    const qint64 elementSize = 4 + 2 * storedDoubleSize(stream);
    const qint64 trailerSize = 8;
    if (count < 0 || count > (BoundedRead::bytesLeft(stream) - trailerSize) / elementSize)
        return fail(stream);

    QVector<StoredElement> elements(count);
    for (StoredElement &element : elements) {
        stream >> element.type >> element.x >> element.y;
        if (!isValidCoordinate(element.x) || !isValidCoordinate(element.y))
            return fail(stream);
    }
    qint32 subpathStart = 0;
    qint32 fillRule = 0;
    stream >> subpathStart >> fillRule;
    if (stream.status() != QDataStream::Ok)
        return false;
    if (!hasValidStructure(elements) || subpathStart < 0 || subpathStart >= count
        || (fillRule != Qt::OddEvenFill && fillRule != Qt::WindingFill))
        return fail(stream);
    path = pathFromElements(stream, elements, subpathStart, fillRule);
    return true;
}

void writeStoredPath(QDataStream &stream, const QPainterPath &path)
{
    stream << path;
}
