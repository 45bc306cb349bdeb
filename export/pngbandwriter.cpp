#include "export/pngbandwriter.h"

#include "export/rowdeflater.h"

#include <QIODevice>
#include <QImage>

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Compressed image data is written in chunks of about this many bytes.
constexpr qsizetype imageDataChunkBytes = 256 * 1024;

void appendBigEndian(QByteArray *bytes, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes->append(char((value >> shift) & 0xffu));
}

} // namespace

// libpng reports errors by jumping back to the last setjmp; the calls live in small functions
// that hold nothing needing destruction, so the jump skips no destructor.
struct PngBandWriter::Png
{
    png_structp png = nullptr;
    png_infop info = nullptr;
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
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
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

constexpr quint32 white = 0xffffffffu;
constexpr quint32 black = 0xff000000u;

// Packs up to eight black and white pixels into the bits of a byte, white as 1 and the leftmost
// pixel in the highest bit; false at a pixel of another colour.
bool packFew(const quint32 *pixels, int count, uchar *bits)
{
    uchar packed = 0;
    for (int index = 0; index < count; ++index) {
        const quint32 pixel = pixels[index];
        if (pixel == white)
            packed |= uchar(0x80u >> index);
        else if (pixel != black)
            return false;
    }
    *bits = packed;
    return true;
}

#if defined(__SSE2__)
// The byte with the bits of `value` in the opposite order.
constexpr uchar reversedBits(unsigned value)
{
    unsigned reversed = 0;
    for (int bit = 0; bit < 8; ++bit)
        reversed |= ((value >> bit) & 1u) << (7 - bit);
    return uchar(reversed);
}

struct ReversedBits
{
    uchar table[256];
    constexpr ReversedBits()
        : table()
    {
        for (unsigned value = 0; value < 256; ++value)
            table[value] = reversedBits(value);
    }
};

constexpr ReversedBits reversed;

// Eight pixels at a time compared with white and black at once; the comparison masks give the
// bits directly. Packing runs over every pixel of the image, so it is as costly as rendering.
bool packBlackAndWhite(const quint32 *pixels, int width, uchar *bits)
{
    const __m128i whites = _mm_set1_epi32(int(white));
    const __m128i blacks = _mm_set1_epi32(int(black));
    const __m128i ones = _mm_set1_epi32(-1);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        // Most of a poster is paper: sixteen white pixels take one test.
        if (x + 16 <= width) {
            const auto *run = reinterpret_cast<const __m128i *>(pixels + x);
            const __m128i all
                = _mm_and_si128(_mm_and_si128(_mm_loadu_si128(run), _mm_loadu_si128(run + 1)),
                                _mm_and_si128(_mm_loadu_si128(run + 2), _mm_loadu_si128(run + 3)));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(all, ones)) == 0xffff) {
                bits[x / 8] = 0xff;
                bits[x / 8 + 1] = 0xff;
                x += 8;
                continue;
            }
            // Inside filled shapes and letters, sixteen black pixels take one test more.
            const __m128i any
                = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(run), _mm_loadu_si128(run + 1)),
                               _mm_or_si128(_mm_loadu_si128(run + 2), _mm_loadu_si128(run + 3)));
            if (_mm_movemask_epi8(
                    _mm_and_si128(_mm_cmpeq_epi32(all, blacks), _mm_cmpeq_epi32(any, blacks)))
                == 0xffff) {
                bits[x / 8] = 0;
                bits[x / 8 + 1] = 0;
                x += 8;
                continue;
            }
        }
        const __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels + x));
        const __m128i right = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels + x + 4));
        const __m128i leftWhite = _mm_cmpeq_epi32(left, whites);
        const __m128i rightWhite = _mm_cmpeq_epi32(right, whites);
        const __m128i known
            = _mm_and_si128(_mm_or_si128(leftWhite, _mm_cmpeq_epi32(left, blacks)),
                            _mm_or_si128(rightWhite, _mm_cmpeq_epi32(right, blacks)));
        if (_mm_movemask_epi8(known) != 0xffff)
            return false;
        // The masks hold the leftmost pixel in their lowest bit.
        const int lanes = _mm_movemask_ps(_mm_castsi128_ps(leftWhite))
                          | (_mm_movemask_ps(_mm_castsi128_ps(rightWhite)) << 4);
        bits[x / 8] = reversed.table[lanes];
    }
    return x == width || packFew(pixels + x, width - x, bits + x / 8);
}
#else
bool packBlackAndWhite(const quint32 *pixels, int width, uchar *bits)
{
    for (int x = 0; x < width; x += 8) {
        if (!packFew(pixels + x, std::min(8, width - x), bits + x / 8))
            return false;
    }
    return true;
}
#endif

} // namespace

