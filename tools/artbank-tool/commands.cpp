/*
 * Runs each artbank-tool sub-command against a repository through the pdr C library. Small helpers
 * take options out of a copied argument list, parse ids and numbers, and hold the repository and
 * resources in unique_ptr handles whose deleters call pdrClose and pdrFreeResource, so every early
 * return releases them. A command first checks its arguments and returns usage() (exit 2) when
 * they don't fit. It then opens the repository and returns 1 after printing an error, or 0 on
 * success. Resource lists from the library are printed and freed in one step by printResources.
 */
#include "commands.h"

#include "importer.h"
#include "manifestreader.h"
#include "repositoryschema.h"

#include <artbank.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include <cstdio>
#include <memory>

namespace {

// Exit codes: 1 for a failed operation, 2 for bad arguments; success is 0.
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

void printError(const QString &message)
{
    std::fprintf(stderr, "artbank-tool: %s\n", qPrintable(message));
}

struct RepositoryCloser
{
    void operator()(pdrRepository *repository) const { pdrClose(repository); }
};
using RepositoryHandle = std::unique_ptr<pdrRepository, RepositoryCloser>;

struct ResourceReleaser
{
    void operator()(pdrResource *resource) const { pdrFreeResource(resource); }
};
using ResourceHandle = std::unique_ptr<pdrResource, ResourceReleaser>;

RepositoryHandle openRepository(const QString &path)
{
    pdrRepository *repository = nullptr;
    const QByteArray fileName = QFile::encodeName(path);
    if (!pdrOpen(&repository, fileName.constData())) {
        printError(QStringLiteral("%1 is not a repository file").arg(path));
        return {};
    }
    // The handle is made before pdrVerify so that a repository failing the check is still closed
    // when the empty handle is returned.
    RepositoryHandle handle(repository);
    if (!pdrVerify(repository)) {
        printError(QStringLiteral("%1 lacks the repository tables").arg(path));
        return {};
    }
    return handle;
}

// The resource with an id, or null after saying that there is none.
ResourceHandle findResource(pdrRepository *repository, int32_t id)
{
    ResourceHandle resource(pdrGetResource(repository, id));
    if (!resource)
        printError(QStringLiteral("no resource %1").arg(id));
    return resource;
}

// Reads an option value such as "--limit 5" out of the arguments, removing both.
bool takeOption(QStringList *arguments, const QString &name, QString *value)
{
    // An absent option is not an error and leaves the value unchanged; only a trailing name
    // without a value fails.
    const qsizetype index = arguments->indexOf(name);
    if (index < 0)
        return true;
    if (index + 1 >= arguments->size())
        return false;
    *value = arguments->at(index + 1);
    // Both the name and its value are removed so the caller's count of positional arguments comes
    // out right; only the first occurrence is taken.
    arguments->remove(index, 2);
    return true;
}

bool takeNumber(QStringList *arguments, const QString &name, int32_t *number)
{
    QString text;
    if (!takeOption(arguments, name, &text))
        return false;
    // Empty text, as when the option is absent, keeps the caller's default; "--limit 5" gives 5,
    // while "--limit x" fails.
    if (text.isEmpty())
        return true;
    bool valid = false;
    *number = text.toInt(&valid);
    return valid;
}

bool parseResourceId(const QString &text, int32_t *id)
{
    bool valid = false;
    *id = text.toInt(&valid);
    // Negative ids are refused: "-3" converts but fails, as does "7a".
    return valid && *id >= 0;
}

QString joinedCategories(const pdrResource *resource)
{
    QStringList names;
    for (int32_t i = 0; i < resource->categoryCount; ++i)
        names.append(QString::fromUtf8(resource->categories[i]->name));
    return names.join(QLatin1String(", "));
}

QString joinedTags(const pdrResource *resource)
{
    QStringList texts;
    for (int32_t i = 0; i < resource->tagCount; ++i)
        texts.append(QString::fromUtf8(resource->tags[i]->text));
    return texts.join(QLatin1String(", "));
}

void printResourceLine(const pdrResource *resource)
{
    // A resource without a type prints an empty type column; the line is id, type, name,
    // categories and tags separated by tabs.
    std::printf("%d\t%s\t%s\t%s\t%s\n", resource->id, resource->type ? resource->type->name : "",
                resource->name, qPrintable(joinedCategories(resource)),
                qPrintable(joinedTags(resource)));
}

void printResources(pdrResource **resources, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        printResourceLine(resources[i]);
    // The array is freed here, so callers must not touch it afterwards.
    pdrFreeResources(resources, count);
}

bool writeFile(const QString &path, const char *bytes, qsizetype size)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes, size) != size || !file.commit()) {
        printError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

} // namespace

