#pragma once

#include <QString>

// The program-wide options a poster file carries: they are taken from the settings when a poster
// is written and handed back to the settings only once a whole poster has been read.
struct PosterOptions
{
    bool colorFlag = false;
    int units = 0;
    bool barcodeEscape = true;
    QString codabarStartStop;

    static PosterOptions fromConfig();
    // Applies the options through the settings' setters, so that a change of units is announced
    // to the whole program.
    void applyToConfig() const;
};
