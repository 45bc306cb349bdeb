/*
 * Presents a flat list of item builder pointers as the rows of a Qt list model. Each row supplies
 * a label, an icon and a tool tip, and dragged rows are packed into PathItemBuilderMimeData. Rows
 * are only ever added at the end through appendBuilder. builder() is the bounds-checked lookup
 * shared by data, mimeData and refreshIcon, so an out-of-range row gives null rather than a bad
 * access.
 */
#include "palette/pathitembuildermodel.h"

#include "items/itembuilder.h"
#include "items/pathitembuildermimedata.h"
#include "palette/buildericon.h"

PathItemBuilderModel::PathItemBuilderModel(QObject *parent)
    : QAbstractListModel(parent)
{}

int PathItemBuilderModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so any valid parent reports zero rows.
    return parent.isValid() ? 0 : int(m_builders.size());
}

QVariant PathItemBuilderModel::data(const QModelIndex &index, int role) const
{
    ItemBuilder *entry = index.isValid() ? builder(index.row()) : nullptr;
    if (!entry)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // An empty label returns an invalid QVariant, so the row gives no display text rather than
        // an empty string.
        return entry->label().isEmpty() ? QVariant() : QVariant(entry->label());
    case Qt::DecorationRole:
        return builderIcon(*entry);
    case Qt::ToolTipRole:
        return entry->toolTip();
    default:
        return {};
    }
}

Qt::ItemFlags PathItemBuilderModel::flags(const QModelIndex &index) const
{
    if (index.isValid())
        return Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled;
    // The invalid index stands for the list as a whole and only reports that it accepts drops.
    return Qt::ItemIsDropEnabled;
}

QStringList PathItemBuilderModel::mimeTypes() const
{
    return QAbstractListModel::mimeTypes() << PathItemBuilderMimeData::formatName;
}

QMimeData *PathItemBuilderModel::mimeData(const QModelIndexList &indexes) const
{
    QList<const ItemBuilder *> listed;
    for (const QModelIndex &index : indexes) {
        if (const ItemBuilder *entry = index.isValid() ? builder(index.row()) : nullptr)
            listed.append(entry);
    }
    // Invalid and out-of-range indexes are skipped, so the mime data may carry fewer builders than
    // indexes, or none at all.
    return new PathItemBuilderMimeData(listed);
}

void PathItemBuilderModel::appendBuilder(ItemBuilder *builder)
{
    const int row = int(m_builders.size());
    // The new row's number is the old count, e.g. with 3 builders it is row 3; attached views are
    // told before and after the append.
    beginInsertRows(QModelIndex(), row, row);
    m_builders.append(builder);
    endInsertRows();
}

ItemBuilder *PathItemBuilderModel::builder(int row) const
{
    return row >= 0 && row < m_builders.size() ? m_builders.at(row) : nullptr;
}

void PathItemBuilderModel::refreshIcon(int row)
{
    if (ItemBuilder *entry = builder(row)) {
        // The icon is cleared before builderIcon is called on the entry, and the returned icon is
        // dropped. No dataChanged is emitted, so callers repaint the view themselves, as
        // refreshStockTextThumbs does.
        entry->setIcon(QIcon());
        builderIcon(*entry);
    }
}