int Commands::usage()
{
    std::fprintf(
        stderr,
        "usage: artbank-tool <command> ...\n"
        "  create [--fts4] <repository>               make an empty repository file\n"
        "  import <repository> <manifest>             add the SVG symbols a manifest names\n"
        "  list <repository> [--category <id>]        list resources\n"
        "  search <repository> [--types <flags>] [--exclude <id,...>] [--limit <n>]\n"
        "         [--skip <n>] <keywords...>          find resources by keyword\n"
        "  show <repository> <id>                     describe one resource\n"
        "  export <repository> <id> <file> [--thumbnail <png>]\n"
        "                                             write a resource's drawing\n"
        "  remove <repository> <id>                   delete a resource\n");
    return ExitUsage;
}

int Commands::create(const QStringList &arguments)
{
    QStringList rest = arguments;
    // --fts4 may stand anywhere among the arguments; without it the schema uses FTS5.
    const bool fts4 = rest.removeAll(QStringLiteral("--fts4")) > 0;
    if (rest.size() != 1)
        return usage();
    QString error;
    if (!RepositorySchema::create(
            rest.first(),
            fts4 ? RepositorySchema::FullText::Fts4 : RepositorySchema::FullText::Fts5, &error)) {
        printError(error);
        return ExitFailure;
    }
    return 0;
}

int Commands::import(const QStringList &arguments)
{
    if (arguments.size() != 2)
        return usage();
    QFile manifestFile(arguments.at(1));
    if (!manifestFile.open(QIODevice::ReadOnly)) {
        printError(
            QStringLiteral("cannot read %1: %2").arg(arguments.at(1), manifestFile.errorString()));
        return ExitFailure;
    }
    // The manifest is read completely before the repository is opened, so a bad line leaves the
    // repository untouched.
    ManifestReader manifest;
    if (!manifest.read(&manifestFile)) {
        printError(manifest.errorString());
        return ExitFailure;
    }
    const RepositoryHandle repository = openRepository(arguments.at(0));
    if (!repository)
        return ExitFailure;
    // The manifest's absolute folder is the base for the SVG paths its entries name.
    Importer importer(repository.get(), QFileInfo(arguments.at(1)).absoluteDir());
    const bool imported = importer.import(manifest.entries());
    // The counts are printed even when the import stops, so the output shows how far it got before
    // the failure.
    std::printf("%d created, %d updated\n", importer.createdCount(), importer.updatedCount());
    if (!imported) {
        printError(importer.errorString());
        return ExitFailure;
    }
    return 0;
}

int Commands::list(const QStringList &arguments)
{
    QStringList rest = arguments;
    // -1 is passed on to the library when no --category is given.
    int32_t categoryId = -1;
    if (!takeNumber(&rest, QStringLiteral("--category"), &categoryId) || rest.size() != 1)
        return usage();
    const RepositoryHandle repository = openRepository(rest.first());
    if (!repository)
        return ExitFailure;
    pdrResource **resources = nullptr;
    const int32_t count = pdrGetResourcesByCategory(repository.get(), &resources, categoryId);
    printResources(resources, count);
    return 0;
}

