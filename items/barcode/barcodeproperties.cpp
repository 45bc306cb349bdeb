#include "barcodeproperties.h"

namespace {

// PDF417 starts from one column and the fewest rows and grows to fit; QR Code from level M.
BarcodeProperties withTwoDimensionalOptions(BarcodeProperties properties)
{
    properties.ecLevel = 1;
    properties.columns = 1;
    properties.rows = 3;
    return properties;
}

} // namespace

BarcodeProperties BarcodeProperties::linearDefault()
{
    BarcodeProperties properties = withTwoDimensionalOptions({});
    properties.symbology = 20;
    properties.content = QStringLiteral("123");
    return properties;
}

BarcodeProperties BarcodeProperties::twoDimensionalDefault()
{
    BarcodeProperties properties = withTwoDimensionalOptions({});
    properties.symbology = 71;
    properties.content = QStringLiteral("DataMatrix");
    return properties;
}
