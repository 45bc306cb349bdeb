/*
 * Moves poster options between a PosterOptions value and the Config singleton, field by field, in
 * both directions.
 */
#include "app/posteroptionssettings.h"

#include "app/config.h"

namespace PosterOptionsSettings {

PosterOptions current()
{
    const Config &config = Config::instance();
    PosterOptions options;
    options.colorFlag = config.posterColorFlag();
    options.units = config.units();
    options.barcodeEscape = config.isBarcodeEscape();
    options.codabarStartStop = config.codabarStartStop();
    return options;
}

void apply(const PosterOptions &options)
{
    Config &config = Config::instance();
    config.setPosterColorFlag(options.colorFlag);
    config.setUnits(options.units);
    config.setBarcodeEscape(options.barcodeEscape);
    config.setCodabarStartStop(options.codabarStartStop);
    // Cleared after the four setters run, so options just taken from a poster file count as
    // unmodified.
    config.setPosterOptionsModified(false);
}

} // namespace PosterOptionsSettings
