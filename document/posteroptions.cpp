/*
 * Copies the options between the program settings and a poster file stream: write() stores
 * colorFlag, units as a 32-bit integer, barcodeEscape and codabarStartStop in that order, and
 * read() expects that order.
 */
#include "posteroptions.h"

#include "app/config.h"
#include "document/boundedread.h"

#include <QDataStream>

PosterOptions PosterOptions::fromConfig()
{
    const Config &config = Config::instance();
    PosterOptions options;
    options.colorFlag = config.posterColorFlag();
    options.units = config.units();
    options.barcodeEscape = config.isBarcodeEscape();
    options.codabarStartStop = config.codabarStartStop();
    return options;
}

void PosterOptions::applyToConfig() const
{
    Config &config = Config::instance();
    config.setPosterColorFlag(colorFlag);
    config.setUnits(units);
    config.setBarcodeEscape(barcodeEscape);
    config.setCodabarStartStop(codabarStartStop);
    // Afterwards the settings no longer count the poster options as modified.
    config.setPosterOptionsModified(false);
}

void PosterOptions::write(QDataStream &stream) const
{
    stream << colorFlag << qint32(units) << barcodeEscape << codabarStartStop;
}

bool PosterOptions::read(QDataStream &stream)
{
    // Fields land in a local copy that replaces this object only after every read succeeded, so a
    // failure leaves it unchanged.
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
