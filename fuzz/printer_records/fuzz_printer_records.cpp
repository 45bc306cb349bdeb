// Feeds arbitrary bytes to the record collection, as damaged printer driver output would be.
#include "print/printerrecords.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer source(&input);
    source.open(QIODevice::ReadOnly);
    QByteArray records;
    QBuffer target(&records);
    target.open(QIODevice::WriteOnly);
    if (!appendPrinterRecords(source, target))
        std::abort();
    // Every line collected is a record: it starts with "Q" and ends with CR LF; filler is bounded.
    if (!records.isEmpty() && (!records.startsWith('Q') || !records.endsWith("\r\n")))
        std::abort();
    if (records.size() > input.size() + 394 * 16)
        std::abort();
    return 0;
}
