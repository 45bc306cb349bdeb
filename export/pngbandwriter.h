#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QRect>
#include <QString>

#include <memory>

class QImage;
class QIODevice;
class RowDeflater;

// Writes a PNG image row by row to a device, so an image far larger than memory (or than
// QImage's side limit) can be written from bands rendered one after another. The rows come as
// RGB32 images. The file holds 8-bit RGB, or for an image of only pure black and pure white, as a
// poster printed without images is, one bit a pixel: an eighth of the bytes to compress, which
// is what writing a large banner's image costs. The resolution is recorded. A black-and-white
// image is compressed here rather than by libpng, so that the paper no item reaches costs next to
// nothing.
class PngBandWriter
{
    Q_DECLARE_TR_FUNCTIONS(PngBandWriter)

public:
    PngBandWriter();
    ~PngBandWriter();
    PngBandWriter(const PngBandWriter &) = delete;
    PngBandWriter &operator=(const PngBandWriter &) = delete;

    enum class Pixels { BlackAndWhite, Colour };

    // Writes the header of a width x height image to a device opened for writing.
    bool start(QIODevice *device, int width, int height, int dotsPerInch, Pixels pixels);
    // Appends every row of an RGB32 band as wide as the image; false once anything failed or
    // the band would pass the image's last row. A black-and-white image fails on the first
    // pixel of another colour, with foundColour() true: the image must be written again in
    // colour.
    bool writeBand(const QImage &band);
    // As above, with the rectangles of the band (in its own pixels) that may hold anything but
    // white: a black-and-white image reads only those, and writes the rest of each row white
    // without reading it. An empty list is a white band.
    bool writeBand(const QImage &band, const QList<QRect> &ink);
    bool foundColour() const { return m_foundColour; }
    // Writes the end of the image; false unless every row was written.
    bool finish();

    QString errorString() const { return m_errorString; }

private:
    struct Png;

    bool fail(const QString &message);
    bool startBlackAndWhite(int dotsPerInch);
    bool writeChunk(const char *type, const QByteArray &data);
    bool writeImageData(qsizetype atLeast);
    const uchar *packRow(const quint32 *pixels, int row, const QList<QRect> &ink);
    bool packBytes(const quint32 *pixels, int firstByte, int endByte);

    std::unique_ptr<Png> m_png;
    std::unique_ptr<RowDeflater> m_deflater;
    QIODevice *m_device = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_rowsWritten = 0;
    Pixels m_pixels = Pixels::Colour;
    bool m_foundColour = false;
    QByteArray m_packedRow;
    // A packed white row, and the bytes of m_packedRow that differ from it.
    QByteArray m_whiteRow;
    int m_dirtyBegin = 0;
    int m_dirtyEnd = 0;
    QString m_errorString;
};
