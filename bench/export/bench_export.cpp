// Measures the export of a 36 x 300 inch banner of text and shapes to a PNG at 300 dpi
// (10,800 x 90,000 pixels): the whole export, written in bands, against the bare rendering of the
// same bands with no file, each in a child process of its own so that its peak resident memory is
// its own. Also measures how long writing one recovery copy of a poster of many items takes, and
// how much of it stays on the GUI thread while the user works.
//
// Usage: bench_export [runs [bandKiB]]             all measurements, each in a child process
//        bench_export bare|png|autosave [bandKiB]  one measurement in this process
#include "app/config.h"
#include "document/posterrenderer.h"
#include "document/scene.h"
#include "export/posterexporter.h"
#include "items/drawingitem.h"
#include "recovery/recoveryfolder.h"

#include "measurement.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

using Benchmarking::median;
using Benchmarking::peakResidentMegabytes;

namespace {

const QSizeF bannerSize(914.4, 7620.0);
constexpr int dotsPerInch = 300;
// The bytes of one band; the exporter's default unless given on the command line.
qint64 bandBytes = PosterExporter::defaultBandBytes;

// Processor time in milliseconds: of the whole process, or of the calling thread alone. On a
// loaded machine the wall clock mostly measures the other programs; processor time does not.
double processorMilliseconds(clockid_t clock)
{
    timespec time{};
    clock_gettime(clock, &time);
    return time.tv_sec * 1e3 + time.tv_nsec / 1e6;
}

void addPolygon(Scene &scene, const QPolygonF &polygon, double penWidth, bool filled)
{
    auto *item = new DrawingItem(scene.currentLayer());
    QVector<QPointF> points(polygon.cbegin(), polygon.cend());
    const QPointF origin = polygon.boundingRect().topLeft();
    for (QPointF &point : points)
        point -= origin;
    item->setPoints(points);
    item->setPenWidth(penWidth);
    item->setBrushStyle(filled ? Qt::SolidPattern : Qt::NoBrush);
    item->setPosition(origin);
    if (!scene.addCanvasItemToCurrentLayer(item))
        delete item;
}

// Lines of large text laid out as outlines, one item per outline, and a seeded mix of filled and
// stroked shapes between them.
std::unique_ptr<Scene> generateBanner()
{
    auto scene = std::make_unique<Scene>();
    scene->setPosterSize(bannerSize);
    scene->setMargins(QMarginsF(25.4, 25.4, 25.4, 25.4));
    QRandomGenerator random(20261213);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(100);
    for (int line = 0; line < 40; ++line) {
        QPainterPath text;
        text.addText(QPointF(0, 0), font, QStringLiteral("TESSALY SALE %1").arg(line));
        const double scale = 60.0 / 100.0; // 60 mm capitals
        const QTransform place
            = QTransform::fromTranslate(40.0, 120.0 + line * 185.0).scale(scale, scale);
        for (const QPolygonF &outline : text.toFillPolygons(place))
            addPolygon(*scene, outline, 0.0, true);
    }
    for (int shape = 0; shape < 300; ++shape) {
        const QPointF centre(random.bounded(800.0) + 50.0, random.bounded(7500.0) + 60.0);
        const double radius = random.bounded(60.0) + 5.0;
        QPolygonF polygon;
        const int corners = 3 + shape % 9;
        for (int corner = 0; corner <= corners; ++corner) {
            const double angle = 2.0 * M_PI * corner / corners;
            polygon << centre + radius * QPointF(std::cos(angle), std::sin(angle));
        }
        addPolygon(*scene, polygon, shape % 3 == 0 ? 1.5 : 0.0, shape % 3 != 0);
    }
    return scene;
}

int bare()
{
    std::unique_ptr<Scene> scene = generateBanner();
    const QSize size = PosterExporter::pixelSizeFor(scene->posterSize(), dotsPerInch);
    const int rows = PosterExporter::bandRowsFor(size.width(), bandBytes);
    QElapsedTimer timer;
    timer.start();
    const double processorStart = processorMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
    QImage band(size.width(), rows, QImage::Format_RGB32);
    PosterRenderer renderer(scene.get());
    for (int top = 0; top < size.height(); top += rows) {
        QImage part(band.bits(), band.width(), std::min(rows, size.height() - top),
                    band.bytesPerLine(), QImage::Format_RGB32);
        QPainter painter(&part);
        painter.translate(0.0, -top);
        renderer.render(&painter, QRectF(QPointF(), QSizeF(size)), renderer.posterRect());
    }
    const double processor = processorMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - processorStart;
    std::printf("%lld %ld %dx%d %d %.0f\n", timer.elapsed(), peakResidentMegabytes(), size.width(),
                size.height(), int(scene->canvasItems().size()), processor);
    return 0;
}

int png()
{
    std::unique_ptr<Scene> scene = generateBanner();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("banner.png"));
    PosterExporter exporter(scene.get());
    exporter.setDotsPerInch(dotsPerInch);
    exporter.setBandBytes(bandBytes);
    QElapsedTimer timer;
    timer.start();
    const double processorStart = processorMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
    const double threadStart = processorMilliseconds(CLOCK_THREAD_CPUTIME_ID);
    if (!exporter.exportTo(path, PosterExporter::Format::Png)) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(exporter.errorString()));
        return 1;
    }
    const double thread = processorMilliseconds(CLOCK_THREAD_CPUTIME_ID) - threadStart;
    const double processor = processorMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - processorStart;
    std::printf("%lld %ld %lld %.0f %.0f\n", timer.elapsed(), peakResidentMegabytes(),
                QFile(path).size(), thread, processor - thread);
    return 0;
}

