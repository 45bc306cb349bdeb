#include "tagitemmodel.h"

#include <artbank.h>

TagItemModel::TagItemModel(QObject *parent)
    : QAbstractListModel(parent)
{}

void TagItemModel::setRepository(pdrRepository *repository)
{
    beginResetModel();
    m_rows.clear();
    m_repository = repository;
    m_total = repository ? qMax(pdrGetTagCount(repository), 0) : 0;
    endResetModel();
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
    return !parent.isValid() && m_repository && m_rows.size() < m_total;
}

void TagItemModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    pdrTag **tags = nullptr;
    const int32_t found
        = qMax(pdrGetTagsBatch(m_repository, BatchSize, int32_t(m_rows.size()), &tags), 0);
    QList<Tag> batch;
    for (int32_t i = 0; i < found; ++i) {
        if (tags[i])
            batch.append(Tag{tags[i]->id, QString::fromUtf8(tags[i]->text)});
    }
    pdrFreeTags(tags, found);
    if (!batch.isEmpty()) {
        const int first = int(m_rows.size());
        beginInsertRows(QModelIndex(), first, first + int(batch.size()) - 1);
        m_rows.append(batch);
        endInsertRows();
    }
    if (batch.size() < BatchSize)
        m_total = int(m_rows.size());
}
