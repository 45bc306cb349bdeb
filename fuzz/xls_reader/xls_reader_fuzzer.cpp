// Feeds each input to the whole reader as a compound file and, so that mutations reach the
// record parser without first having to form a sound container, to the record parser as a
// bare workbook stream.
#include "data/xls/biffworkbookparser.h"
#include "data/xls/xlsreader.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    Workbook::Book book;
    XlsReader(&buffer).read(&book);

    Workbook::Book parsed;
    BiffWorkbookParser(bytes).parse(&parsed);
    return 0;
}
