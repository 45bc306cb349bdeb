// Reads arbitrary bytes as an xlsx workbook and, when that succeeds, turns the cells into their
// display texts, so that the number format texts of the file are interpreted too.
#include "data/format/numberformat.h"
#include "data/workbook/filebook.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char *>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    Workbook::FileBook book;
    if (!book.read(&buffer))
        return 0;

    int shown = 0;
    for (int sheet = 0; sheet < book.sheetCount(); ++sheet) {
        for (const Workbook::StoredCell &stored : book.book().sheets.at(sheet).storedCells()) {
            const Workbook::Cell &cell = stored.cell;
            if (cell.type != Workbook::CellType::Number || ++shown > 1000)
                continue;
            const Workbook::CellFormat *format = book.cellFormat(cell.formatIndex);
            NumberFormat::formatNumber(cell.number, format ? format->numberFormatId : 0, &book);
        }
    }
    // Every custom format also meets a few awkward values.
    for (const QString &format : book.book().customNumberFormats) {
        for (const double value : {0.0, -1.5, 1e15, 60.0, 0.999999})
            NumberFormat::formatCustom(value, format, &book);
    }
    return 0;
}
