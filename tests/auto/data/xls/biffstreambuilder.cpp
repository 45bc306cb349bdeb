/*
 * Encodes test BIFF8 data as little-endian byte strings. The integer and float helpers produce raw
 * fields, record() wraps a payload in its identifier and length, and the record functions build
 * complete records from those fields. workbook() is the only function that relates records to one
 * another: it must know the byte position of each sheet's BOF before it writes the boundSheet
 * records that point there. Nothing is kept between calls, so a test can join records in any order
 * it wants, including orders a reader should reject.
 */
#include "tests/auto/data/xls/biffstreambuilder.h"

#include <QtEndian>

#include <cstring>

QByteArray BiffStreamBuilder::uint8(int value)
{
    // Keeps only the low 8 bits of value, so uint8(0x1FF) is the single byte 0xFF.
    return QByteArray(1, char(value));
}

QByteArray BiffStreamBuilder::uint16(int value)
{
    char bytes[2];
    // The cast drops everything above 16 bits, so uint16(-1) gives FF FF; the low byte is written
    // first.
    qToLittleEndian(quint16(value), bytes);
    return QByteArray(bytes, 2);
}

QByteArray BiffStreamBuilder::uint32(quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

QByteArray BiffStreamBuilder::float64(double value)
{
    quint64 bits = 0;
    // Copying the bit pattern avoids reading the double through an integer pointer; the eight
    // bytes then go out low byte first, like every other field.
    std::memcpy(&bits, &value, sizeof bits);
    char bytes[8];
    qToLittleEndian(bits, bytes);
    return QByteArray(bytes, 8);
}

QByteArray BiffStreamBuilder::string(const QString &text, bool sixteenBit, int countSize)
{
    // The layout is the character count, then a flags byte that is 1 for 16-bit characters, then
    // the characters. The count is one byte when countSize is 1, as in boundSheet names, and two
    // bytes otherwise. It counts text.size() in UTF-16 units.
    QByteArray data = countSize == 1 ? uint8(int(text.size())) : uint16(int(text.size()));
    data += uint8(sixteenBit ? 1 : 0);
    for (const QChar c : text)
        data += sixteenBit ? uint16(c.unicode()) : uint8(c.unicode());
    return data;
}

QByteArray BiffStreamBuilder::record(quint16 id, const QByteArray &data)
{
    // The length field is data.size() cut to 16 bits; an empty payload gives the 4-byte record
    // that eof() returns.
    return uint16(id) + uint16(int(data.size())) + data;
}

QByteArray BiffStreamBuilder::bof(int type, int version)
{
    // The version comes first and the type second. The globals use type 0x0005, and each sheet
    // uses the type chosen in workbook(); the remaining fields are fixed.
    return record(0x0809, uint16(version) + uint16(type) + uint16(0x0DBB) + uint16(0x07CC)
                              + uint32(0) + uint32(0x06));
}

QByteArray BiffStreamBuilder::eof()
{
    return record(0x000A, {});
}

QByteArray BiffStreamBuilder::cellFormat(int numberFormat, int alignment)
{
    // The payload is 20 bytes: two zero bytes, the number format index, a fixed 0x0001, the
    // alignment byte and 13 zero bytes. The XF index of each call is its position among the
    // cellFormat() records in the globals.
    return record(0x00E0, uint16(0) + uint16(numberFormat) + uint16(0x0001) + uint8(alignment)
                              + QByteArray(13, '\0'));
}

QByteArray BiffStreamBuilder::format(int id, const QString &text)
{
    return record(0x041E, uint16(id) + string(text));
}

QByteArray BiffStreamBuilder::sharedStrings(const QStringList &strings)
{
    // Both counts are the list size; tests that need other counts build the SST record by hand.
    QByteArray data = uint32(quint32(strings.size())) + uint32(quint32(strings.size()));
    for (const QString &text : strings) {
        const bool wide
            = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0xFF; });
        data += string(text, wide);
    }
    return record(0x00FC, data);
}

QByteArray BiffStreamBuilder::window(int activeTab)
{
    // activeTab is the sixth 16-bit field; every other field is a fixed value.
    return record(0x003D, uint16(0) + uint16(0) + uint16(0x4000) + uint16(0x2000) + uint16(0x38)
                              + uint16(activeTab) + uint16(0) + uint16(1) + uint16(600));
}

QByteArray BiffStreamBuilder::dateMode(bool use1904)
{
    return record(0x0022, uint16(use1904 ? 1 : 0));
}

QByteArray BiffStreamBuilder::standardGlobals()
{
    // Three XFs at indexes 0, 1 and 2, with number formats 0, 2 and 14; the tests' cell functions
    // refer to these indexes.
    return cellFormat(0) + cellFormat(2) + cellFormat(14);
}

