#pragma once

#include "resourceitem.h"
#include "resourcequery.h"
#include "tag.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

struct pdrRepository;

// Runs the queries of one list (resources or tags) on a thread of its own, with its own repository
// handle (a handle must not be shared between threads). Every request carries the generation of the
// query it belongs to; requests of an older generation than the list's current one are skipped
// without touching the repository.
class ResourceQueryWorker : public QObject
{
    Q_OBJECT

public:
    explicit ResourceQueryWorker(std::shared_ptr<std::atomic<quint64>> currentGeneration);
    ~ResourceQueryWorker() override;

    // The number of results of the query in the repository (0 with no handle).
    static int32_t count(pdrRepository *repository, const ResourceQuery &query);

public Q_SLOTS:
    // Closes the current handle and opens the named file; an empty path leaves none open.
    void openRepository(const QString &path);
    // Loads `wanted` rows from `offset`.
    void loadPage(quint64 generation, const ResourceQuery &query, int offset, int wanted);
    // Loads `wanted` tags in case-blind text order from `offset`.
    void loadTags(quint64 generation, int offset, int wanted);

Q_SIGNALS:
    void pageLoaded(quint64 generation, int offset, int wanted, const QList<ResourceItem> &rows);
    void tagsLoaded(quint64 generation, int offset, int wanted, const QList<Tag> &tags);

private:
    bool isCurrent(quint64 generation) const { return generation == m_currentGeneration->load(); }
    QList<ResourceItem> page(const ResourceQuery &query, int offset, int wanted);

    std::shared_ptr<std::atomic<quint64>> m_currentGeneration;
    pdrRepository *m_repository = nullptr;
};
