/*
 * Runs repository reads for one list on its own thread with its own handle. loadPage and loadTags
 * first drop requests whose generation is no longer current, then read and emit the result
 * together with the generation, offset and count asked, so the receiver can match answers to
 * requests. count is static and takes any handle, so callers can count on other threads with
 * handles of their own. QueryRecords turns a query's copied ids into the records the library calls
 * take.
 */
#include "resourcequeryworker.h"

#include "repositoryconnection.h"

#include <artbank.h>

namespace {

// Temporary library records for one call, built from the query's copied ids.
struct QueryRecords
{
    // Every excluded record is appended before any pointer is taken, since appending may move the
    // list's elements; the pointer list is likewise complete before its data address is stored.
    explicit QueryRecords(const ResourceQuery &query)
        : category{query.categoryId, nullptr, 0}
        , tag{query.tagId, nullptr}
    {
        for (int32_t id : query.excludedCategoryIds)
            excluded.append(pdrCategory{id, nullptr, 0});
        for (pdrCategory &record : excluded)
            excludedPointers.append(&record);
        excludedList.items = excludedPointers.data();
        excludedList.count = int32_t(excludedPointers.size());
    }
    // Copying is refused because tagPointer and excludedList point into the object's own members.
    QueryRecords(const QueryRecords &) = delete;
    QueryRecords &operator=(const QueryRecords &) = delete;

    pdrCategory category;
    pdrTag tag;
    pdrTag *tagPointer = &tag;
    QList<pdrCategory> excluded;
    QList<pdrCategory *> excludedPointers;
    pdrCategoryList excludedList{nullptr, 0};
};

} // namespace

ResourceQueryWorker::ResourceQueryWorker(std::shared_ptr<std::atomic<quint64>> currentGeneration)
    : m_currentGeneration(std::move(currentGeneration))
{}

ResourceQueryWorker::~ResourceQueryWorker()
{
    pdrClose(m_repository);
}

void ResourceQueryWorker::openRepository(const QString &path)
{
    // Closing first means the worker never holds two handles; with an empty path or a failed check
    // none stays open.
    pdrClose(m_repository);
    m_repository = RepositoryConnection::openVerified(path);
}

void ResourceQueryWorker::loadPage(quint64 generation, const ResourceQuery &query, int offset,
                                   int wanted)
{
    if (!isCurrent(generation))
        return;
    Q_EMIT pageLoaded(generation, offset, wanted, page(query, offset, wanted));
}

void ResourceQueryWorker::loadTags(quint64 generation, int offset, int wanted)
{
    if (!isCurrent(generation))
        return;
    QList<Tag> tags;
    if (m_repository && wanted > 0) {
        pdrTag **records = nullptr;
        // A negative result is taken as no tags, so neither the loop nor the free call gets a
        // negative count.
        const int32_t found = qMax(pdrGetTagsBatch(m_repository, wanted, offset, &records), 0);
        for (int32_t i = 0; i < found; ++i) {
            if (records[i])
                tags.append(Tag{records[i]->id, QString::fromUtf8(records[i]->text)});
        }
        pdrFreeTags(records, found);
    }
    Q_EMIT tagsLoaded(generation, offset, wanted, tags);
}

int32_t ResourceQueryWorker::count(pdrRepository *repository, const ResourceQuery &query)
{
    if (!repository)
        return 0;
    QueryRecords records(query);
    switch (query.method) {
    case ResourceQuery::Keywords:
        return pdrSearchResourcesCount(repository, 0, query.keywords.constData(),
                                       &records.excludedList);
    case ResourceQuery::Category:
        return pdrBrowseCategoryCount(repository, 0, &records.category);
    case ResourceQuery::Tag:
        // The tag calls take a pointer to a tag pointer, hence tagPointer.
        return pdrBrowseTagCount(repository, 0, &records.tagPointer);
    case ResourceQuery::None:
        break;
    }
    return 0;
}

QList<ResourceItem> ResourceQueryWorker::page(const ResourceQuery &query, int offset, int wanted)
{
    QList<ResourceItem> rows;
    if (!m_repository || wanted <= 0)
        return rows;
    QueryRecords records(query);
    pdrResource **resources = nullptr;
    int32_t found = 0;
    switch (query.method) {
    case ResourceQuery::Keywords:
        found = pdrSearchResources(m_repository, 0, query.keywords.constData(), wanted, offset,
                                   &resources, &records.excludedList);
        break;
    case ResourceQuery::Category:
        found = pdrBrowseCategory(m_repository, 0, &records.category, wanted, offset, &resources);
        break;
    case ResourceQuery::Tag:
        found = pdrBrowseTag(m_repository, 0, &records.tagPointer, wanted, offset, &resources);
        break;
    case ResourceQuery::None:
        break;
    }
    // With method None nothing is read and found stays 0, giving an empty page; null entries in a
    // result are skipped.
    rows.reserve(qMax(found, 0));
    for (int32_t i = 0; i < found; ++i) {
        if (resources[i])
            rows.append(ResourceItem::fromRecord(*resources[i]));
    }
    pdrFreeResources(resources, qMax(found, 0));
    return rows;
}