int autosave()
{
    auto scene = std::make_unique<Scene>();
    scene->setPosterSize(QSizeF(914.4, 1168.4));
    QRandomGenerator random(7);
    for (int index = 0; index < 10000; ++index) {
        QPolygonF polygon;
        const QPointF origin(random.bounded(880.0), random.bounded(1130.0));
        for (int corner = 0; corner < 12; ++corner)
            polygon << origin + QPointF(random.bounded(30.0), random.bounded(30.0));
        addPolygon(*scene, polygon, 0.5, index % 2 == 0);
    }
    QTemporaryDir folder;
    RecoveryFolder recovery(folder.path());
    const RecoveryRecord record{QString(), QStringLiteral("Untitled"),
                                QDateTime::currentDateTimeUtc()};
    // The whole copy on one thread; then the part the GUI thread does (turning the poster into
    // bytes) apart from the part left to the folder's thread (writing and flushing the files).
    std::vector<qint64> whole, onGuiThread, onFolderThread;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (!recovery.write(1, scene.get(), record))
            return 1;
        whole.push_back(timer.elapsed());
        timer.restart();
        if (!recovery.writeInBackground(1, scene.get(), record))
            return 1;
        onGuiThread.push_back(timer.elapsed());
        timer.restart();
        recovery.waitForWrites();
        onFolderThread.push_back(timer.elapsed());
        if (!recovery.backgroundErrorString().isEmpty())
            return 1;
    }
    for (auto *times : {&whole, &onGuiThread, &onFolderThread})
        std::sort(times->begin(), times->end());
    QFile copy(QDir(folder.path()).filePath(recovery.instanceId() + QStringLiteral("-1.tzf")));
    std::printf("%lld %ld %lld %lld %lld\n", whole.at(2), peakResidentMegabytes(),
                onGuiThread.at(2), onFolderThread.at(2), copy.size());
    return 0;
}

// Runs one measurement in a child process; answers its numbers.
QStringList measure(const QString &mode)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {mode, QString::number(bandBytes / 1024)});
    child.waitForFinished(-1);
    if (child.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(mode),
                     child.readAllStandardError().constData());
        return {};
    }
    return QString::fromLatin1(child.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Config::instance().setSnapToGrid(false);
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    if (argc > 2)
        bandBytes = std::max<qint64>(1, std::atoll(argv[2])) * 1024;
    if (mode == u"bare")
        return bare();
    if (mode == u"png")
        return png();
    if (mode == u"autosave")
        return autosave();

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::vector<double> bareTimes, pngTimes, bareProcessor, renderingThread, writingThread;
    long barePeak = 0, pngPeak = 0;
    QString pixels, items, bytes;
    for (int run = 0; run < runs; ++run) {
        const QStringList bareResult = measure(QStringLiteral("bare"));
        const QStringList pngResult = measure(QStringLiteral("png"));
        if (bareResult.size() < 5 || pngResult.size() < 5)
            return 1;
        bareTimes.push_back(bareResult.at(0).toDouble());
        barePeak = std::max(barePeak, bareResult.at(1).toLong());
        pixels = bareResult.at(2);
        items = bareResult.at(3);
        bareProcessor.push_back(bareResult.at(4).toDouble());
        pngTimes.push_back(pngResult.at(0).toDouble());
        pngPeak = std::max(pngPeak, pngResult.at(1).toLong());
        bytes = pngResult.at(2);
        renderingThread.push_back(pngResult.at(3).toDouble());
        writingThread.push_back(pngResult.at(4).toDouble());
    }
    const double bareMedian = median(bareTimes);
    const double pngMedian = median(pngTimes);
    std::printf("banner 36 x 300 in, %s items, %s px at %d dpi, bands of %lld KiB (median of %d "
                "runs)\n",
                qPrintable(items), qPrintable(pixels), dotsPerInch, bandBytes / 1024, runs);
    std::printf("bare banded render: %.0f ms, peak %ld MB; processor %.0f ms\n", bareMedian,
                barePeak, median(bareProcessor));
    std::printf("PNG export:         %.0f ms, peak %ld MB, %s bytes; %.2f x bare\n", pngMedian,
                pngPeak, qPrintable(bytes), pngMedian / bareMedian);
    // With a core for each thread the export takes about as long as its busier thread.
    const double busier = std::max(median(renderingThread), median(writingThread));
    std::printf("PNG export processor: rendering thread %.0f ms, writing thread %.0f ms; busier "
                "thread %.2f x bare processor\n",
                median(renderingThread), median(writingThread), busier / median(bareProcessor));
    const QStringList autosaveResult = measure(QStringLiteral("autosave"));
    if (autosaveResult.size() >= 5) {
        std::printf("recovery copy of 10,000 items (%s bytes): %s ms on one thread, peak %s MB; "
                    "GUI thread %s ms, folder's thread %s ms (medians of 5)\n",
                    qPrintable(autosaveResult.at(4).trimmed()), qPrintable(autosaveResult.at(0)),
                    qPrintable(autosaveResult.at(1)), qPrintable(autosaveResult.at(2)),
                    qPrintable(autosaveResult.at(3)));
    }
    return 0;
}
