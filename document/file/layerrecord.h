#pragma once

#include <QString>

class Layer;
class QDataStream;

// The body of a layer record in a poster stream; the record's code precedes it and belongs to
// the scene's contents.
struct LayerRecord
{
    qint32 id = 0;
    double z = 0.0;
    QString name;
    bool visible = true;

    static LayerRecord of(const Layer &layer);

    void write(QDataStream &stream) const;
    // Reads a record from outside data: fails on a short or damaged stream, a name longer than
    // the bytes left and a z that is not finite, leaving *this unchanged.
    bool read(QDataStream &stream);
};
