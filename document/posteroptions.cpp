#include "posteroptions.h"

#include "app/config.h"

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
    config.setPosterOptionsModified(false);
}
