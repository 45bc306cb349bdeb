/*
 * Keeps the tag rows on the GUI thread while a worker moved to its own thread runs the queries.
 * setRepository resets the rows and queues the path to the worker, fetchMore queues a request for
 * the next batch, and the worker's tagsLoaded signal brings the batch back to be appended. A
 * generation counter shared with the worker is bumped on every reset and at destruction, so
 * tagsLoaded can drop a batch asked for before the latest reset. Only one batch is requested at a
 * time, because canFetchMore refuses while loading is set.
 */
#include "tagitemmodel.h"

#include "resourcequeryworker.h"

#include <artbank.h>

#include <QFile>
#include <QThread>

TagItemModel::TagItemModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_generation(std::make_shared<std::atomic<quint64>>(0))
    , m_thread(new QThread)
    , m_worker(new ResourceQueryWorker(m_generation))
{
    m_thread->setObjectName(QStringLiteral("TagQueries"));
    // The worker is built without a parent so it can move to the thread; the destructor deletes it
    // only after the thread has stopped.
    m_worker->moveToThread(m_thread);
    connect(m_worker, &ResourceQueryWorker::tagsLoaded, this, &TagItemModel::tagsLoaded);
    m_thread->start();
}

TagItemModel::~TagItemModel()
{
    // Bumping the generation first makes any batch still in flight stale; quit and wait then stop
    // the thread before the worker is deleted.
    ++*m_generation;
    m_thread->quit();
    m_thread->wait();
    delete m_worker;
    delete m_thread;
}

void TagItemModel::setRepository(pdrRepository *repository)
{
    ++*m_generation;
    beginResetModel();
    m_rows.clear();
    // A negative count from the library is treated as no tags.
    m_total = repository ? qMax(pdrGetTagCount(repository), 0) : 0;
    endResetModel();
    setLoading(false);
    const QString path
        = repository ? QFile::decodeName(pdrGetRepositoryPath(repository)) : QString();
    ResourceQueryWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        m_worker, [worker, path] { worker->openRepository(path); }, Qt::QueuedConnection);
}

int TagItemModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TagItemModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() != 0)
        return QVariant();
    const Tag &tag = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return tag.text;
    case Qt::UserRole:
        return tag.id;
    default:
        return QVariant();
    }
}

bool TagItemModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_loading && m_rows.size() < m_total;
}

void TagItemModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // The generation and offset travel with the request and come back in tagsLoaded, where both
    // are checked.
    const quint64 generation = m_generation->load();
    const int offset = int(m_rows.size());
    ResourceQueryWorker *worker = m_worker;
    setLoading(true);
    QMetaObject::invokeMethod(
        m_worker, [worker, generation, offset] { worker->loadTags(generation, offset, BatchSize); },
        Qt::QueuedConnection);
}

void TagItemModel::tagsLoaded(quint64 generation, int offset, int wanted, const QList<Tag> &tags)
{
    // A batch from before a reset, or one that does not start exactly at the current end, is
    // ignored.
    if (generation != m_generation->load() || offset != m_rows.size())
        return;
    if (!tags.isEmpty()) {
        const int first = int(m_rows.size());
        beginInsertRows(QModelIndex(), first, first + int(tags.size()) - 1);
        m_rows.append(tags);
        endInsertRows();
    }
    // Example: with BatchSize 5 and a count of 12, a third batch at offset 10 that holds 1 tag
    // sets the total to 11, and canFetchMore turns false.
    if (tags.size() < wanted)
        m_total = int(m_rows.size());
    setLoading(false);
}

void TagItemModel::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged(loading);
}
