#include "export/posterexporter.h"

#include "export/backgroundbandwriter.h"
#include "export/pngbandwriter.h"

#include "document/posterrenderer.h"
#include "document/scene.h"

#include <QBuffer>
#include <QFileDevice>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// A remainder this small is rounding left over from cutting, not a piece of the poster.
constexpr double negligibleLength = 1e-6;

QList<double> cutPositions(double length)
{
    QList<double> starts;
    for (double start = 0.0; length - start > negligibleLength;
         start += PosterExporter::maximumPdfPageLength) {
        starts.append(start);
    }
    return starts;
}

// The pixels of an image that anything may paint over the paper: each painted rectangle mapped
// into the image, rounded outwards and widened by a couple of pixels (rasterising without
// antialiasing rounds to pixel centres, and a hairline may take either pixel of a tie), sorted
// by their tops.
QList<QRect> inkRectsIn(const QSize &size, const QList<QRectF> &painted, const QTransform &toImage)
{
    constexpr int slack = 2;
    QList<QRect> rects;
    rects.reserve(painted.size());
    for (const QRectF &rect : painted) {
        const QRectF mapped = toImage.mapRect(rect);
        if (!std::isfinite(mapped.left()) || !std::isfinite(mapped.right())
            || !std::isfinite(mapped.top()) || !std::isfinite(mapped.bottom())) {
            return {QRect(QPoint(0, 0), size)};
        }
        auto clamped = [](double value, int limit) {
            return int(std::clamp(value, -1.0, double(limit) + 1.0));
        };
        const QRect pixels(QPoint(clamped(std::floor(mapped.left()) - slack, size.width()),
                                  clamped(std::floor(mapped.top()) - slack, size.height())),
                           QPoint(clamped(std::ceil(mapped.right()) + slack, size.width()),
                                  clamped(std::ceil(mapped.bottom()) + slack, size.height())));
        const QRect inside = pixels & QRect(QPoint(0, 0), size);
        if (!inside.isEmpty())
            rects.append(inside);
    }
    std::sort(rects.begin(), rects.end(),
              [](const QRect &one, const QRect &other) { return one.top() < other.top(); });
    return rects;
}

// The ink rectangles that reach into the band of `rows` rows from `top`, in the band's pixels.
QList<QRect> inkOfBand(const QList<QRect> &inkRects, int top, int rows)
{
    const QRect band(0, top, std::numeric_limits<int>::max(), rows);
    QList<QRect> ink;
    for (const QRect &rect : inkRects) {
        if (rect.top() >= top + rows)
            break;
        const QRect inside = rect & band;
        if (!inside.isEmpty())
            ink.append(inside.translated(0, -top));
    }
    return ink;
}

// Paints the rectangles of an image white; they lie inside it.
void whiten(QImage *image, const QList<QRect> &rects)
{
    for (const QRect &rect : rects) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            auto *row = reinterpret_cast<quint32 *>(image->scanLine(y));
            std::fill(row + rect.left(), row + rect.right() + 1, 0xffffffffu);
        }
    }
}

} // namespace

std::optional<PosterExporter::Format> PosterExporter::formatForPath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"png")
        return Format::Png;
    if (suffix == u"pdf")
        return Format::Pdf;
    if (suffix == u"svg")
        return Format::Svg;
    return std::nullopt;
}

QSize PosterExporter::pixelSizeFor(const QSizeF &posterSize, int dotsPerInch)
{
    auto pixels = [dotsPerInch](double millimetres) {
        const double exact = millimetres / 25.4 * dotsPerInch;
        return std::isfinite(exact) && exact < std::numeric_limits<int>::max()
                   ? int(std::floor(exact + 0.5))
                   : 0;
    };
    return QSize(pixels(posterSize.width()), pixels(posterSize.height()));
}

QList<QRectF> PosterExporter::pdfPages(const QSizeF &posterSize)
{
    QList<QRectF> pages;
    const QList<double> tops = cutPositions(posterSize.height());
    const QList<double> lefts = cutPositions(posterSize.width());
    for (double top : tops) {
        for (double left : lefts) {
            pages.append(QRectF(left, top,
                                std::min(maximumPdfPageLength, posterSize.width() - left),
                                std::min(maximumPdfPageLength, posterSize.height() - top)));
        }
    }
    return pages;
}

