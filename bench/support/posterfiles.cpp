#include "posterfiles.h"

#include "document/file/posterreader.h"
#include "document/file/posterwriter.h"
#include "document/scene.h"
#include "items/itemfactory.h"

#include <QFile>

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

} // namespace Benchmarking
