// Measures pictures on posters as a whole: a poster of many clip-art symbols saved and reopened
// through a file (with how often each symbol's document was parsed), and a poster of one large
// photo loaded, saved and reopened, with the peak resident memory after each step.
//
// Usage: bench_images [symbol count] [photo side in pixels] [runs]
#include "document/displaysettings.h"
#include "document/layer.h"
#include "document/scene.h"
#include "items/pixmapitem.h"
#include "items/symbolitem.h"

#include "measurement.h"
#include "posterfiles.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Benchmarking;

namespace {

// 914.4 x 1168.4 mm is 36 x 46 inches.
const QSizeF posterSize(914.4, 1168.4);

// Clip art of a realistic size: a few dozen shapes in black and white.
QByteArray clipArt(int variant)
{
    // Forty circles with radii from 2 to 7 and fills alternating white and black. The variant
    // shifts only cx, so indexes ten apart get identical clip art.
    QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)";
    for (int shape = 0; shape < 40; ++shape) {
        svg += QStringLiteral(R"(<circle cx="%1" cy="%2" r="%3" fill="%4" stroke="#000000"/>)")
                   .arg(5 + (shape * 7 + variant) % 90)
                   .arg(5 + (shape * 13) % 90)
                   .arg(2 + shape % 6)
                   .arg(shape % 2 ? QStringLiteral("#000000") : QStringLiteral("#FFFFFF"))
                   .toUtf8();
    }
    return svg + "</svg>";
}

// Adds up renderCount over the SymbolItems. Every other kind of item fails the dynamic_cast and is
// skipped.
int totalRenders(const Scene &scene)
{
    int renders = 0;
    for (const CanvasItem *item : scene.canvasItems()) {
        if (auto *symbol = dynamic_cast<const SymbolItem *>(item))
            renders += symbol->renderCount();
    }
    return renders;
}

void symbols(int count, int runs, const QString &folder)
{
    Scene scene;
    scene.setPosterSize(posterSize);
    // Positions spread by stepping 37 and 53. For example, index 3 goes to (121, 169).
    for (int index = 0; index < count; ++index) {
        auto *symbol = new SymbolItem(scene.currentLayer());
        symbol->setSvgBytes(clipArt(index % 10), nullptr);
        scene.addCanvasItemToCurrentLayer(symbol);
        symbol->setPosition(QPointF(10 + (index * 37) % 800, 10 + (index * 53) % 1000));
    }
    const QString path = folder + QStringLiteral("/symbols.tzf");
    // This baseline leaves out any parses made while the symbols were being set up.
    const int rendersBefore = totalRenders(scene);
    const double saveTime = medianMilliseconds(runs, [&] { savePoster(scene, path); });
    // The parses added during the save timing are divided by runs, and integer division truncates
    // the result.
    const int rendersPerSave = (totalRenders(scene) - rendersBefore) / runs;
    double openRenders = 0;
    const double openTime = medianMilliseconds(runs, [&] {
        Scene reopened;
        openPoster(reopened, path);
        // The value is overwritten on every reopen, so the printout shows the last one, averaged
        // over the symbols.
        openRenders = double(totalRenders(reopened)) / count;
    });
    std::printf("%d symbols: save %.1f ms (%d parses in all per save), reopen %.1f ms "
                "(%.1f parses per symbol), file %lld bytes, peak RSS %ld MB\n",
                count, saveTime, rendersPerSave, openTime, openRenders, QFile(path).size(),
                peakResidentMegabytes());
}

void photo(int side, int runs, const QString &folder)
{
    const QString source = folder + QStringLiteral("/photo.jpg");
    {
        QImage image(side, side, QImage::Format_RGB32);
        for (int y = 0; y < side; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < side; ++x)
                line[x] = qRgb((x * 255) / side, (y * 255) / side, ((x ^ y) & 0xff));
        }
        QImageWriter(source, "jpeg").write(image);
    }
    std::printf("photo %d x %d written, peak RSS %ld MB\n", side, side, peakResidentMegabytes());
    // The same photo goes through two-colour mode first, then colour.
    for (bool color : {false, true}) {
        DisplaySettings::instance().setColorGraphics(color);
        Scene scene;
        scene.setPosterSize(posterSize);
        auto *picture = new PixmapItem(scene.currentLayer());
        QElapsedTimer timer;
        timer.start();
        // The load is timed once, not as a median.
        const bool loaded = picture->loadImageFile(source, nullptr);
        const double loadTime = double(timer.nsecsElapsed()) / 1e6;
        scene.addCanvasItemToCurrentLayer(picture);
        // The peak resident size only ever grows within the process, so the colour pass's figures
        // also cover the two-colour pass.
        const long afterLoad = peakResidentMegabytes();
        const QString path = folder + QStringLiteral("/photo.tzf");
        const double saveTime = medianMilliseconds(runs, [&] { savePoster(scene, path); });
        const long afterSave = peakResidentMegabytes();
        const double openTime = medianMilliseconds(runs, [&] {
            Scene reopened;
            openPoster(reopened, path);
        });
        std::printf("photo (%s): load %s %.0f ms (peak RSS %ld MB), save %.0f ms (peak %ld MB), "
                    "reopen %.0f ms (peak %ld MB), file %lld bytes\n",
                    color ? "colour" : "two-colour", loaded ? "ok" : "FAILED", loadTime, afterLoad,
                    saveTime, afterSave, openTime, peakResidentMegabytes(), QFile(path).size());
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    DisplaySettings::instance().restoreDefaults();
    // The defaults are 500 symbols, an 8000-pixel side and 3 runs, with floors of 1, 16 and 1. A
    // non-numeric argument reads as 0, so it is raised to the floor.
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 500;
    const int side = argc > 2 ? std::max(16, atoi(argv[2])) : 8000;
    const int runs = argc > 3 ? std::max(1, atoi(argv[3])) : 3;
    // Both poster files and the JPEG go in this folder, which is removed when main returns.
    QTemporaryDir folder;
    symbols(count, runs, folder.path());
    photo(side, runs, folder.path());
    return 0;
}