QByteArray BiffStreamBuilder::workbook(const QByteArray &globals, const QList<Sheet> &sheets)
{
    // Each record carries the absolute stream offset of its sheet's BOF, a zero byte, the sheet
    // type and the name with a one-byte count.
    auto boundSheet = [](const Sheet &sheet, quint32 offset) {
        return record(0x0085,
                      uint32(offset) + uint8(0) + uint8(sheet.type) + string(sheet.name, false, 1));
    };
    // A boundSheet record has the same size whatever offset it holds, so the first sheet's
    // position is known before any record is written. That position is the globals BOF, plus the
    // globals, plus every boundSheet record, plus the globals EOF.
    qsizetype offset = bof(0x0005).size() + globals.size() + eof().size();
    for (const Sheet &sheet : sheets)
        offset += boundSheet(sheet, 0).size();
    QByteArray head = bof(0x0005) + globals;
    QByteArray body;
    for (const Sheet &sheet : sheets) {
        // offset + body.size() is where this sheet's BOF lands once head, the globals EOF and the
        // body so far are joined.
        head += boundSheet(sheet, quint32(offset + body.size()));
        // Chart sheets (type 2) get BOF type 0x0020, macro sheets (type 1) get 0x0040, and
        // anything else gets 0x0010.
        const int type = sheet.type == 2 ? 0x0020 : sheet.type == 1 ? 0x0040 : 0x0010;
        body += bof(type) + sheet.records + eof();
    }
    // The globals EOF must sit between the last boundSheet record and the first sheet, or the
    // offsets computed above would be wrong.
    return head + eof() + body;
}

static QByteArray cellHeader(int row, int column, int format)
{
    // Row, column and XF index: the six bytes that start every cell record written here.
    return BiffStreamBuilder::uint16(row) + BiffStreamBuilder::uint16(column)
           + BiffStreamBuilder::uint16(format);
}

QByteArray BiffStreamBuilder::number(int row, int column, int format, double value)
{
    return record(0x0203, cellHeader(row, column, format) + float64(value));
}

QByteArray BiffStreamBuilder::rk(int row, int column, int format, quint32 value)
{
    return record(0x027E, cellHeader(row, column, format) + uint32(value));
}

QByteArray BiffStreamBuilder::mulRk(int row, int firstColumn,
                                    const QList<QPair<int, quint32>> &cells)
{
    // Each cell is its XF index followed by its 32-bit RK value. The trailing field is the last
    // column: firstColumn 2 with three cells gives 4.
    QByteArray data = uint16(row) + uint16(firstColumn);
    for (const auto &cell : cells)
        data += uint16(cell.first) + uint32(cell.second);
    return record(0x00BD, data + uint16(firstColumn + int(cells.size()) - 1));
}

QByteArray BiffStreamBuilder::labelSst(int row, int column, int format, quint32 index)
{
    return record(0x00FD, cellHeader(row, column, format) + uint32(index));
}

QByteArray BiffStreamBuilder::label(int row, int column, int format, const QString &text,
                                    bool sixteenBit)
{
    return record(0x0204, cellHeader(row, column, format) + string(text, sixteenBit));
}

QByteArray BiffStreamBuilder::boolErr(int row, int column, int format, int value, bool isError)
{
    return record(0x0205, cellHeader(row, column, format) + uint8(value) + uint8(isError ? 1 : 0));
}

static QByteArray formulaTail()
{
    // Options, the chain field and a formula of one token (the number 1), which is never read.
    return BiffStreamBuilder::uint16(0) + BiffStreamBuilder::uint32(0)
           + BiffStreamBuilder::uint16(2) + BiffStreamBuilder::uint8(0x1E)
           + BiffStreamBuilder::uint8(1);
}

QByteArray BiffStreamBuilder::formulaNumber(int row, int column, int format, double value)
{
    return record(0x0006, cellHeader(row, column, format) + float64(value) + formulaTail());
}

QByteArray BiffStreamBuilder::formulaNonNumber(int row, int column, int format, int type, int value)
{
    // Eight bytes in the place of formulaNumber's double: the result type, a zero, the boolean or
    // error value, a zero, a zero 16-bit field and 0xFFFF.
    const QByteArray result
        = uint8(type) + uint8(0) + uint8(value) + uint8(0) + uint16(0) + uint16(0xFFFF);
    return record(0x0006, cellHeader(row, column, format) + result + formulaTail());
}

QByteArray BiffStreamBuilder::formulaString(const QString &text)
{
    // Holds only the text; it belongs to the FORMULA record with result type 0 that comes before
    // it.
    return record(0x0207, string(text));
}

QByteArray BiffStreamBuilder::blank(int row, int column, int format)
{
    return record(0x0201, cellHeader(row, column, format));
}

QByteArray BiffStreamBuilder::mulBlank(int row, int firstColumn, const QList<int> &formats)
{
    // One XF index per cell; the trailing field is the last column, firstColumn + formats.size() -
    // 1.
    QByteArray data = uint16(row) + uint16(firstColumn);
    for (const int format : formats)
        data += uint16(format);
    return record(0x00BE, data + uint16(firstColumn + int(formats.size()) - 1));
}
