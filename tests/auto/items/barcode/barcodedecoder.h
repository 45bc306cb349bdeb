#pragma once

#include <QImage>
#include <QPainterPath>
#include <QStringList>

// Renders barcode outlines as a printer would and reads them back with the command-line decoders
// zbarimg (linear codes and QR Code) and dmtxread (Data Matrix).
class BarcodeDecoder
{
public:
    enum class Tool { Zbar, Dmtx };

    static QString programName(Tool tool);
    static bool isAvailable(Tool tool);

    // The outline at 300 dots per inch, `millimetres` wide and high (before the white quiet zone
    // of `quietZone` millimetres on every side), black on white.
    static QImage render(const QPainterPath &path, const QSizeF &millimetres, double quietZone);

    // Every symbol the tool finds in the image, as the data it holds (zbarimg's type prefix
    // removed).
    static QStringList decode(const QImage &image, Tool tool);
};
