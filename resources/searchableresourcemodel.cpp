/*
 * Drives paged loading of query results: startQuery resets the rows and bumps a shared generation
 * counter, requestNextPage sends the next offset to the worker thread, and pageLoaded appends
 * matching answers and decides whether more can follow. After a full first page, requestCount
 * counts the total on the pool with a handle opened from the repository's path. Every request and
 * answer carries the generation, so work started before the latest query or setRepository is
 * ignored on both sides. m_loading blocks a second page request until the first answers, and
 * m_ended stops fetching.
 */
#include "searchableresourcemodel.h"

#include "repositoryconnection.h"
#include "resourcequeryworker.h"

#include <artbank.h>

#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QThreadPool>

SearchableResourceModel::SearchableResourceModel(QObject *parent)
    : ResourceModel(parent)
    , m_generation(std::make_shared<std::atomic<quint64>>(0))
    , m_thread(new QThread)
    , m_worker(new ResourceQueryWorker(m_generation))
    , m_countPool(new QThreadPool(this))
{
    m_thread->setObjectName(QStringLiteral("ResourceQueries"));
    // The worker lives on that thread from here on, so the connection below delivers its pages
    // queued on the model's thread.
    m_worker->moveToThread(m_thread);
    connect(m_worker, &ResourceQueryWorker::pageLoaded, this, &SearchableResourceModel::pageLoaded);
    m_thread->start();
    m_countPool->setObjectName(QStringLiteral("ResourceCounts"));
    m_countPool->setMaxThreadCount(CountThreads);
}

SearchableResourceModel::~SearchableResourceModel()
{
    // Requests still queued belong to no current query and are skipped; one already running
    // finishes before its thread stops.
    ++*m_generation;
    m_thread->quit();
    m_thread->wait();
    m_countPool->waitForDone();
    // The worker is deleted only after its thread has stopped, so none of its slots can be
    // running.
    delete m_worker;
    delete m_thread;
}

void SearchableResourceModel::setRepository(pdrRepository *repository)
{
    ++*m_generation;
    ResourceModel::setRepository(repository);
    m_query = ResourceQuery();
    finishQuery();
    m_total = 0;
    // Only the path crosses threads; the worker and each count open their own handle from it.
    const QString path
        = repository ? QFile::decodeName(pdrGetRepositoryPath(repository)) : QString();
    m_repositoryPath = path;
    ResourceQueryWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        m_worker, [worker, path] { worker->openRepository(path); }, Qt::QueuedConnection);
}

QByteArray SearchableResourceModel::keywordQuery(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("\\W+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    // "red, blue-car" becomes "red OR blue OR car"; text without word characters gives an empty
    // array.
    return text.split(separators, Qt::SkipEmptyParts).join(QStringLiteral(" OR ")).toUtf8();
}

void SearchableResourceModel::search(const QString &text, const QList<Category> &excluded)
{
    ResourceQuery query;
    query.method = ResourceQuery::Keywords;
    query.keywords = keywordQuery(text);
    for (const Category &category : excluded)
        query.excludedCategoryIds.append(category.id);
    startQuery(query);
}

void SearchableResourceModel::browseCategory(int32_t categoryId)
{
    ResourceQuery query;
    query.method = ResourceQuery::Category;
    query.categoryId = categoryId;
    startQuery(query);
}

void SearchableResourceModel::browseTag(int32_t tagId)
{
    ResourceQuery query;
    query.method = ResourceQuery::Tag;
    query.tagId = tagId;
    startQuery(query);
}

void SearchableResourceModel::startQuery(const ResourceQuery &query)
{
    ++*m_generation;
    dropRows();
    m_query = query;
    m_total = -1;
    m_ended = false;
    // Without a handle, or for keywords that leave no words, the query ends at once with no rows
    // and a total of 0.
    const bool runnable
        = repository() && !(query.method == ResourceQuery::Keywords && query.keywords.isEmpty());
    if (!runnable) {
        m_total = 0;
        finishQuery();
        return;
    }
    requestNextPage();
}

void SearchableResourceModel::requestNextPage()
{
    const quint64 generation = m_generation->load();
    const ResourceQuery query = m_query;
    // The next page starts after the rows already held; values are copied into the lambda so the
    // worker thread reads no model member.
    const int offset = int(loadedRows());
    const int wanted = m_maxResults;
    ResourceQueryWorker *worker = m_worker;
    setLoading(true);
    QMetaObject::invokeMethod(
        m_worker,
        [worker, generation, query, offset, wanted] {
            worker->loadPage(generation, query, offset, wanted);
        },
        Qt::QueuedConnection);
}

void SearchableResourceModel::requestCount()
{
    const quint64 generation = m_generation->load();
    std::shared_ptr<const std::atomic<quint64>> currentGeneration = m_generation;
    const ResourceQuery query = m_query;
    const QString path = m_repositoryPath;
    // The destructor waits for the pool, and an answer still queued for a destroyed model is
    // discarded with it.
    m_countPool->start([this, generation, currentGeneration, query, path] {
        // Checked on the pool thread, so a count queued behind an abandoned one opens no handle.
        if (generation != currentGeneration->load())
            return;
        pdrRepository *repository = RepositoryConnection::openVerified(path);
        const int total = ResourceQueryWorker::count(repository, query);
        pdrClose(repository);
        QMetaObject::invokeMethod(
            this, [this, generation, total] { totalCounted(generation, total); },
            Qt::QueuedConnection);
    });
}

void SearchableResourceModel::finishQuery()
{
    m_ended = true;
    setLoading(false);
}

void SearchableResourceModel::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged(loading);
}

bool SearchableResourceModel::canFetchMore(const QModelIndex &parent) const
{
    if (parent.isValid() || m_loading || m_ended)
        return false;
    // A total of -1 means not counted yet, so fetching goes on until a short page or the count
    // stops it.
    return m_total < 0 || loadedRows() < m_total;
}

void SearchableResourceModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        requestNextPage();
}

void SearchableResourceModel::pageLoaded(quint64 generation, int offset, int wanted,
                                         const QList<ResourceItem> &rows)
{
    // An answer of an old query, or for an offset other than the rows now held, is dropped.
    if (generation != m_generation->load() || offset != loadedRows())
        return;
    appendRows(rows);
    // A short first page already tells the total; after a full one the total is counted once,
    // while the view goes on loading pages.
    if (offset == 0 && rows.size() == wanted)
        requestCount();
    if (rows.size() < wanted) {
        // The repository had fewer rows than counted (or the read failed): the query ends here.
        m_total = int(loadedRows());
        finishQuery();
        return;
    }
    // With pages of 5 and a count of 10, after the second full page 10 rows are held and the query
    // ends without asking for a third.
    if (m_total >= 0 && loadedRows() >= m_total) {
        m_total = int(loadedRows());
        finishQuery();
        return;
    }
    setLoading(false);
}

void SearchableResourceModel::totalCounted(quint64 generation, int total)
{
    if (generation != m_generation->load() || m_ended)
        return;
    // The total never drops below the rows already shown; while a page is pending, pageLoaded
    // decides the end instead.
    m_total = qMax(total, int(loadedRows()));
    if (!m_loading && loadedRows() >= m_total)
        finishQuery();
}
