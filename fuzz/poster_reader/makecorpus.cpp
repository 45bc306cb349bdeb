// Writes the seed posters of the poster reader's corpus into the folder given as argument: an
// empty poster, one with items on two layers, one with a hidden layer, and one without preview
// image data worth decoding (a long banner).
#include "document/layer.h"
#include "document/posterwriter.h"
#include "document/scene.h"
#include "tests/auto/posterfile/testitem.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

static bool writePoster(Scene &scene, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return PosterWriter(&scene).write(&file);
}

static void addTestItem(Scene &scene, Layer *layer, qint32 value, const QPointF &position)
{
    auto *item = new TestItem(layer);
    item->setValue(value);
    item->setPosition(position);
    scene.addCanvasItem(item, layer->id());
}

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    bool written = true;

    Scene empty;
    empty.setPosterSize(QSizeF(457.2, 609.6));
    written &= writePoster(empty, folder.filePath(QStringLiteral("empty.tzf")));

    Scene layered;
    layered.setPosterSize(QSizeF(600.0, 300.0));
    layered.setPaperWidth(914.4);
    layered.setMargins(QMarginsF(10.0, 10.0, 10.0, 10.0));
    addTestItem(layered, layered.currentLayer(), 1, QPointF(20.0, 20.0));
    Layer *top = layered.createLayer(QStringLiteral("Text"));
    addTestItem(layered, top, 2, QPointF(100.0, 50.0));
    addTestItem(layered, top, 3, QPointF(200.0, 80.0));
    written &= writePoster(layered, folder.filePath(QStringLiteral("two-layers.tzf")));

    Scene hidden;
    hidden.setPosterSize(QSizeF(300.0, 300.0));
    addTestItem(hidden, hidden.currentLayer(), 4, QPointF(5.0, 5.0));
    hidden.setLayerVisible(hidden.currentLayer(), false);
    hidden.createLayer(QStringLiteral("Top"));
    written &= writePoster(hidden, folder.filePath(QStringLiteral("hidden-layer.tzf")));

    Scene banner;
    banner.setPosterSize(QSizeF(7620.0, 593.725));
    banner.setOrientation(1);
    addTestItem(banner, banner.currentLayer(), 5, QPointF(1000.0, 100.0));
    written &= writePoster(banner, folder.filePath(QStringLiteral("banner.tzf")));

    return written ? 0 : 1;
}