int Commands::search(const QStringList &arguments)
{
    QStringList rest = arguments;
    int32_t typeFlags = 0;
    int32_t limit = 20;
    int32_t skip = 0;
    QString excludedText;
    // Defaults are no type flags, 20 results and none skipped. At least two positional arguments
    // must remain: the repository and one or more keywords.
    if (!takeNumber(&rest, QStringLiteral("--types"), &typeFlags)
        || !takeNumber(&rest, QStringLiteral("--limit"), &limit)
        || !takeNumber(&rest, QStringLiteral("--skip"), &skip)
        || !takeOption(&rest, QStringLiteral("--exclude"), &excludedText) || rest.size() < 2)
        return usage();

    QList<pdrCategory> excluded;
    // Empty items are skipped, so "3,,5" excludes 3 and 5; a negative or non-numeric id is a usage
    // error.
    for (const QString &idText : excludedText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        int32_t id = 0;
        if (!parseResourceId(idText, &id))
            return usage();
        excluded.append(pdrCategory{id, nullptr, 0});
    }
    // The pointers are taken only after excluded stops growing, because appending could move its
    // elements.
    QList<pdrCategory *> excludedPointers;
    for (pdrCategory &category : excluded)
        excludedPointers.append(&category);
    pdrCategoryList exclusion{excludedPointers.data(), int32_t(excludedPointers.size())};

    const RepositoryHandle repository = openRepository(rest.takeFirst());
    if (!repository)
        return ExitFailure;
    // All remaining words form one space-separated keyword string.
    const QByteArray keywords = rest.join(QLatin1Char(' ')).toUtf8();
    // total is the library's count of all matches and count is the page asked for with limit and
    // skip, which gives output such as "5 of 42 found".
    const int32_t total
        = pdrSearchResourcesCount(repository.get(), typeFlags, keywords.constData(), &exclusion);
    pdrResource **resources = nullptr;
    const int32_t count = pdrSearchResources(repository.get(), typeFlags, keywords.constData(),
                                             limit, skip, &resources, &exclusion);
    printResources(resources, count);
    std::printf("%d of %d found\n", count, total);
    return 0;
}

int Commands::show(const QStringList &arguments)
{
    int32_t id = 0;
    if (arguments.size() != 2 || !parseResourceId(arguments.at(1), &id))
        return usage();
    const RepositoryHandle repository = openRepository(arguments.at(0));
    if (!repository)
        return ExitFailure;
    const ResourceHandle resource = findResource(repository.get(), id);
    if (!resource)
        return ExitFailure;
    // Read in RFC 4122 byte order, the order Importer stores with toRfc4122.
    const QUuid guid = QUuid::fromRfc4122(
        QByteArrayView(reinterpret_cast<const char *>(resource->guid), sizeof resource->guid));
    std::printf("Id: %d\nName: %s\nType: %d %s\nGuid: %s\nSize: %g x %g\nDescription: %s\n"
                "Categories: %s\nTags: %s\nData: %d bytes\nThumbnail: %d bytes\n",
                resource->id, resource->name, resource->type->id, resource->type->name,
                qPrintable(guid.toString(QUuid::WithoutBraces)), double(resource->width),
                double(resource->height), resource->description ? resource->description : "",
                qPrintable(joinedCategories(resource.get())),
                qPrintable(joinedTags(resource.get())), resource->dataSize,
                resource->thumbnailSize);
    return 0;
}

int Commands::exportResource(const QStringList &arguments)
{
    QStringList rest = arguments;
    QString thumbnailPath;
    int32_t id = 0;
    // --thumbnail is taken out first so that exactly the repository, the id and the output file
    // remain.
    if (!takeOption(&rest, QStringLiteral("--thumbnail"), &thumbnailPath) || rest.size() != 3
        || !parseResourceId(rest.at(1), &id))
        return usage();
    const RepositoryHandle repository = openRepository(rest.at(0));
    if (!repository)
        return ExitFailure;
    const ResourceHandle resource = findResource(repository.get(), id);
    if (!resource)
        return ExitFailure;
    // The drawing is written before the thumbnail; if the thumbnail write then fails, the drawing
    // file is already in place.
    if (!writeFile(rest.at(2), reinterpret_cast<const char *>(resource->data), resource->dataSize))
        return ExitFailure;
    if (!thumbnailPath.isEmpty()
        && !writeFile(thumbnailPath, reinterpret_cast<const char *>(resource->thumbnail),
                      resource->thumbnailSize))
        return ExitFailure;
    return 0;
}

int Commands::remove(const QStringList &arguments)
{
    int32_t id = 0;
    if (arguments.size() != 2 || !parseResourceId(arguments.at(1), &id))
        return usage();
    const RepositoryHandle repository = openRepository(arguments.at(0));
    if (!repository)
        return ExitFailure;
    // Only the id is set; the rest of the zero-initialized resource is left empty for
    // pdrDeleteResource.
    pdrResource resource{};
    resource.id = id;
    if (!pdrDeleteResource(repository.get(), &resource)) {
        printError(QStringLiteral("resource %1 could not be removed").arg(id));
        return ExitFailure;
    }
    return 0;
}