PngBandWriter::PngBandWriter() = default;

PngBandWriter::~PngBandWriter() = default;

bool PngBandWriter::fail(const QString &message)
{
    if (m_errorString.isEmpty())
        m_errorString = message;
    m_png.reset();
    m_deflater.reset();
    m_device = nullptr;
    return false;
}

bool PngBandWriter::start(QIODevice *device, int width, int height, int dotsPerInch, Pixels pixels)
{
    if (width <= 0 || height <= 0 || dotsPerInch <= 0)
        return fail(tr("The image has no pixels."));
    m_width = width;
    m_height = height;
    m_rowsWritten = 0;
    m_pixels = pixels;
    m_foundColour = false;
    m_device = device;
    if (pixels == Pixels::BlackAndWhite)
        return startBlackAndWhite(dotsPerInch);
    m_png = std::make_unique<Png>();
    m_png->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, m_png->message, reportError,
                                         ignoreWarning);
    if (m_png->png)
        m_png->info = png_create_info_struct(m_png->png);
    if (!m_png->png || !m_png->info)
        return fail(tr("Not enough memory to write the image."));
    png_set_write_fn(m_png->png, device, writeData, flushData);
    const auto dotsPerMetre = png_uint_32(dotsPerInch / 0.0254 + 0.5);
    if (!writeHeader(m_png->png, m_png->info, png_uint_32(width), png_uint_32(height),
                     dotsPerMetre)) {
        return fail(tr("Could not write the image (%1).").arg(QString::fromUtf8(m_png->message)));
    }
    return true;
}

// The signature, the header and the resolution, as libpng writes them; the image data follows
// as it is compressed.
bool PngBandWriter::startBlackAndWhite(int dotsPerInch)
{
    // White is 1; the bits past the last pixel stay 0, as packing leaves them.
    m_whiteRow = QByteArray((m_width + 7) / 8, char(0xff));
    if (m_width % 8 != 0)
        m_whiteRow.back() = char(0xff00u >> (m_width % 8));
    m_packedRow = m_whiteRow;
    m_dirtyBegin = 0;
    m_dirtyEnd = 0;
    m_deflater = std::make_unique<RowDeflater>();
    m_deflater->start(m_whiteRow);
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (m_device->write(signature, 8) != 8)
        return fail(tr("Could not write the image (%1).").arg(m_device->errorString()));
    QByteArray header;
    appendBigEndian(&header, quint32(m_width));
    appendBigEndian(&header, quint32(m_height));
    header.append("\x01\x00\x00\x00\x00", 5); // one bit of grey, deflate, no filters, no interlace
    const auto dotsPerMetre = quint32(dotsPerInch / 0.0254 + 0.5);
    QByteArray resolution;
    appendBigEndian(&resolution, dotsPerMetre);
    appendBigEndian(&resolution, dotsPerMetre);
    resolution.append(char(1)); // dots per metre
    return writeChunk("IHDR", header) && writeChunk("pHYs", resolution);
}

bool PngBandWriter::writeChunk(const char *type, const QByteArray &data)
{
    QByteArray chunk;
    chunk.reserve(data.size() + 12);
    appendBigEndian(&chunk, quint32(data.size()));
    chunk.append(type, 4);
    chunk.append(data);
    const auto *typeAndData = reinterpret_cast<const Bytef *>(chunk.constData() + 4);
    appendBigEndian(&chunk,
                    quint32(crc32(crc32(0, nullptr, 0), typeAndData, uInt(data.size() + 4))));
    if (m_device->write(chunk) != chunk.size())
        return fail(tr("Could not write the image (%1).").arg(m_device->errorString()));
    return true;
}

// Writes the compressed image data made so far as a chunk, once there are `atLeast` bytes.
bool PngBandWriter::writeImageData(qsizetype atLeast)
{
    QByteArray &data = m_deflater->output();
    if (data.isEmpty() || data.size() < atLeast)
        return true;
    if (!writeChunk("IDAT", data))
        return false;
    data.resize(0);
    return true;
}

