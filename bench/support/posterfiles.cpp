/*
 * Saves, reopens and renders posters for the benchmarks, and times the whole round trip.
 * measureRoundTrip calls savePoster, then the path-only openPoster, which builds a fresh Scene
 * through the scene-filling overload, then savePoster on the opened scene and renderInSections.
 * The file at `path` is what links the steps: every open reads what the last save wrote.
 */
#include "posterfiles.h"

#include "measurement.h"

#include "document/file/posterreader.h"
#include "document/file/posterwriter.h"
#include "document/posterrenderer.h"
#include "document/scene.h"
#include "items/itemfactory.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include <cstdio>

namespace Benchmarking {

bool savePoster(Scene &scene, const QString &path)
{
    QFile file(path);
    // Truncate drops the tail of a longer earlier file. The && skips the writer when the file
    // cannot be opened, and unlike opening, saving prints nothing.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && PosterWriter(&scene).write(&file);
}

bool openPoster(Scene &scene, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        return false;
    }
    // The reader gets createItem from the item factory to build each item it reads.
    PosterReader reader(&scene, &createItem);
    if (!reader.read(&file)) {
        std::fprintf(stderr, "open failed: %s\n", qPrintable(reader.errorString()));
        return false;
    }
    return true;
}

std::unique_ptr<Scene> openPoster(const QString &path)
{
    auto scene = std::make_unique<Scene>();
    // On failure the new scene is destroyed with the unique_ptr, so callers only ever see a fully
    // read scene or null.
    if (!openPoster(*scene, path))
        return nullptr;
    return scene;
}

int renderInSections(Scene &scene, double sectionLength, double dotsPerMillimetre)
{
    const PosterRenderer renderer(&scene);
    const QRectF poster = renderer.posterRect();
    // Pixel width is millimetres times dots per millimetre: 914.4 mm at 300/25.4 gives 10800
    // pixels.
    const int width = int(std::lround(poster.width() * dotsPerMillimetre));
    int sections = 0;
    // Sections are counted in the increment, so a poster of no height gives 0. Height 1168.4 in
    // 500 mm sections gives three, the last 168.4 mm long, or 1989 pixels at 300 dpi.
    for (double top = 0.0; top < poster.height(); top += sectionLength, ++sections) {
        const double length = std::min(sectionLength, poster.height() - top);
        // Each image is freed at the end of its iteration, so only one section is held at a time.
        // The painter is declared after the image, so it is destroyed first and never outlives the
        // image it paints on.
        QImage section(width, int(std::lround(length * dotsPerMillimetre)), QImage::Format_RGB32);
        // RGB32 has no alpha and a new image's pixels are not set, so the white fill stands in for
        // paper.
        section.fill(Qt::white);
        QPainter painter(&section);
        // The source rectangle is offset by the poster's own top-left, so posters whose rectangle
        // does not start at the origin are cut correctly.
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(section.size())),
                        QRectF(poster.left(), poster.top() + top, poster.width(), length));
    }
    return sections;
}

int measureRoundTrip(std::unique_ptr<Scene> poster, const QString &path, int runs,
                     double sectionLength)
{
    // The item count is taken before the poster is released, and every reopened scene is checked
    // against it.
    const qsizetype itemCount = poster->canvasItems().size();
    bool saved = true;
    // `&=` gathers all runs, so one failed save among them fails the step.
    const double saveTime = medianMilliseconds(runs, [&] { saved &= savePoster(*poster, path); });
    if (!saved) {
        std::fprintf(stderr, "saving failed\n");
        return 1;
    }
    std::printf("save: %.0f ms (median of %d), %lld bytes; peak memory %ld MB\n", saveTime, runs,
                QFile(path).size(), peakResidentMegabytes());
    // Frees the generated scene so it does not sit in memory beside the scenes being opened.
    poster.reset();

    std::unique_ptr<Scene> opened;
    const double openTime = medianMilliseconds(runs, [&] {
        // Drops the previous run's scene before reading the next, so at most one opened scene is
        // alive during a read.
        opened.reset();
        opened = openPoster(path);
    });
    if (!opened || opened->canvasItems().size() != itemCount) {
        std::fprintf(stderr, "opening failed\n");
        return 1;
    }
    std::printf("open: %.0f ms (median of %d, %.3f ms per item); peak memory %ld MB\n", openTime,
                runs, openTime / double(std::max<qsizetype>(1, itemCount)),
                peakResidentMegabytes());

    const double resaveTime = medianMilliseconds(runs, [&] { saved &= savePoster(*opened, path); });
    std::printf("save of the opened poster: %.0f ms (median of %d)\n", resaveTime, runs);

    // 300 dots per inch over 25.4 millimetres per inch.
    constexpr double dotsPerMillimetre = 300.0 / 25.4;
    int sections = 0;
    const int renderRuns = std::max(1, runs / 2);
    const double renderTime = medianMilliseconds(renderRuns, [&] {
        sections = renderInSections(*opened, sectionLength, dotsPerMillimetre);
    });
    std::printf("render at 300 dpi: %.0f ms for %d sections (median of %d); peak memory %ld MB\n",
                renderTime, sections, renderRuns, peakResidentMegabytes());
    // A failed resave shows only here, as exit status 1.
    return saved ? 0 : 1;
}

} // namespace Benchmarking
