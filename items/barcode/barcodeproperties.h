#pragma once

#include <QFont>
#include <QString>

// Everything the user chooses about a barcode: what it encodes, how, and how its human-readable
// line shows. The "Barcode" dialog edits it and its undo step swaps it.
struct BarcodeProperties
{
    int symbology = 0;
    QString content;
    bool checkDigit = false;
    bool printText = false;
    QFont font{QStringLiteral("Arial")};
    bool textAbove = false;
    // 1 left, 2 right, any other value centred.
    int textAlignment = 0;
    // A bar width ratio; kept for the record, the engine draws standard ratios.
    QString ratio;
    int ecLevel = 0;
    int columns = 0;
    int rows = 0;

    // What new barcodes start with: Code 128 "123" and Data Matrix "DataMatrix".
    static BarcodeProperties linearDefault();
    static BarcodeProperties twoDimensionalDefault();

    bool operator==(const BarcodeProperties &other) const = default;
};
