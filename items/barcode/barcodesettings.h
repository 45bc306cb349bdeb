#pragma once

#include <QString>

// What barcodes read of the program's settings. The program fills it from its settings; model
// code never reads them itself.
struct BarcodeSettings
{
    // Backslash escapes in the data become control characters.
    bool translateEscapes = true;
    // Codabar start and stop characters as "<start>&<stop>".
    QString codabarStartStop = QStringLiteral("A&B");
};
