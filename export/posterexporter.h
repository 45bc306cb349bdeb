#pragma once

#include "export/pngbandwriter.h"

#include <QCoreApplication>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class PosterRenderer;
class QIODevice;
class Scene;

// Writes a whole poster (its full size, margins included) as a PNG image, a PDF document or an
// SVG drawing, painted by the poster renderer exactly as it is printed. The file appears only
// when everything was written: a failed or cancelled export leaves any earlier file as it was
// and no partial file behind.
class PosterExporter
{
    Q_DECLARE_TR_FUNCTIONS(PosterExporter)

public:
    enum class Format { Png, Pdf, Svg };

    // PDF pages may not be longer than 200 inches.
    static constexpr double maximumPdfPageLength = 5080.0;
    static constexpr int defaultDotsPerInch = 150;
    // Qt paints no further than 32,767 pixels from an image's origin, so bands and the tiles a
    // band is painted in stay well within that.
    static constexpr int maximumTileSide = 16384;
    // By default a PNG band holds at most this many bytes of RGB32 pixels. Small bands stay in
    // the processor's cache between rendering and packing, which costs less than the extra
    // painting of items that cross more bands.
    static constexpr qint64 defaultBandBytes = 4 * 1024 * 1024;

    // The format for a file name's extension in any letter case, if it is one of the three.
    static std::optional<Format> formatForPath(const QString &path);
    // round(W / 25.4 x dpi) by round(H / 25.4 x dpi).
    static QSize pixelSizeFor(const QSizeF &posterSize, int dotsPerInch);
    // The poster rectangles that become PDF pages: the poster cut along each side longer than
    // the page limit into pieces of the limit, the last one shorter; top to bottom, then left to
    // right within a row.
    static QList<QRectF> pdfPages(const QSizeF &posterSize);
    // The rows of each PNG band of at most `bandBytes` for an image of that width; one at least,
    // and no more than a tile's side.
    static int bandRowsFor(int width, qint64 bandBytes);

    explicit PosterExporter(Scene *scene);

    void setDotsPerInch(int dotsPerInch) { m_dotsPerInch = dotsPerInch; }
    int dotsPerInch() const { return m_dotsPerInch; }
    // The memory a PNG band may take; the export holds two bands, one rendered while the other
    // is written.
    void setBandBytes(qint64 bytes) { m_bandBytes = bytes; }
    // Called after each band or page with the parts done and the parts in all; answering false
    // cancels the export.
    void setProgressHandler(std::function<bool(int done, int total)> handler)
    {
        m_progress = std::move(handler);
    }

    bool exportTo(const QString &path, Format format);
    bool wasCancelled() const { return m_cancelled; }
    QString errorString() const { return m_errorString; }

    // The writers themselves, for a device opened for writing.
    bool writePng(QIODevice *device);
    bool writePdf(QIODevice *device);
    bool writeSvg(QIODevice *device);

private:
    bool writePng(QIODevice *device, PngBandWriter::Pixels pixels, bool *foundColour);
    bool reportProgress(int done, int total);
    bool fail(const QString &message);

    Scene *m_scene;
    int m_dotsPerInch = defaultDotsPerInch;
    qint64 m_bandBytes = defaultBandBytes;
    std::function<bool(int, int)> m_progress;
    bool m_cancelled = false;
    QString m_errorString;
};
