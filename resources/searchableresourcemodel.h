#pragma once

#include "category.h"
#include "resourcemodel.h"
#include "resourcequery.h"

#include <atomic>
#include <memory>

class QThread;
class QThreadPool;
class ResourceQueryWorker;

// A resource list filled by a query (keywords, a category or a tag) one page at a time, as a
// view scrolls. The queries run on a worker thread with its own repository handle, so a broad
// search never freezes the window; each result is tagged with the query it answers and results
// of an abandoned query are dropped. The total is counted once per query, apart from the pages:
// each count runs on a small pool of threads with a handle of its own, so neither the pages nor
// the count of a new query wait for the count of an abandoned one. A page shorter than asked
// ends the query whatever the count said.
class SearchableResourceModel : public ResourceModel
{
    Q_OBJECT
    Q_PROPERTY(int maxResults READ maxResults WRITE setMaxResults)
    Q_PROPERTY(int searchMethod READ searchMethod)
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)

public:
    explicit SearchableResourceModel(QObject *parent = nullptr);
    ~SearchableResourceModel() override;

    int maxResults() const { return m_maxResults; }
    void setMaxResults(int pageSize) { m_maxResults = qMax(1, pageSize); }
    int searchMethod() const { return m_query.method; }
    // The number of results of the current query; -1 while it is being counted.
    int total() const { return m_total; }
    bool isLoading() const { return m_loading; }

    void setRepository(pdrRepository *repository) override;

    // Each drops the current rows and starts loading the first page. An empty keyword text
    // runs no query.
    void search(const QString &text, const QList<Category> &excluded = {});
    void browseCategory(int32_t categoryId);
    void browseTag(int32_t tagId);

    // The words of a keyword text, split at runs of non-word characters (letters of every
    // script are word characters), joined by " OR ", in UTF-8.
    static QByteArray keywordQuery(const QString &text);

    // The threads the counts run on.
    QThreadPool *countPool() const { return m_countPool; }
    static constexpr int CountThreads = 2;

    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

Q_SIGNALS:
    void loadingChanged(bool loading);

private:
    void startQuery(const ResourceQuery &query);
    void requestNextPage();
    void requestCount();
    void finishQuery();
    void setLoading(bool loading);
    void pageLoaded(quint64 generation, int offset, int wanted, const QList<ResourceItem> &rows);
    void totalCounted(quint64 generation, int total);

    int m_maxResults = 5;
    ResourceQuery m_query;
    int m_total = 0;
    bool m_loading = false;
    bool m_ended = true;
    std::shared_ptr<std::atomic<quint64>> m_generation;
    QThread *m_thread = nullptr;
    ResourceQueryWorker *m_worker = nullptr;
    QThreadPool *m_countPool = nullptr;
    QString m_repositoryPath;
};
