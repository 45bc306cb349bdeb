#pragma once

#include <QFont>
#include <QPainterPath>
#include <QString>

struct BarcodeSymbol;

// How the human-readable line of a linear barcode is shown.
struct BarcodeTextOptions
{
    bool printText = false;
    QFont font;
    bool textAbove = false;
    // 1 left, 2 right, any other value centred.
    int alignment = 0;
    QString text;
};

// Lays an encoded symbol out as the item's outline, in a square frame of 25400 / 7200 item units
// whose top-left corner is the origin.
class BarcodeLayout
{
public:
    static constexpr double frameSize = 25400.0 / 7200.0;
    // The height of the human-readable line as a share of the frame.
    static constexpr double textShare = 0.18;
    // The room between the bars and the human-readable line, as a share of the frame.
    static constexpr double textGapShare = 0.02;

    // Linear symbols fill the frame, less the human-readable line; two-dimensional symbols keep
    // their aspect ratio. The path fills with the winding rule, so bars and glyphs that touch or
    // overlap never cancel each other out.
    static QPainterPath symbolPath(const BarcodeSymbol &symbol, bool twoDimensional,
                                   const BarcodeTextOptions &text);

    static QRectF frame() { return QRectF(0.0, 0.0, frameSize, frameSize); }
};
