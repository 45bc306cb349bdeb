/*
 * Writes and reads the prefix that every item record shares, in one fixed order: lock flag, x, y,
 * z, the nine transform elements row by row, rotation, serial number, layer id and help text. read
 * fills a local copy and assigns it to *this only after the stream status and every double check
 * out, so a failed read leaves the object unchanged.
 */
#include "document/file/itemrecordprefix.h"

#include <QDataStream>

#include <algorithm>
#include <array>
#include <cmath>

void ItemRecordPrefix::write(QDataStream &stream) const
{
    stream << locked << x << y << z;
    stream << transform.m11() << transform.m12() << transform.m13() << transform.m21()
           << transform.m22() << transform.m23() << transform.m31() << transform.m32()
           << transform.m33();
    stream << rotation << serialNumber << layerId << helpText;
}

bool ItemRecordPrefix::read(QDataStream &stream)
{
    ItemRecordPrefix prefix;
    std::array<double, 9> matrix{};
    stream >> prefix.locked >> prefix.x >> prefix.y >> prefix.z;
    for (double &element : matrix)
        stream >> element;
    stream >> prefix.rotation >> prefix.serialNumber >> prefix.layerId >> prefix.helpText;
    if (stream.status() != QDataStream::Ok)
        return false;

    auto finite = [](double value) {
        return std::isfinite(value);
    };
    if (!finite(prefix.x) || !finite(prefix.y) || !finite(prefix.z) || !finite(prefix.rotation)
        || !std::all_of(matrix.begin(), matrix.end(), finite))
        return false;
    // The nine elements were read in the order write sends them, m11 through m33, so matrix[0] to
    // matrix[8] map onto setMatrix's arguments in place.
    prefix.transform.setMatrix(matrix[0], matrix[1], matrix[2], matrix[3], matrix[4], matrix[5],
                               matrix[6], matrix[7], matrix[8]);
    *this = prefix;
    return true;
}