int PosterExporter::bandRowsFor(int width, qint64 bandBytes)
{
    const qint64 rows = bandBytes / (4 * qint64(std::max(1, width)));
    return int(std::clamp<qint64>(rows, 1, maximumTileSide));
}

PosterExporter::PosterExporter(Scene *scene)
    : m_scene(scene)
{}

bool PosterExporter::fail(const QString &message)
{
    m_errorString = message;
    return false;
}

bool PosterExporter::reportProgress(int done, int total)
{
    if (m_progress && !m_progress(done, total))
        m_cancelled = true;
    return !m_cancelled;
}

bool PosterExporter::exportTo(const QString &path, Format format)
{
    m_cancelled = false;
    m_errorString.clear();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(tr("Could not write file \"%1\" (%2).").arg(path, file.errorString()));
    bool written = false;
    switch (format) {
    case Format::Png:
        written = writePng(&file);
        break;
    case Format::Pdf:
        written = writePdf(&file);
        break;
    case Format::Svg:
        written = writeSvg(&file);
        break;
    }
    if (!written) {
        file.cancelWriting();
        if (!m_cancelled && m_errorString.isEmpty())
            m_errorString = tr("Could not write file \"%1\" (%2).").arg(path, file.errorString());
        return false;
    }
    if (!file.commit())
        return fail(tr("Could not write file \"%1\" (%2).").arg(path, file.errorString()));
    return true;
}

bool PosterExporter::writePng(QIODevice *device)
{
    // Posters are mostly pure black and white, which packs into an eighth of the bytes; the
    // first other colour starts the image again in colour.
    const qint64 start = device->pos();
    bool foundColour = false;
    if (writePng(device, PngBandWriter::Pixels::BlackAndWhite, &foundColour) || !foundColour)
        return !m_cancelled && m_errorString.isEmpty();
    m_errorString.clear();
    if (auto *file = qobject_cast<QFileDevice *>(device)) {
        if (!file->resize(start))
            return fail(tr("Could not start the image again (%1).").arg(file->errorString()));
    } else if (auto *buffer = qobject_cast<QBuffer *>(device)) {
        buffer->buffer().truncate(start);
    } else {
        return fail(tr("Could not start the image again."));
    }
    if (!device->seek(start))
        return fail(tr("Could not start the image again."));
    return writePng(device, PngBandWriter::Pixels::Colour, &foundColour);
}

