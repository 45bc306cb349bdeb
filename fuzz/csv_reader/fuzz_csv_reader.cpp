// Feeds arbitrary bytes to the CSV row index (in uneven pieces, as file reads deliver them) and
// splits every row it finds into fields. No field that holds text may lie beyond the width the
// index found, or the table would hide it.
#include "data/csv/csvrowindex.h"
#include "data/csv/csvrowparser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto *bytes = reinterpret_cast<const char *>(data);
    CsvRowIndex index;
    size_t offset = 0;
    for (size_t piece = 1; offset < size; piece = piece * 3 + 1) {
        const size_t length = std::min(piece, size - offset);
        index.append(bytes + offset, qsizetype(length));
        offset += length;
    }
    index.finish();

    const QList<qint64> &positions = index.positions();
    const CsvRowParser::Encoding encoding
        = index.isValidUtf8() ? CsvRowParser::Encoding::Utf8 : CsvRowParser::Encoding::Latin1;
    for (qsizetype row = 0; row + 1 < positions.size(); ++row) {
        const qint64 start = positions.at(row);
        const qint64 end = positions.at(row + 1);
        if (start < 0 || end < start || end > qint64(size))
            __builtin_trap();
        const QStringList fields
            = CsvRowParser::fields(QByteArrayView(bytes + start, end - start), encoding);
        qsizetype lastWithText = fields.size() - 1;
        while (lastWithText >= 0 && fields.at(lastWithText).isEmpty())
            --lastWithText;
        if (lastWithText >= index.widestRow())
            __builtin_trap();
    }
    return 0;
}
