#include "posterfiles.h"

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
    if (!openPoster(*scene, path))
        return nullptr;
    return scene;
}

int renderInSections(Scene &scene, double sectionLength, double dotsPerMillimetre)
{
    const PosterRenderer renderer(&scene);
    const QRectF poster = renderer.posterRect();
    const int width = int(std::lround(poster.width() * dotsPerMillimetre));
    int sections = 0;
    for (double top = 0.0; top < poster.height(); top += sectionLength, ++sections) {
        const double length = std::min(sectionLength, poster.height() - top);
        QImage section(width, int(std::lround(length * dotsPerMillimetre)), QImage::Format_RGB32);
        section.fill(Qt::white);
        QPainter painter(&section);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(section.size())),
                        QRectF(poster.left(), poster.top() + top, poster.width(), length));
    }
    return sections;
}

} // namespace Benchmarking
