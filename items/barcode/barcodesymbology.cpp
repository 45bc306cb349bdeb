/*
 * Holds the fixed table of barcode kinds under the numbers stored in files, built once on first
 * use and searched by number. Small helpers build each entry in layers: linear sets the number,
 * name, sample and zint symbology, and withCheckDigit, digits and twoDimensional add flags on top.
 * isTwoDimensional and isSquare answer from the number alone through fixed lists, not from the
 * table. Those lists therefore have to match the twoDimensional and square flags set in buildTable
 * whenever a kind is added.
 */
#include "barcodesymbology.h"

#include <zint.h>

#include <algorithm>

namespace {

// Kinds that name no sample get "123456".
BarcodeSymbology linear(int number, const char *name, int engineSymbology,
                        const char *sample = "123456")
{
    BarcodeSymbology symbology;
    symbology.number = number;
    symbology.name = QString::fromLatin1(name);
    symbology.sample = QString::fromLatin1(sample);
    symbology.engineSymbology = engineSymbology;
    return symbology;
}

BarcodeSymbology withCheckDigit(BarcodeSymbology symbology)
{
    symbology.takesCheckDigit = true;
    return symbology;
}

// For "EAN-13 + 2", fixedLength 14 and addOnStart 12 make the last two of the fourteen digits the
// add-on.
BarcodeSymbology digits(BarcodeSymbology symbology, int fixedLength = 0, int addOnStart = 0)
{
    symbology.digitsOnly = true;
    symbology.fixedLength = fixedLength;
    symbology.addOnStart = addOnStart;
    return symbology;
}

// Builds on linear so that two-dimensional kinds share the same fields and only gain the two
// flags.
BarcodeSymbology twoDimensional(int number, const char *name, int engineSymbology, bool square,
                                const char *sample)
{
    BarcodeSymbology symbology = linear(number, name, engineSymbology, sample);
    symbology.twoDimensional = true;
    symbology.square = square;
    return symbology;
}

// PDF417 and QR Code are built first because they need option flags that no helper sets.
QVector<BarcodeSymbology> buildTable()
{
    BarcodeSymbology pdf417 = twoDimensional(55, "PDF417", BARCODE_PDF417, false, "PDF417");
    pdf417.takesErrorCorrection = true;
    pdf417.takesColumnsAndRows = true;
    BarcodeSymbology qrCode = twoDimensional(58, "QR Code", BARCODE_QRCODE, true, "QR Code");
    qrCode.takesErrorCorrection = true;

    // zint's own numbers 14, 35 and 38 mean "the content holds the check digit", so the add-on
    // variants map to the base code with a separator instead.
    return {
        digits(withCheckDigit(linear(2, "2 of 5 Standard", BARCODE_C25STANDARD))),
        digits(withCheckDigit(linear(3, "Interleaved 2 of 5", BARCODE_C25INTER))),
        withCheckDigit(linear(8, "Code 39", BARCODE_CODE39, "CODE 39")),
        digits(linear(10, "EAN-8", BARCODE_EANX, "1234567"), 7),
        digits(linear(11, "EAN-8 + 2", BARCODE_EANX, "123456712"), 9, 7),
        digits(linear(12, "EAN-8 + 5", BARCODE_EANX, "123456712345"), 12, 7),
        digits(linear(13, "EAN-13", BARCODE_EANX, "123456789012"), 12),
        digits(linear(14, "EAN-13 + 2", BARCODE_EANX, "12345678901212"), 14, 12),
        digits(linear(15, "EAN-13 + 5", BARCODE_EANX, "12345678901212345"), 17, 12),
        withCheckDigit(linear(18, "Codabar", BARCODE_CODABAR)),
        linear(20, "Code 128", BARCODE_CODE128, "123"),
        digits(linear(34, "UPC-A", BARCODE_UPCA, "01234567890"), 11),
        digits(linear(35, "UPC-A + 2", BARCODE_UPCA, "0123456789012"), 13, 11),
        digits(linear(36, "UPC-A + 5", BARCODE_UPCA, "0123456789012345"), 16, 11),
        digits(linear(37, "UPC-E", BARCODE_UPCE, "0123456"), 7),
        digits(linear(38, "UPC-E + 2", BARCODE_UPCE, "012345612"), 9, 7),
        digits(linear(39, "UPC-E + 5", BARCODE_UPCE, "012345612345"), 12, 7),
        pdf417,
        qrCode,
        twoDimensional(71, "Data Matrix", BARCODE_DATAMATRIX, true, "DataMatrix"),
        twoDimensional(84, "MicroPDF417", BARCODE_MICROPDF417, false, "MicroPDF417"),
        twoDimensional(92, "Aztec", BARCODE_AZTEC, true, "Aztec"),
        twoDimensional(97, "Micro QR", BARCODE_MICROQR, true, "12345"),
    };
}

} // namespace

const QVector<BarcodeSymbology> &BarcodeSymbology::all()
{
    // A function-local static, so the table is built on the first call only and the returned
    // reference stays valid for the rest of the program.
    static const QVector<BarcodeSymbology> table = buildTable();
    return table;
}

const BarcodeSymbology *BarcodeSymbology::find(int number)
{
    const QVector<BarcodeSymbology> &table = all();
    const auto found
        = std::find_if(table.begin(), table.end(),
                       [number](const BarcodeSymbology &s) { return s.number == number; });
    // The pointer points into the static table and never dangles; a linear search is enough for
    // the table's 23 entries.
    return found == table.end() ? nullptr : &*found;
}

// These six numbers are exactly the table entries built with twoDimensional(); unknown numbers
// count as linear.
bool BarcodeSymbology::isTwoDimensional(int number)
{
    switch (number) {
    case 55:
    case 58:
    case 71:
    case 84:
    case 92:
    case 97:
        return true;
    default:
        return false;
    }
}

bool BarcodeSymbology::isSquare(int number)
{
    // These four are the table entries built with square set to true.
    return number == 58 || number == 71 || number == 92 || number == 97;
}
