/*
 * Stores the options as colour flag, units as int32, barcode escape and Codabar text; read fills a
 * copy and assigns it to *this only once the text, bounded by the bytes left, was read too.
 */
#include "document/file/posteroptions.h"

#include "document/file/boundedread.h"

#include <QDataStream>

void PosterOptions::write(QDataStream &stream) const
{
    stream << colorFlag << qint32(units) << barcodeEscape << codabarStartStop;
}

bool PosterOptions::read(QDataStream &stream)
{
    PosterOptions options;
    qint32 storedUnits = 0;
    stream >> options.colorFlag >> storedUnits >> options.barcodeEscape;
    if (stream.status() != QDataStream::Ok
        || !BoundedRead::readString(stream, options.codabarStartStop))
        return false;
    options.units = storedUnits;
    *this = options;
    return true;
}
