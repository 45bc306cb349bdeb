#pragma once

#include <QByteArray>

class QImage;

// Turns page rows of 32-bit pixels into the emulated Vexa's record lines: each pixel is reduced to
// grey g = (11 R + 16 G + 5 B) / 32 and inked where g lies below an 8 x 8 ordered dither
// threshold keyed on its page position, so the result does not depend on how the page is cut
// into bands. Pure white is never inked, pure black always.
class VexaRasterEncoder
{
public:
    // The first line of a job: page rows and columns in whole millimetres and whether another
    // section of the same poster follows.
    static QByteArray headerLine(int rows, int columns, bool more);
    static bool isInked(unsigned int rgb, int x, int y);

    // Appends a record "Q<row>,<first byte>,<byte count>,<HEX>\r\n" for every inked row of `band`
    // (RGB32), whose first row is page row y.
    void encodeBand(int y, const QImage &band, QByteArray &out);
    // Appends the closing record "Q<rows-1>,0,0\r\n" when the page's last row has no ink, so
    // that every page keeps its length in the records.
    void finishPage(int rows, QByteArray &out) const;

private:
    void encodeRow(int row, const unsigned int *pixels, int width, QByteArray &out);

    QByteArray m_bits;
    int m_lastInkedRow = -1;
};