bool PngBandWriter::packBytes(const quint32 *pixels, int firstByte, int endByte)
{
    // Whole bytes are packed; the end of the image is the only place a byte is cut short.
    const int left = firstByte * 8;
    const int right = std::min(m_width, endByte * 8);
    m_dirtyBegin = std::min(m_dirtyBegin, firstByte);
    m_dirtyEnd = std::max(m_dirtyEnd, endByte);
    return packBlackAndWhite(pixels + left, right - left,
                             reinterpret_cast<uchar *>(m_packedRow.data()) + firstByte);
}

// `ink` is sorted by the left edge.
const uchar *PngBandWriter::packRow(const quint32 *pixels, int row, const QList<QRect> &ink)
{
    // Bytes the row before packed go back to white first.
    if (m_dirtyBegin < m_dirtyEnd) {
        std::memcpy(m_packedRow.data() + m_dirtyBegin, m_whiteRow.constData() + m_dirtyBegin,
                    m_dirtyEnd - m_dirtyBegin);
    }
    m_dirtyBegin = int(m_packedRow.size());
    m_dirtyEnd = 0;
    const int rowBytes = int(m_packedRow.size());
    int firstByte = 0;
    int endByte = 0;
    for (const QRect &rect : ink) {
        if (row < rect.top() || row > rect.bottom())
            continue;
        const int first = std::clamp(rect.left() / 8, 0, rowBytes);
        const int end = std::clamp(rect.right() / 8 + 1, 0, rowBytes);
        if (first >= end)
            continue;
        if (first > endByte && firstByte < endByte) {
            if (!packBytes(pixels, firstByte, endByte))
                return nullptr;
            firstByte = first;
        } else if (firstByte >= endByte) {
            firstByte = first;
        }
        endByte = std::max(endByte, end);
    }
    if (firstByte < endByte && !packBytes(pixels, firstByte, endByte))
        return nullptr;
    if (m_dirtyBegin >= m_dirtyEnd)
        return reinterpret_cast<const uchar *>(m_whiteRow.constData());
    return reinterpret_cast<const uchar *>(m_packedRow.constData());
}

bool PngBandWriter::writeBand(const QImage &band)
{
    return writeBand(band, {band.rect()});
}

bool PngBandWriter::writeBand(const QImage &band, const QList<QRect> &ink)
{
    if (!m_png && !m_deflater)
        return false;
    if (band.format() != QImage::Format_RGB32 || band.width() != m_width
        || band.height() > m_height - m_rowsWritten) {
        return fail(tr("Could not write the image (a band does not fit it)."));
    }
    QList<QRect> inkByLeft;
    for (const QRect &rect : ink) {
        const QRect inside = rect & band.rect();
        if (!inside.isEmpty())
            inkByLeft.append(inside);
    }
    std::sort(inkByLeft.begin(), inkByLeft.end(),
              [](const QRect &one, const QRect &other) { return one.left() < other.left(); });
    for (int row = 0; row < band.height(); ++row) {
        const uchar *line = band.constScanLine(row);
        if (m_pixels == Pixels::Colour) {
            if (!writeRow(m_png->png, line)) {
                return fail(
                    tr("Could not write the image (%1).").arg(QString::fromUtf8(m_png->message)));
            }
            continue;
        }
        line = packRow(reinterpret_cast<const quint32 *>(line), row, inkByLeft);
        if (!line) {
            m_foundColour = true;
            return fail(tr("The image is not black and white."));
        }
        m_deflater->addRow(line, m_dirtyBegin, m_dirtyEnd);
    }
    m_rowsWritten += band.height();
    return m_pixels == Pixels::Colour || writeImageData(imageDataChunkBytes);
}

bool PngBandWriter::finish()
{
    if (!m_png && !m_deflater)
        return false;
    if (m_rowsWritten != m_height)
        return fail(tr("Could not write the image (rows are missing)."));
    if (m_deflater) {
        m_deflater->finish();
        if (!writeImageData(1) || !writeChunk("IEND", {}))
            return false;
        m_deflater.reset();
        m_device = nullptr;
        return true;
    }
    if (!writeEnd(m_png->png, m_png->info))
        return fail(tr("Could not write the image (%1).").arg(QString::fromUtf8(m_png->message)));
    m_png.reset();
    return true;
}
