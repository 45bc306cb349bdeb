#include "vexarasterencoder.h"

#include <QImage>

#include <cmath>
#include <cstring>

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
    return (11 * int((rgb >> 16) & 0xff) + 16 * int((rgb >> 8) & 0xff) + 5 * int(rgb & 0xff)) / 32;
}

int wholeMillimetres(int dots)
{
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
    int first = -1;
    int last = -1;
    m_bits.resize(byteCount);
    std::memset(m_bits.data(), 0, size_t(byteCount));
    auto *bits = reinterpret_cast<unsigned char *>(m_bits.data());
    int x = 0;
    while (x < width) {
        // Most of a poster is white paper: skip it two pixels at a time.
        if (x + 1 < width && (pixels[x] & pixels[x + 1] & 0xffffffu) == 0xffffffu) {
            x += 2;
            continue;
        }
        const unsigned int rgb = pixels[x] & 0xffffffu;
        if (rgb != 0xffffffu && (rgb == 0 || isInked(rgb, x, row))) {
            bits[x >> 3] |= (0x80 >> (x & 7));
            if (first < 0)
                first = x >> 3;
            last = x >> 3;
        }
        ++x;
    }
    if (first < 0)
        return;
    m_lastInkedRow = row;
    out += 'Q';
    out += QByteArray::number(row);
    out += ',';
    out += QByteArray::number(first);
    out += ',';
    out += QByteArray::number(last - first + 1);
    out += ',';
    out += QByteArray::fromRawData(m_bits.constData() + first, last - first + 1).toHex().toUpper();
    out += "\r\n";
}

void VexaRasterEncoder::finishPage(int rows, QByteArray &out) const
{
    if (rows > 0 && m_lastInkedRow != rows - 1)
        out += 'Q' + QByteArray::number(rows - 1) + ",0,0\r\n";
}
