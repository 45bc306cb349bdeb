// Feeds arbitrary text as search keywords to a small repository. Whatever the text holds, the
// search must neither fail to run nor return more than its count promises.
#include <artbank.h>

#include "repositoryschema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Both are made on the first input and kept for every later one; closeRepository closes the
// repository before it deletes the folder holding its file.
QTemporaryDir *folder = nullptr;
pdrRepository *repository = nullptr;

void addResource(int32_t categoryId, int32_t tagId, const char *name, const char *description)
{
    // Only the category and tag ids are filled in; the structs live on the stack just for the
    // call.
    pdrCategory category{categoryId, nullptr, 0};
    pdrCategory *categories[] = {&category};
    pdrTag tag{tagId, nullptr};
    pdrTag *tags[] = {&tag};
    pdrResourceType type{1, nullptr};
    static unsigned char data[] = "<svg/>";
    pdrResource resource{};
    resource.categories = categories;
    resource.categoryCount = 1;
    resource.tags = tags;
    resource.tagCount = 1;
    resource.type = &type;
    resource.name = const_cast<char *>(name);
    resource.description = const_cast<char *>(description);
    resource.data = data;
    resource.dataSize = sizeof data;
    pdrCreateResource(repository, &resource);
}

void closeRepository()
{
    pdrClose(repository);
    repository = nullptr;
    delete folder;
    folder = nullptr;
}

void openRepository()
{
    folder = new QTemporaryDir;
    const QString path = folder->filePath(QStringLiteral("fuzz.db"));
    QString error;
    // A failure here leaves nothing to search, so the run stops instead of testing each input
    // against a broken repository.
    if (!RepositorySchema::create(path, RepositorySchema::FullText::Fts5, &error)
        || !pdrOpen(&repository, QFile::encodeName(path).constData()))
        std::abort();
    char categoryName[] = "Signs";
    pdrCategory category{0, categoryName, 0};
    char tagText[] = "near";
    pdrTag tag{0, tagText};
    if (!pdrCreateCategory(repository, &category) || !pdrCreateTag(repository, &tag))
        std::abort();
    // The name and description hold quotes and the words OR and NEAR, which FTS5 query syntax
    // reads as operators; the second resource has no description at all.
    addResource(category.id, tag.id, "Red arrow OR not", "points \"left\" NEAR here");
    addResource(category.id, tag.id, "Warning sign", nullptr);
    std::atexit(closeRepository);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!repository)
        openRepository();
    const std::string keywords(reinterpret_cast<const char *>(data), size);
    // The low three bits of the first byte pick the type flags; an empty input searches with flags
    // 0 and an empty keyword string.
    const int32_t typeFlags = size > 0 ? data[0] & 7 : 0;
    const int32_t total = pdrSearchResourcesCount(repository, typeFlags, keywords.c_str(), nullptr);
    pdrResource **resources = nullptr;
    const int32_t count
        = pdrSearchResources(repository, typeFlags, keywords.c_str(), 5, 0, &resources, nullptr);
    // The page must be non-negative, no larger than the total count or the limit of 5, and null
    // exactly when it is empty.
    if (count < 0 || count > total || count > 5 || (count == 0) != (resources == nullptr))
        std::abort();
    pdrFreeResources(resources, count);
    return 0;
}
