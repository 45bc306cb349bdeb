#pragma once

#include <QString>
#include <QVector>

// One barcode kind the items know, under the number posters store for it, and how the engine
// encodes it. The add-on variants share the engine symbology of their base code and carry the
// add-on digits after a separator.
struct BarcodeSymbology
{
    int number = 0;
    QString name;
    // Data the kind can encode, offered when the user picks it.
    QString sample;
    // zint's symbology number.
    int engineSymbology = 0;
    // The number of characters the content must have; 0 for any length.
    int fixedLength = 0;
    // Where the add-on digits start in the content; 0 when the kind has no add-on.
    int addOnStart = 0;
    bool twoDimensional = false;
    // Scaled equally in both directions.
    bool square = false;
    // Digits only, so that no other character can change what the engine encodes.
    bool digitsOnly = false;
    // Which options the kind takes.
    bool takesCheckDigit = false;
    bool takesErrorCorrection = false;
    bool takesColumnsAndRows = false;

    // The known kind with that number, or null.
    static const BarcodeSymbology *find(int number);
    static const QVector<BarcodeSymbology> &all();
    // Whether a stored symbology number is drawn as a two-dimensional barcode.
    static bool isTwoDimensional(int number);
    static bool isSquare(int number);
};
