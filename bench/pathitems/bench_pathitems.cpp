// Measures a poster of many vector items as a whole: saving it with PosterWriter and opening it
// with PosterReader through a file, and rendering it at 300 dpi section by section, as the print
// pipeline does, into 32-bit images. Prints the median wall time of several runs per step and the
// peak resident memory of the process.
//
// Usage: bench_pathitems [item count] [runs]
#include "app/config.h"
#include "document/layer.h"
#include "document/scene.h"
#include "items/curveitem.h"
#include "items/drawingitem.h"

#include "measurement.h"
#include "posterfiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace Benchmarking;

namespace {

// A 36 x 46 inch poster on the wide roll.
const QSizeF posterSize(914.4, 1168.4);

// The mixes of effects the items cycle through.
constexpr std::array<quint16, 13> effectMixes{
    PathItem::Perspective,
    PathItem::Arch,
    PathItem::Deflate,
    PathItem::MirrorHorizontally,
    PathItem::MirrorVertically,
    PathItem::Shadow,
    PathItem::OutlineFrame,
    PathItem::Invert,
    PathItem::Perspective | PathItem::Shadow,
    PathItem::Arch | PathItem::OutlineFrame,
    PathItem::Deflate | PathItem::Invert,
    PathItem::MirrorHorizontally | PathItem::MirrorVertically | PathItem::Shadow,
    0,
};

QVector<QPointF> randomPoints(QRandomGenerator &random, int count)
{
    QVector<QPointF> points;
    for (int i = 0; i < count; ++i)
        points.append(QPointF(random.bounded(7.0), random.bounded(9.0)));
    return points;
}

void addItem(Scene &scene, Layer *layer, int index, int columns, QRandomGenerator &random)
{
    PathItem *item = nullptr;
    if (index % 2) {
        auto *curve = new CurveItem(layer);
        curve->setPoints(randomPoints(random, 7), index % 4 == 1);
        item = curve;
    } else {
        auto *drawing = new DrawingItem(layer);
        drawing->setPoints(randomPoints(random, 8));
        item = drawing;
    }
    scene.addCanvasItem(item, layer->id());
    item->setPerspectivePoint(QPointF(0.5, -1.5));
    item->setArchCentre(QPointF(0.5, 2.5));
    item->setDeflateAmount(QPointF(0.5, -0.3));
    item->setShadowOffset(QPointF(0.5, 0.5));
    item->setFrameWidth(0.3);
    item->setEffects(effectMixes.at(index % effectMixes.size()));
    item->setBrushStyle(index % 3 == 0 ? Qt::SolidPattern : Qt::NoBrush);
    item->setPenWidth(0.25 + 0.25 * (index % 4));
    const double factor = 0.8 + 0.1 * (index % 5);
    item->setScale(QPointF(factor, factor));
    item->CanvasItem::setRotation((index * 37) % 360);
    // A grid of cells over the poster, one item per cell.
    const QSizeF cell(posterSize.width() / columns, posterSize.height() / columns);
    item->setPosition(QPointF((index % columns) * cell.width() + 0.5,
                              (index / columns % columns) * cell.height() + 0.5));
}

std::unique_ptr<Scene> generatePoster(int itemCount)
{
    auto scene = std::make_unique<Scene>();
    scene->setPosterSize(posterSize);
    scene->setPaperWidth(914.4);
    QRandomGenerator random(20240613);
    Layer *bottom = scene->currentLayer();
    Layer *top = scene->createLayer(QStringLiteral("Top"));
    const int columns = int(std::ceil(std::sqrt(double(itemCount))));
    for (int index = 0; index < itemCount; ++index)
        addItem(*scene, index < itemCount / 2 ? bottom : top, index, columns, random);
    return scene;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int itemCount = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    Config::instance().setSnapToGrid(false);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("pathitems.tzf"));

    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<Scene> generated = generatePoster(itemCount);
    std::printf("generated %d items in %lld ms; peak memory %ld MB\n", itemCount, timer.elapsed(),
                peakResidentMegabytes());

    return measureRoundTrip(std::move(generated), path, runs, Config::instance().maxPageLength());
}
