/*
 * Halftones 32-bit page rows into hex-coded record lines. encodeBand passes each row with its page
 * row number to encodeRow, which packs eight pixels per byte, most significant bit first, and
 * writes only the span of bytes holding ink. It remembers the last inked row so finishPage can add
 * a closing record when the page ends in blank rows.
 */
#include "vexarasterencoder.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

// Dither thresholds 2..254: grey 255 never falls below one, grey 0 always does.
constexpr unsigned char bayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

int threshold(int x, int y)
{
    return 4 * bayer[y & 7][x & 7] + 2;
}

int grey(unsigned int rgb)
{
    // The weights sum to 32, so equal channels keep their value: white stays 255, and pure red
    // gives 11 * 255 / 32 = 87.
    return (11 * int((rgb >> 16) & 0xff) + 16 * int((rgb >> 8) & 0xff) + 5 * int(rgb & 0xff)) / 32;
}

int wholeMillimetres(int dots)
{
    // Rounds half up: 2700 rows are 228.6 mm, giving 229; 10200 columns are 863.6 mm, giving 864.
    return int(std::floor(dots * 25.4 / 300.0 + 0.5));
}

} // namespace

QByteArray VexaRasterEncoder::headerLine(int rows, int columns, bool more)
{
    return "<Brantwell Vexa emulation 1>^Q" + QByteArray::number(wholeMillimetres(rows)) + ','
           + QByteArray::number(wholeMillimetres(columns)) + ',' + (more ? '1' : '0') + "\r\n";
}

bool VexaRasterEncoder::isInked(unsigned int rgb, int x, int y)
{
    return grey(rgb) < threshold(x, y);
}

void VexaRasterEncoder::encodeBand(int y, const QImage &band, QByteArray &out)
{
    for (int row = 0; row < band.height(); ++row) {
        encodeRow(y + row, reinterpret_cast<const unsigned int *>(band.constScanLine(row)),
                  band.width(), out);
    }
}

void VexaRasterEncoder::encodeRow(int row, const unsigned int *pixels, int width, QByteArray &out)
{
    const int byteCount = (width + 7) / 8;
    m_bits.resize(byteCount);
    auto *bits = reinterpret_cast<unsigned char *>(m_bits.data());
    int first = -1;
    int last = -1;
    for (int byte = 0; byte < byteCount; ++byte) {
        const int x0 = byte * 8;
        const int count = std::min(8, width - x0);
        unsigned char value = 0;
        // Most of a poster is white paper and most ink is black: both need no dither.
        unsigned int all = 0xffffffu;
        unsigned int any = 0;
        for (int i = 0; i < count; ++i) {
            all &= pixels[x0 + i];
            any |= pixels[x0 + i] & 0xffffffu;
        }
        // Alpha is ignored: a byte whose pixels are all white gets no ink without dithering, one
        // whose pixels are all black gets every used bit.
        if ((all & 0xffffffu) == 0xffffffu) {
            value = 0;
        } else if (any == 0) {
            // Only the top count bits are set: with 3 pixels left, 0xff00 >> 3 is 0x1fe0, stored
            // as 0xe0.
            value = (unsigned char)(0xff00 >> count);
        } else {
            for (int i = 0; i < count; ++i) {
                const unsigned int rgb = pixels[x0 + i] & 0xffffffu;
                if (rgb != 0xffffffu && (rgb == 0 || isInked(rgb, x0 + i, row)))
                    value |= (unsigned char)(0x80 >> i);
            }
        }
        bits[byte] = value;
        if (value) {
            if (first < 0)
                first = byte;
            last = byte;
        }
    }
    // A row with no ink writes no record at all.
    if (first < 0)
        return;
    m_lastInkedRow = row;
    static const char hexDigits[] = "0123456789ABCDEF";
    out += 'Q';
    out += QByteArray::number(row);
    out += ',';
    out += QByteArray::number(first);
    out += ',';
    // For example inked bytes 2 and 3 of row 5 give "Q5,2,2," followed by four hex digits.
    out += QByteArray::number(last - first + 1);
    out += ',';
    const qsizetype start = out.size();
    out.resize(start + 2 * (last - first + 1));
    char *hex = out.data() + start;
    for (int byte = first; byte <= last; ++byte) {
        *hex++ = hexDigits[bits[byte] >> 4];
        *hex++ = hexDigits[bits[byte] & 0xf];
    }
    out += "\r\n";
}

void VexaRasterEncoder::finishPage(int rows, QByteArray &out) const
{
    // rows - 1 is the page's last row; a page of no rows writes nothing.
    if (rows > 0 && m_lastInkedRow != rows - 1)
        out += 'Q' + QByteArray::number(rows - 1) + ",0,0\r\n";
}
