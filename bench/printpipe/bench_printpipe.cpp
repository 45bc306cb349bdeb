// Measures printing a 36 x 300 inch banner (1 inch margins, on the wide roll) at 300 dpi, in
// portrait and in landscape, three ways:
//   bare     every section rendered whole into one 32-bit image, as one image per job would be;
//   banded   the same sections rendered band by band into reused images, with no device;
//   pipeline the whole print to the emulated Vexa, spooled into a temporary folder.
// Each measurement runs in a child process of its own, so its peak memory is its own. Prints the
// median wall time of the runs, the pipeline against bare, and the peak resident memory.
//
// Usage: bench_printpipe [runs]
#include "app/config.h"
#include "app/tab.h"
#include "document/layer.h"
#include "document/posterrenderer.h"
#include "document/scene.h"
#include "items/curveitem.h"
#include "items/drawingitem.h"
#include "platform/dialogscript.h"
#include "print/posterprinter.h"
#include "print/printcommands.h"
#include "print/printer.h"
#include "print/spool/localprintsystem.h"

#include "measurement.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

using Benchmarking::peakResidentMegabytes;

namespace {

// Sizes here are in millimetres, 25.4 to the inch, so the 36 inch width is 914.4, matching the
// paper width given to the Tab.
constexpr double inch = 25.4;
// 300 dots per inch over 25.4 gives about 11.81 dots per millimetre, used as both the horizontal
// and the vertical resolution of every section.
constexpr double dotsPerMillimetre = 300.0 / 25.4;

// Large shapes under effects, spread along the whole banner.
std::unique_ptr<Tab> banner(bool landscape)
{
    // Portrait is 914.4 x 7620; landscape transposes it to 7620 x 914.4, and the landscape flag is
    // also passed on as 1 or 0.
    const QSizeF portraitSize(36 * inch, 300 * inch);
    auto tab = std::make_unique<Tab>(landscape ? portraitSize.transposed() : portraitSize,
                                     landscape ? 1 : 0, QMarginsF(inch, inch, inch, inch), 914.4);
    tab->setBanner(true);
    Scene *scene = tab->scene();
    Layer *layer = scene->currentLayer();
    // A fixed seed gives every child process the same banner, so runs made in separate processes
    // measure the same work.
    QRandomGenerator random(20261213);
    const QSizeF size = scene->posterSize();
    // 300 items alternate between drawings (even i) and closed curves (odd i); effects cycle
    // Shadow, Arch and none by i % 3, and odd items are filled.
    for (int i = 0; i < 300; ++i) {
        PathItem *item = nullptr;
        QVector<QPointF> points;
        // Eight points inside 60 x 60, scaled by 3 below, so each shape spans up to 180 across.
        for (int p = 0; p < 8; ++p)
            points.append(QPointF(random.bounded(60.0), random.bounded(60.0)));
        if (i % 2) {
            auto *curve = new CurveItem(layer);
            curve->setPoints(points, true);
            item = curve;
        } else {
            auto *drawing = new DrawingItem(layer);
            drawing->setPoints(points);
            item = drawing;
        }
        scene->addCanvasItem(item, layer->id());
        item->setEffects(i % 3 == 0 ? PathItem::Shadow : (i % 3 == 1 ? PathItem::Arch : 0));
        item->setBrushStyle(i % 2 ? Qt::SolidPattern : Qt::NoBrush);
        item->setPenWidth(1.0);
        item->setScale(QPointF(3.0, 3.0));
        // The origin lies from one inch up to size - 250 + 25.4 in; for the portrait width of
        // 914.4 that is 25.4 to 689.8.
        item->setPosition(QPointF(inch + random.bounded(size.width() - 250),
                                  inch + random.bounded(size.height() - 250)));
    }
    return tab;
}

// The sections of the banner as the print cuts them: one page each, page geometry included.
std::vector<PosterPrinter::PageLayout> sections(const Scene &scene)
{
    // A landscape scene counts as rotated, so the sections run along its width instead of its
    // height.
    const bool rotated = !scene.isPortrait();
    const QSizeF size = scene.posterSize();
    // The poster less its one-inch margins: 863.6 x 7569.2 in portrait.
    const QRectF source(inch, inch, size.width() - 2 * inch, size.height() - 2 * inch);
    const double along = rotated ? source.width() : source.height();
    const double across = rotated ? source.height() : source.width();
    // Each section is at most this long along the banner and the last takes the remainder; with a
    // length of 2000, 7569.2 gives three sections of 2000 and one of 1569.2.
    const double length = Config::instance().maxPageLength();
    std::vector<PosterPrinter::PageLayout> pages;
    // The small tolerance keeps rounding left over from the additions from producing an empty last
    // section.
    for (double done = 0; along - done > 1e-6; done += length) {
        const double height = std::min(length, along - done);
        // Rotated slices are cut from the right edge leftward; portrait slices are cut from the
        // top down.
        const QRectF slice
            = rotated ? QRectF(source.right() - done - height, source.y(), height, source.height())
                      : QRectF(source.x(), source.y() + done, source.width(), height);
        pages.push_back(PosterPrinter::layoutPage(QRectF(0, 0, across, height), slice, 0, rotated,
                                                  dotsPerMillimetre, dotsPerMillimetre));
    }
    return pages;
}

// Runs in the child process and prints three figures on one line, milliseconds, peak megabytes and
// spool bytes, for runChild to read; a failed print returns 1.
int measure(const QString &mode, bool landscape)
{
    auto tab = banner(landscape);
    Scene *scene = tab->scene();
    QElapsedTimer timer;
    // The clock starts after the banner is built, so building it is not timed, though its memory
    // counts in the peak.
    timer.start();
    if (mode == QLatin1String("pipeline")) {
        QTemporaryDir spool;
        // The spool folder is removed when this block ends, so the job sizes are summed before
        // returning.
        LocalPrintSystem system({false, spool.path(), {}});
        // The print system is installed before the printer is made and the poster printed, and
        // lives on the stack for just that time.
        PrintSystem::install(&system);
        DialogScript answers;
        std::unique_ptr<Printer> printer;
        PrintCommands::ensurePrinter(printer, nullptr, tab.get());
        if (!printPoster(printer.get(), tab.get(), nullptr))
            return 1;
        qint64 bytes = 0;
        // The total size of the spooled files is the spool bytes column.
        for (const QFileInfo &job : QDir(spool.path()).entryInfoList(QDir::Files))
            bytes += job.size();
        std::printf("%lld %ld %lld\n", timer.elapsed(), peakResidentMegabytes(), bytes);
        return 0;
    }
    // Bare and banded share this renderer and the same section list, so only how the images are
    // filled differs.
    const PosterRenderer renderer(scene);
    for (const PosterPrinter::PageLayout &page : sections(*scene)) {
        if (mode == QLatin1String("bare")) {
            // One whole image per section, painted unturned as the image would be before a turn.
            QImage image(page.rotated ? page.height : page.width,
                         page.rotated ? page.width : page.height, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            renderer.render(&painter, page.imageTarget, page.source);
        } else {
            // One band image of this many rows is reused for every band of the section.
            const int rows
                = PosterPrinter::bandRows(page.width, Config::instance().maxChunkLength());
            QImage band(page.width, rows, QImage::Format_RGB32);
            for (int y = 0; y < page.height; y += rows) {
                // The last band gets an image of just the rows left: a height of 1000 with 300-row
                // bands renders at 0, 300 and 600, then a 100-row image at 900.
                if (page.height - y < rows)
                    band = QImage(page.width, page.height - y, QImage::Format_RGB32);
                PosterPrinter::renderBand(renderer, page, y, band);
            }
        }
    }
    // Zero fills the bytes field so the line has three fields, like the pipeline's.
    std::printf("%lld %ld 0\n", timer.elapsed(), peakResidentMegabytes());
    return 0;
}

// Median milliseconds, the largest peak memory over the runs, and the spool bytes of the last run.
struct Figures
{
    double milliseconds = 0;
    long megabytes = 0;
    qint64 bytes = 0;
};

// Restarts this program with the mode and orientation as its two arguments, which main sends to
// measure, once per run.
Figures runChild(const QString &program, const QString &mode, bool landscape, int runs)
{
    std::vector<double> times;
    Figures figures;
    for (int run = 0; run < runs; ++run) {
        QProcess child;
        child.start(program,
                    {mode, landscape ? QStringLiteral("landscape") : QStringLiteral("portrait")});
        // Waits with no time limit.
        child.waitForFinished(-1);
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        // A failing run or a line without three fields stops at once, leaving zero milliseconds,
        // which main prints as 0 with a ratio of 0.
        if (child.exitCode() != 0 || fields.size() != 3) {
            std::fprintf(stderr, "%s failed\n", qPrintable(mode));
            return figures;
        }
        times.push_back(fields.at(0).toDouble());
        figures.megabytes = std::max(figures.megabytes, fields.at(1).toLong());
        figures.bytes = fields.at(2).toLongLong();
    }
    std::sort(times.begin(), times.end());
    // The upper middle for an even count: four runs take index 2 of the sorted times.
    figures.milliseconds = times.at(times.size() / 2);
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Each child runs main too, so the defaults hold in every process.
    Config::instance().setDefaults();
    Config::instance().setSnapToGrid(false);
    const QStringList arguments = application.arguments();
    // Exactly three arguments, the program, a mode and an orientation, marks a child run.
    if (arguments.size() == 3)
        return measure(arguments.at(1), arguments.at(2) == QLatin1String("landscape"));

    // A non-numeric argument reads as 0 and is raised to one run.
    const int runs = arguments.size() > 1 ? std::max(1, arguments.at(1).toInt()) : 3;
    std::printf("36 x 300 in banner, 300 dpi, median of %d runs\n", runs);
    std::printf("%-10s %10s %10s %10s %12s %8s %12s\n", "", "bare ms", "banded ms", "pipeline",
                "pipe/bare", "peak MB", "spool bytes");
    // Portrait first, then landscape, each measured bare, banded, then pipeline.
    for (bool landscape : {false, true}) {
        const Figures bare = runChild(arguments.at(0), QStringLiteral("bare"), landscape, runs);
        const Figures banded = runChild(arguments.at(0), QStringLiteral("banded"), landscape, runs);
        const Figures pipeline
            = runChild(arguments.at(0), QStringLiteral("pipeline"), landscape, runs);
        // The ratio is 0 when bare failed; the memory column reads bare/banded/pipeline.
        std::printf("%-10s %10.0f %10.0f %10.0f %12.2f %8s %12lld\n",
                    landscape ? "landscape" : "portrait", bare.milliseconds, banded.milliseconds,
                    pipeline.milliseconds,
                    bare.milliseconds > 0 ? pipeline.milliseconds / bare.milliseconds : 0.0,
                    qPrintable(QStringLiteral("%1/%2/%3")
                                   .arg(bare.megabytes)
                                   .arg(banded.megabytes)
                                   .arg(pipeline.megabytes)),
                    pipeline.bytes);
    }
    return 0;
}
