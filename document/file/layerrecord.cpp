/*
 * Converts a layer to its stored record and back: of copies id, z, name and visibility, write
 * sends them in that order, and read rejects a z that is not finite and a name claiming more bytes
 * than are left, assigning to *this only once every field succeeded.
 */
#include "document/file/layerrecord.h"

#include "document/file/boundedread.h"
#include "document/layer.h"

#include <QDataStream>

LayerRecord LayerRecord::of(const Layer &layer)
{
    LayerRecord record;
    record.id = layer.id();
    record.z = layer.z();
    record.name = layer.name();
    record.visible = layer.isVisible();
    return record;
}

void LayerRecord::write(QDataStream &stream) const
{
    stream << id << z << name << visible;
}

bool LayerRecord::read(QDataStream &stream)
{
    LayerRecord record;
    stream >> record.id;
    if (!BoundedRead::readFinite(stream, record.z) || !BoundedRead::readString(stream, record.name))
        return false;
    stream >> record.visible;
    if (stream.status() != QDataStream::Ok)
        return false;
    *this = record;
    return true;
}
