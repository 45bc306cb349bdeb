#pragma once

#include <QString>

class QDataStream;

// The program-wide options a poster file carries: they are taken from the settings when a poster
// is written and handed back to the settings only once a whole poster has been read.
struct PosterOptions
{
    bool colorFlag = false;
    int units = 0; // inches
    bool barcodeEscape = true;
    QString codabarStartStop = QStringLiteral("A&B");

    // The options as they are stored in a poster stream: flag, units, barcode escape, Codabar
    // start/stop text.
    void write(QDataStream &stream) const;
    // Reads them from outside data: fails on a short stream or a text longer than the bytes
    // left, leaving *this unchanged.
    bool read(QDataStream &stream);
};
