#pragma once

#include <QCoreApplication>
#include <QString>

#include <memory>

class QImage;
class QIODevice;

// Writes a PNG image row by row to a device, so an image far larger than memory (or than
// QImage's side limit) can be written from bands rendered one after another. The rows come as
// RGB32 images; the file holds 8-bit RGB with the resolution recorded.
class PngBandWriter
{
    Q_DECLARE_TR_FUNCTIONS(PngBandWriter)

public:
    PngBandWriter();
    ~PngBandWriter();
    PngBandWriter(const PngBandWriter &) = delete;
    PngBandWriter &operator=(const PngBandWriter &) = delete;

    // Writes the header of a width x height image to a device opened for writing.
    bool start(QIODevice *device, int width, int height, int dotsPerInch);
    // Appends every row of an RGB32 band as wide as the image; false once anything failed or
    // the band would pass the image's last row.
    bool writeBand(const QImage &band);
    // Writes the end of the image; false unless every row was written.
    bool finish();

    QString errorString() const { return m_errorString; }

private:
    struct Png;

    bool fail(const QString &message);

    std::unique_ptr<Png> m_png;
    int m_width = 0;
    int m_height = 0;
    int m_rowsWritten = 0;
    QString m_errorString;
};
