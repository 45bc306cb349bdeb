#pragma once

#include "tag.h"

#include <QAbstractListModel>
#include <QList>

#include <atomic>
#include <memory>

class QThread;
class ResourceQueryWorker;
struct pdrRepository;

// The repository's tags in case-blind text order, loaded a batch at a time as a view scrolls.
// Sorting every tag for each batch takes long in a large repository, so the batches are read on
// a worker thread with its own handle, like the resource lists; the count is read at once. The
// display and edit roles give a tag's text, the user role its id. A batch shorter than asked
// ends the list, whatever the count said.
class TagItemModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)

public:
    static constexpr int BatchSize = 5;

    explicit TagItemModel(QObject *parent = nullptr);
    ~TagItemModel() override;

    // Drops every row and counts the tags of the handle (none with a null handle).
    void setRepository(pdrRepository *repository);
    int total() const { return m_total; }
    bool isLoading() const { return m_loading; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

Q_SIGNALS:
    void loadingChanged(bool loading);

private:
    void tagsLoaded(quint64 generation, int offset, int wanted, const QList<Tag> &tags);
    void setLoading(bool loading);

    QList<Tag> m_rows;
    int m_total = 0;
    bool m_loading = false;
    std::shared_ptr<std::atomic<quint64>> m_generation;
    QThread *m_thread = nullptr;
    ResourceQueryWorker *m_worker = nullptr;
};