bool PosterExporter::writePng(QIODevice *device, PngBandWriter::Pixels pixels, bool *foundColour)
{
    const QSize size = pixelSizeFor(m_scene->posterSize(), m_dotsPerInch);
    if (size.isEmpty())
        return fail(tr("The poster has no size to export."));
    PngBandWriter writer;
    if (!writer.start(device, size.width(), size.height(), m_dotsPerInch, pixels))
        return fail(writer.errorString());

    const int bandRows = std::min(size.height(), bandRowsFor(size.width(), m_bandBytes));
    const int bands = (size.height() + bandRows - 1) / bandRows;
    // Two buffers: one is rendered while the other is packed and compressed. Each starts white
    // and is whitened again only where the band before in it had ink.
    QImage buffers[2];
    QList<QRect> inkInBuffer[2];
    for (int index = 0; index < std::min(bands, 2); ++index) {
        buffers[index] = QImage(size.width(), bandRows, QImage::Format_RGB32);
        if (buffers[index].isNull())
            return fail(tr("Not enough memory to export the poster."));
        buffers[index].fill(0xffffffffu);
    }
    PosterRenderer renderer(m_scene);
    const QRectF target(QPointF(0.0, 0.0), QSizeF(size));
    // The buffers hold white paper under everything, so rows and columns no item reaches are
    // known to be white and the writer need not read them.
    const QList<QRect> inkRects = inkRectsIn(
        size, renderer.paintedRects(), PosterRenderer::transformFor(target, renderer.posterRect()));
    BackgroundBandWriter background(&writer);
    auto bandFailed = [&] {
        background.wait();
        *foundColour = writer.foundColour();
        return fail(writer.errorString());
    };
    for (int index = 0; index < bands; ++index) {
        QImage &band = buffers[index % 2];
        const int top = index * bandRows;
        const int rows = std::min(bandRows, size.height() - top);
        QList<QRect> ink = inkOfBand(inkRects, top, rows);
        // Outside the ink of the band painted before into this buffer it is still white paper,
        // since the image is the poster.
        whiten(&band, std::exchange(inkInBuffer[index % 2], ink));
        // The last band may use fewer of its buffer's rows.
        QImage rowsOfBand(band.bits(), band.width(), rows, band.bytesPerLine(),
                          QImage::Format_RGB32);
        // A band wider than a tile is painted tile by tile, each an image over its columns.
        for (int left = 0; left < size.width(); left += maximumTileSide) {
            QImage tile(band.bits() + qsizetype(left) * 4,
                        std::min(maximumTileSide, size.width() - left), rows, band.bytesPerLine(),
                        QImage::Format_RGB32);
            QPainter painter(&tile);
            painter.translate(-left, -top);
            renderer.render(&painter, target, renderer.posterRect(),
                            PosterRenderer::Paper::AlreadyWhite);
        }
        if (!background.write(rowsOfBand, std::move(ink)))
            return bandFailed();
        if (!reportProgress(index + 1, bands))
            return false;
    }
    if (!background.wait())
        return bandFailed();
    if (!writer.finish())
        return fail(writer.errorString());
    return true;
}

bool PosterExporter::writePdf(QIODevice *device)
{
    const QList<QRectF> pages = pdfPages(m_scene->posterSize());
    if (pages.isEmpty())
        return fail(tr("The poster has no size to export."));
    QPdfWriter writer(device);
    writer.setCreator(QStringLiteral("Tessaly"));
    writer.setPageMargins(QMarginsF());
    auto pageSize = [](const QRectF &page) {
        return QPageSize(page.size(), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    };
    writer.setPageSize(pageSize(pages.constFirst()));

    PosterRenderer renderer(m_scene);
    QPainter painter;
    if (!painter.begin(&writer))
        return fail(tr("Could not start the PDF document."));
    for (int index = 0; index < pages.size(); ++index) {
        if (index > 0) {
            writer.setPageSize(pageSize(pages.at(index)));
            if (!writer.newPage()) {
                painter.end();
                return fail(tr("Could not start a page of the PDF document."));
            }
        }
        const double unitsPerMillimetre = writer.resolution() / 25.4;
        const QRectF target(QPointF(0.0, 0.0), pages.at(index).size() * unitsPerMillimetre);
        renderer.render(&painter, target, pages.at(index));
        if (!reportProgress(index + 1, int(pages.size()))) {
            painter.end();
            return false;
        }
    }
    if (!painter.end())
        return fail(tr("Could not finish the PDF document."));
    return true;
}

bool PosterExporter::writeSvg(QIODevice *device)
{
    const QSizeF posterSize = m_scene->posterSize();
    // A thousand units to the millimetre give the drawing its size in millimetres to the
    // micrometre; the drawing itself is in millimetres.
    const QSize size(int(std::floor(posterSize.width() * 1000.0 + 0.5)),
                     int(std::floor(posterSize.height() * 1000.0 + 0.5)));
    if (size.isEmpty())
        return fail(tr("The poster has no size to export."));
    QSvgGenerator generator;
    generator.setOutputDevice(device);
    generator.setResolution(25400);
    generator.setSize(size);
    generator.setViewBox(QRectF(QPointF(0.0, 0.0), posterSize));
    generator.setTitle(QStringLiteral("Tessaly poster"));

    PosterRenderer renderer(m_scene);
    QPainter painter;
    if (!painter.begin(&generator))
        return fail(tr("Could not start the SVG drawing."));
    renderer.render(&painter, renderer.posterRect(), renderer.posterRect());
    if (!painter.end())
        return fail(tr("Could not finish the SVG drawing."));
    return reportProgress(1, 1);
}
