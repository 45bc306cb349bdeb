#pragma once

#include "items/barcode/barcodesettings.h"

#include <QRectF>
#include <QString>
#include <QVector>

// What a barcode item asks the engine to encode.
struct BarcodeRequest
{
    int symbology = 0;
    QString content;
    bool checkDigit = false;
    int ecLevel = 0;
    int columns = 0;
    int rows = 0;
};

// The encoded symbol: its dark modules as rectangles in the engine's units (top-left origin), or
// why none could be made.
struct BarcodeSymbol
{
    enum class Failure {
        None,
        // The content does not have the kind's fixed length: a warning, the user typed too much.
        LengthMismatch,
        // The engine or one of its settings refused: the library error box.
        Library,
        // The data itself cannot be encoded as written: the data error box.
        Data,
    };

    bool isValid() const { return failure == Failure::None; }

    Failure failure = Failure::None;
    // The box that tells the user, titled and worded as the failure calls for.
    QString errorTitle;
    QString errorText;
    // A warning the engine gave while still making the symbol (options it corrected).
    QString warning;
    QVector<QRectF> bars;
    // The symbol's size in modules.
    int moduleRows = 0;
    int moduleColumns = 0;
    // The PDF417 columns and rows actually asked for.
    int pdf417Columns = 0;
    int pdf417Rows = 0;
};

// Encodes barcodes with zint. Each call is independent; nothing is kept between calls.
class BarcodeEngine
{
public:
    static BarcodeSymbol encode(const BarcodeRequest &request, const BarcodeSettings &settings);

    // The title of the box for data that cannot be encoded: "BCSetTextA(<data>)", the data up to
    // its first zero character.
    static QString dataErrorTitle(const QString &content);
};
