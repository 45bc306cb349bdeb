/*
 * Importer caches the repository's existing categories by parent and name, and its resources by
 * Guid, when constructed. import then handles the manifest entries in order and stops at the first
 * that fails, leaving the reason in errorString. Each entry's SVG is loaded into a SymbolPicture
 * and its categories and tags are resolved to ids, which are created when missing. A pdrResource
 * pointing into local buffers is then updated when its Guid is known and created otherwise.
 * Created ids join the cache, so later entries see them.
 */
#include "importer.h"

#include "symbolpicture.h"

#include <QFile>
#include <QUuid>

#include <cstring>

namespace {

// Guids are derived from the file name, so rebuilding a repository gives the same ones.
const QUuid GuidNamespace(QStringLiteral("{5b7e2f0c-3a55-4c1e-9d0b-7f1e8a6c2d94}"));

// Keys a category by its parent, so equal names under different parents differ: "0/Safety" versus
// "4/Safety".
QString categoryKey(int32_t parentId, const QString &name)
{
    return QString::number(parentId) + QLatin1Char('/') + name;
}

} // namespace

Importer::Importer(pdrRepository *repository, const QDir &folder)
    : m_repository(repository)
    , m_folder(folder)
{
    pdrCategory **categories = nullptr;
    const int32_t categoryCount = pdrGetCategories(repository, &categories);
    for (int32_t i = 0; i < categoryCount; ++i) {
        m_categoryIds.insert(
            categoryKey(categories[i]->parentId, QString::fromUtf8(categories[i]->name)),
            categories[i]->id);
    }
    // Only the ids are kept, so the library's arrays are freed right away.
    pdrFreeCategories(categories, categoryCount);

    pdrResource **resources = nullptr;
    const int32_t resourceCount = pdrGetResources(repository, &resources);
    for (int32_t i = 0; i < resourceCount; ++i) {
        m_resourceIds.insert(QByteArray(reinterpret_cast<const char *>(resources[i]->guid), 16),
                             resources[i]->id);
    }
    pdrFreeResources(resources, resourceCount);
}

bool Importer::import(const QList<ManifestEntry> &entries)
{
    for (const ManifestEntry &entry : entries) {
        if (!importEntry(entry))
            return false;
    }
    return true;
}

bool Importer::importEntry(const ManifestEntry &entry)
{
    QFile file(m_folder.filePath(entry.file));
    if (!file.open(QIODevice::ReadOnly))
        return fail(entry, file.errorString());
    // Reads at most one byte more than the SVG limit, so an oversized file is not read whole yet
    // still arrives longer than the limit.
    const QByteArray svg = file.read(SymbolPicture::MaximumSvgSize + 1);
    SymbolPicture picture;
    if (!picture.load(svg))
        return fail(entry, picture.errorString());

    QList<pdrCategory> categories;
    for (const QString &path : entry.categories) {
        const int32_t id = categoryId(path);
        if (id < 0)
            return fail(entry, QStringLiteral("the category %1 could not be made").arg(path));
        categories.append(pdrCategory{id, nullptr, 0});
    }
    QList<pdrTag> tags;
    for (const QString &text : entry.tags) {
        const int32_t id = tagId(text);
        if (id < 0)
            return fail(entry, QStringLiteral("the tag %1 could not be made").arg(text));
        tags.append(pdrTag{id, nullptr});
    }
    // Pointers are taken only once both lists are complete, since appending could move their
    // elements.
    QList<pdrCategory *> categoryPointers;
    for (pdrCategory &category : categories)
        categoryPointers.append(&category);
    QList<pdrTag *> tagPointers;
    for (pdrTag &tag : tags)
        tagPointers.append(&tag);

    // A version 5 UUID of the file path as written in the manifest, so the same path always gives
    // the same Guid and a repeat import updates.
    const QByteArray guid = QUuid::createUuidV5(GuidNamespace, entry.file).toRfc4122();
    const QByteArray name = entry.name.toUtf8();
    const QByteArray description = entry.description.toUtf8();
    QByteArray thumbnail = picture.thumbnailPng();
    QByteArray data = svg;
    pdrResourceType type{entry.type, nullptr};

    // The resource only points into the local byte arrays above, which must live until the library
    // call returns.
    pdrResource resource{};
    resource.categories = categoryPointers.data();
    resource.categoryCount = int32_t(categoryPointers.size());
    resource.tags = tagPointers.data();
    resource.tagCount = int32_t(tagPointers.size());
    resource.type = &type;
    std::memcpy(resource.guid, guid.constData(), sizeof resource.guid);
    resource.name = const_cast<char *>(name.constData());
    // An empty description is passed as null rather than as an empty string.
    resource.description
        = entry.description.isEmpty() ? nullptr : const_cast<char *>(description.constData());
    resource.width = float(picture.size().width());
    resource.height = float(picture.size().height());
    resource.thumbnail = reinterpret_cast<unsigned char *>(thumbnail.data());
    resource.thumbnailSize = int32_t(thumbnail.size());
    resource.data = reinterpret_cast<unsigned char *>(data.data());
    resource.dataSize = int32_t(data.size());

    const auto existing = m_resourceIds.constFind(guid);
    if (existing != m_resourceIds.constEnd()) {
        resource.id = existing.value();
        if (!pdrUpdateResource(m_repository, &resource))
            return fail(entry, QStringLiteral("the repository refused the update"));
        ++m_updated;
        return true;
    }
    if (!pdrCreateResource(m_repository, &resource))
        return fail(entry, QStringLiteral("the repository refused the symbol"));
    // Recording the new id makes a second entry for the same file in this run an update.
    m_resourceIds.insert(guid, resource.id);
    ++m_created;
    return true;
}

// Finds or makes each category along the path; -1 when one cannot be made.
int32_t Importer::categoryId(const QString &path)
{
    // Example: "Safety / Hazard" looks up "0/Safety"; if that is id 4 it continues with
    // "4/Hazard", creating and caching it under parent 4 if missing, and returns its id.
    int32_t parentId = 0;
    for (const QString &part : path.split(QLatin1Char('/'))) {
        const QString name = part.trimmed();
        const QString key = categoryKey(parentId, name);
        const auto found = m_categoryIds.constFind(key);
        if (found != m_categoryIds.constEnd()) {
            parentId = found.value();
            continue;
        }
        QByteArray utf8 = name.toUtf8();
        pdrCategory category{0, utf8.data(), parentId};
        if (!pdrCreateCategory(m_repository, &category))
            return -1;
        m_categoryIds.insert(key, category.id);
        parentId = category.id;
    }
    return parentId;
}

int32_t Importer::tagId(const QString &text)
{
    QByteArray utf8 = text.toUtf8();
    // A found tag is freed after its id is copied; a missing one is created.
    if (pdrTag *existing = pdrGetTag(m_repository, utf8.constData())) {
        const int32_t id = existing->id;
        pdrFreeTag(existing);
        return id;
    }
    pdrTag tag{0, utf8.data()};
    return pdrCreateTag(m_repository, &tag) ? tag.id : -1;
}

bool Importer::fail(const ManifestEntry &entry, const QString &reason)
{
    m_error = QStringLiteral("Manifest line %1 (%2): %3").arg(entry.line).arg(entry.file, reason);
    return false;
}
