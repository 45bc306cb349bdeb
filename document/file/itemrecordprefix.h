#pragma once

#include <QString>
#include <QTransform>

class QDataStream;

// The part of every item record that all kinds share, in the order it is stored in a poster
// stream. The item's type code precedes it and belongs to the scene's record.
struct ItemRecordPrefix
{
    bool locked = false;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    QTransform transform;
    double rotation = 0.0;
    qint32 serialNumber = 0;
    qint32 layerId = 0;
    QString helpText;

    void write(QDataStream &stream) const;
    // Reads a prefix from outside data: fails on a short or damaged stream and on numbers that are
    // not finite, leaving *this unchanged.
    bool read(QDataStream &stream);
};
