// Measures a poster of many text items and shapes as a whole: laying them out, saving the poster
// with PosterWriter and opening it with PosterReader through a file, and rendering it at 300 dpi
// section by section, as the print pipeline does, into 32-bit images. Prints the median wall
// time of several runs per step, the layout cost per item, the layout of the longest text an item
// holds and the peak resident memory.
//
// Usage: bench_textshapes [text count] [runs] [shape count]
#include "app/config.h"
#include "document/layer.h"
#include "document/scene.h"
#include "items/shapeitem.h"
#include "items/smartshape.h"
#include "items/stockshapes.h"
#include "items/stocksmartshapes.h"
#include "items/textitem.h"

#include "measurement.h"
#include "posterfiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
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

const std::array<const char *, 4> families{"Arial", "Times New Roman", "Courier New", "Arial"};
const std::array<const char *, 5> texts{
    "Grand Opening", "Sale\nToday only", "Fresh bread\nCoffee\nCakes", "ABC", "Welcome to our shop",
};

// Cycles through horizontal lines in the three alignments, bullets, vertical text and text on a
// curve, under a few effects.
void addText(Scene &scene, Layer *layer, int index, int columns)
{
    auto *item = new TextItem(layer);
    QFont font(QLatin1String(families.at(index % families.size())));
    font.setPointSizeF(12.0 + (index % 7) * 6.0);
    font.setBold(index % 5 == 0);
    font.setItalic(index % 7 == 0);
    item->setFont(font);
    const int layout = index % 6;
    if (layout < 3) {
        const int flags[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        item->setAlignment(Qt::AlignTop | flags[layout]);
    }
    item->setBullets(layout == 3);
    item->setVertical(layout == 4);
    item->setText(QLatin1String(texts.at(index % texts.size())));
    if (layout == 5) {
        QPainterPath curve(QPointF(0.0, 20.0));
        curve.cubicTo(QPointF(30.0, 0.0), QPointF(60.0, 40.0), QPointF(90.0, 20.0));
        item->setBaselineCurve(curve);
    }
    scene.addCanvasItem(item, layer->id());
    if (index % 4 == 1)
        item->setShadowOffset(QPointF(0.5, 0.5));
    item->setEffects(index % 4 == 1 ? PathItem::Shadow : index % 4 == 2 ? PathItem::Arch : 0);
    item->CanvasItem::setRotation((index * 37) % 360);
    const QSizeF cell(posterSize.width() / columns, posterSize.height() / columns);
    item->setPosition(QPointF((index % columns) * cell.width() + 0.5,
                              (index / columns % columns) * cell.height() + 0.5));
}

// Alternates stock shapes, stretched and turned, with the stock lines at varied lengths and
// angles, under a few effects.
void addShape(Scene &scene, Layer *layer, int index, int columns)
{
    PathItem *item = nullptr;
    if (index % 2 == 0) {
        const QStringList names = StockShapes::names();
        auto *shape = new ShapeItem(layer);
        shape->setShapeName(names.at(index / 2 % names.size()));
        shape->setBrushStyle(index % 3 == 0 ? Qt::SolidPattern : Qt::NoBrush);
        shape->setScale(QPointF(1.5 + 0.25 * (index % 5), 1.5 + 0.25 * (index % 3)));
        item = shape;
    } else {
        const QStringList names = StockSmartShapes::names();
        SmartShape *line = StockSmartShapes::create(names.at(index / 2 % names.size()));
        line->setLengthAndAngle(10.0 + index % 15, (index * 23) % 360);
        item = line;
    }
    scene.addCanvasItem(item, layer->id());
    if (index % 4 == 1)
        item->setShadowOffset(QPointF(0.5, 0.5));
    item->setEffects(index % 4 == 1 ? PathItem::Shadow : index % 4 == 2 ? PathItem::Invert : 0);
    // Half a cell down and right of the texts.
    const QSizeF cell(posterSize.width() / columns, posterSize.height() / columns);
    item->setPosition(QPointF((index % columns + 0.5) * cell.width(),
                              (index / columns % columns + 0.5) * cell.height()));
}

std::unique_ptr<Scene> generatePoster(int itemCount, int shapeCount)
{
    auto scene = std::make_unique<Scene>();
    scene->setPosterSize(posterSize);
    scene->setPaperWidth(914.4);
    Layer *bottom = scene->currentLayer();
    Layer *top = scene->createLayer(QStringLiteral("Top"));
    const int columns = int(std::ceil(std::sqrt(double(itemCount))));
    for (int index = 0; index < itemCount; ++index)
        addText(*scene, index < itemCount / 2 ? bottom : top, index, columns);
    const int shapeColumns = int(std::ceil(std::sqrt(double(shapeCount))));
    for (int index = 0; index < shapeCount; ++index)
        addShape(*scene, top, index, shapeColumns);
    return scene;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int itemCount = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const int shapeCount = argc > 3 ? std::max(0, std::atoi(argv[3])) : 2000;
    Config::instance().setSnapToGrid(false);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("textshapes.tzf"));

    // The first poster also warms the font caches, which a running program has warm.
    generatePoster(std::min(itemCount, 50), 0);
    std::unique_ptr<Scene> generated;
    const double generateTime
        = medianMilliseconds(1, [&] { generated = generatePoster(itemCount, 0); });
    std::printf("generated %d texts in %.0f ms (%.3f ms per text); peak memory %ld MB\n", itemCount,
                generateTime, generateTime / itemCount, peakResidentMegabytes());
    generated.reset();
    const double withShapesTime
        = medianMilliseconds(1, [&] { generated = generatePoster(itemCount, shapeCount); });
    std::printf("generated %d texts and %d shapes in %.0f ms (%.3f ms per shape); peak memory "
                "%ld MB\n",
                itemCount, shapeCount, withShapesTime,
                shapeCount ? (withShapesTime - generateTime) / shapeCount : 0.0,
                peakResidentMegabytes());

    // The longest text an item holds, in lines of a sentence each, laid out once.
    const QString sentence = QStringLiteral("The quick brown fox jumps over the lazy dog. ");
    QString longest;
    while (longest.size() + sentence.size() < TextItem::maximumTextLength)
        longest += sentence + QLatin1Char('\n');
    const double longestTime = medianMilliseconds(std::max(1, runs / 2), [&] {
        TextItem item(nullptr);
        item.setFont(QFont(QStringLiteral("Arial")));
        item.setText(longest);
    });
    std::printf("layout of one text of %lld characters: %.0f ms\n", qlonglong(longest.size()),
                longestTime);

    return measureRoundTrip(std::move(generated), path, runs, Config::instance().maxPageLength());
}
