// Scans arbitrary bytes as a workbook XML part, reading attributes, decoding every text and
// reading element texts the way the worksheet and shared string readers do.
#include "data/xlsx/xmlscanner.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray document(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!XmlScanner::toUtf8(&document))
        return 0;
    XmlScanner xml(document);
    QByteArray text;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case XmlScanner::Token::StartElement:
            if (xml.name() == "v" || xml.name() == "t") {
                text.resize(0);
                xml.readElementText(&text);
            } else if (xml.name() == "skip") {
                xml.skipCurrentElement();
            } else {
                text.resize(0);
                xml.decode(xml.attribute("r"), &text);
            }
            break;
        case XmlScanner::Token::Text:
            text.resize(0);
            if (!xml.textIsRaw())
                xml.decode(xml.text(), &text);
            break;
        default:
            break;
        }
    }
    return int(xml.lineNumber() < 0);
}
