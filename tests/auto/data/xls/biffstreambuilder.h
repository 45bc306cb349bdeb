#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes BIFF8 records for tests: each function returns one whole record (header and data),
// and workbook() joins globals and sheets into a workbook stream with the sheet offsets filled
// in. Cell functions take the row, the column and the cell format index.
class BiffStreamBuilder
{
public:
    struct Sheet
    {
        QString name;
        QByteArray records; // between the sheet's BOF and EOF
        quint8 type = 0;    // 0 worksheet, 1 macro sheet, 2 chart
    };

    static QByteArray workbook(const QByteArray &globals, const QList<Sheet> &sheets);
    // The globals used by most tests: default cell formats and no shared strings.
    static QByteArray standardGlobals();

    static QByteArray record(quint16 id, const QByteArray &data);
    static QByteArray uint8(int value);
    static QByteArray uint16(int value);
    static QByteArray uint32(quint32 value);
    static QByteArray float64(double value);
    // Count, flags and characters: compressed (Latin-1) unless sixteenBit.
    static QByteArray string(const QString &text, bool sixteenBit = false, int countSize = 2);

    static QByteArray bof(int type, int version = 0x0600);
    static QByteArray eof();
    static QByteArray cellFormat(int numberFormat, int alignment = 0x20);
    static QByteArray format(int id, const QString &text);
    static QByteArray sharedStrings(const QStringList &strings);
    static QByteArray window(int activeTab);
    static QByteArray dateMode(bool use1904);

    static QByteArray number(int row, int column, int format, double value);
    static QByteArray rk(int row, int column, int format, quint32 value);
    static QByteArray mulRk(int row, int firstColumn, const QList<QPair<int, quint32>> &cells);
    static QByteArray labelSst(int row, int column, int format, quint32 index);
    static QByteArray label(int row, int column, int format, const QString &text,
                            bool sixteenBit = false);
    static QByteArray boolErr(int row, int column, int format, int value, bool isError);
    static QByteArray formulaNumber(int row, int column, int format, double value);
    // A formula whose result is not a number: type 0 text (a STRING record follows),
    // 1 boolean, 2 error, 3 empty text; value is the boolean or error code.
    static QByteArray formulaNonNumber(int row, int column, int format, int type, int value = 0);
    static QByteArray formulaString(const QString &text);
    static QByteArray blank(int row, int column, int format);
    static QByteArray mulBlank(int row, int firstColumn, const QList<int> &formats);
};
