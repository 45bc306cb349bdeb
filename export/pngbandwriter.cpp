#include "pngbandwriter.h"

#include <QIODevice>
#include <QImage>

#include <png.h>

#include <csetjmp>
#include <cstring>

// libpng reports errors by jumping back to the last setjmp; the calls live in small functions
// that hold nothing needing destruction, so the jump skips no destructor.
struct PngBandWriter::Png
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    QIODevice *device = nullptr;
    bool writeFailed = false;
    char message[256] = {};

    ~Png() { png_destroy_write_struct(&png, &info); }
};

namespace {

void writeData(png_structp png, png_bytep data, png_size_t length)
{
    auto *device = static_cast<QIODevice *>(png_get_io_ptr(png));
    if (device->write(reinterpret_cast<const char *>(data), qint64(length)) != qint64(length))
        png_error(png, "write failed");
}

void flushData(png_structp) {}

void reportError(png_structp png, png_const_charp message)
{
    auto *text = static_cast<char *>(png_get_error_ptr(png));
    std::strncpy(text, message, 255);
    text[255] = '\0';
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

bool writeHeader(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height,
                 png_uint_32 dotsPerMetre)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, dotsPerMetre, dotsPerMetre, PNG_RESOLUTION_METER);
    // Posters are mostly long runs of paper: run-length matching at a low level compresses them
    // nearly as well as the default and several times faster.
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, 3 /* Z_RLE */);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    // RGB32 rows are stored B, G, R, X in memory on little-endian machines and X, R, G, B on
    // big-endian ones; libpng drops the filler and orders the channels.
    if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else {
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
    return true;
}

bool writeRow(png_structp png, const uchar *row)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_write_row(png, row);
    return true;
}

bool writeEnd(png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_write_end(png, info);
    return true;
}

} // namespace

PngBandWriter::PngBandWriter() = default;

PngBandWriter::~PngBandWriter() = default;

bool PngBandWriter::fail(const QString &message)
{
    if (m_errorString.isEmpty())
        m_errorString = message;
    m_png.reset();
    return false;
}

bool PngBandWriter::start(QIODevice *device, int width, int height, int dotsPerInch)
{
    if (width <= 0 || height <= 0 || dotsPerInch <= 0)
        return fail(tr("The image has no pixels."));
    m_png = std::make_unique<Png>();
    m_png->device = device;
    m_png->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, m_png->message, reportError,
                                         ignoreWarning);
    if (m_png->png)
        m_png->info = png_create_info_struct(m_png->png);
    if (!m_png->png || !m_png->info)
        return fail(tr("Not enough memory to write the image."));
    png_set_write_fn(m_png->png, device, writeData, flushData);
    m_width = width;
    m_height = height;
    m_rowsWritten = 0;
    const auto dotsPerMetre = png_uint_32(dotsPerInch / 0.0254 + 0.5);
    if (!writeHeader(m_png->png, m_png->info, png_uint_32(width), png_uint_32(height),
                     dotsPerMetre)) {
        return fail(tr("Could not write the image (%1).").arg(QString::fromUtf8(m_png->message)));
    }
    return true;
}

bool PngBandWriter::writeBand(const QImage &band)
{
    if (!m_png)
        return false;
    if (band.format() != QImage::Format_RGB32 || band.width() != m_width
        || band.height() > m_height - m_rowsWritten) {
        return fail(tr("Could not write the image (a band does not fit it)."));
    }
    for (int row = 0; row < band.height(); ++row) {
        if (!writeRow(m_png->png, band.constScanLine(row))) {
            return fail(
                tr("Could not write the image (%1).").arg(QString::fromUtf8(m_png->message)));
        }
    }
    m_rowsWritten += band.height();
    return true;
}

bool PngBandWriter::finish()
{
    if (!m_png)
        return false;
    if (m_rowsWritten != m_height)
        return fail(tr("Could not write the image (rows are missing)."));
    if (!writeEnd(m_png->png, m_png->info))
        return fail(tr("Could not write the image (%1).").arg(QString::fromUtf8(m_png->message)));
    m_png.reset();
    return true;
}
