/*
 * Builds a tree model from the repository's categories. readCategories() copies the library's
 * records, wellFormed() filters and orders them, and loadCategories() hangs each one under its
 * parent inside a model reset, with virtual hooks for subclasses to make their own nodes and add
 * rows. The model owns the root through m_root and every other node through m_items. Indexes carry
 * raw node pointers, so nodes must stay alive until the next reset.
 */
#include "categoryitemmodel.h"

#include "categoryitem.h"

#include <artbank.h>

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

QList<Category> readCategories(pdrRepository *repository)
{
    QList<Category> categories;
    if (!repository)
        return categories;
    pdrCategory **records = nullptr;
    // Entries that are null are skipped; names are copied into QString before the records are
    // freed.
    const int32_t count = pdrGetCategories(repository, &records);
    for (int32_t i = 0; i < count; ++i) {
        if (records[i])
            categories.append(Category{records[i]->id, QString::fromUtf8(records[i]->name),
                                       records[i]->parentId});
    }
    pdrFreeCategories(records, count);
    return categories;
}

} // namespace

CategoryItemModel::CategoryItemModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_root(std::make_unique<CategoryItem>(Category{0, QString(), -1}))
{}

CategoryItemModel::~CategoryItemModel()
{
    // The root goes with m_root.
    qDeleteAll(m_items);
}

QList<Category> CategoryItemModel::wellFormed(const QList<Category> &categories)
{
    QHash<int32_t, Category> byId;
    for (const Category &category : categories) {
        // The first of duplicate ids is kept; ids of 0 or below are dropped.
        if (category.id > 0 && !byId.contains(category.id))
            byId.insert(category.id, category);
    }
    // Depth below the root: 1 for a top category, -1 when the chain never reaches the root.
    QHash<int32_t, int> depth;
    for (auto it = byId.cbegin(); it != byId.cend(); ++it) {
        QList<int32_t> chain;
        QSet<int32_t> onChain;
        int32_t id = it.key();
        int reached = 0;
        // The walk stops at id 0 (the top), at an id whose depth is already known, or at a missing
        // parent or a cycle, which mark the chain -1.
        while (id != 0) {
            if (depth.contains(id)) {
                reached = depth.value(id);
                break;
            }
            if (!byId.contains(id) || onChain.contains(id)) {
                reached = -1;
                break;
            }
            chain.append(id);
            onChain.insert(id);
            id = byId.value(id).parentId;
        }
        // Depths are given from the top down. With 5 (parent 0) and 7 (parent 5), starting at 7:
        // chain [7, 5] reaches 0, so 5 gets 1 and 7 gets 2. With 9 (parent 9) the chain [9] meets
        // itself, so 9 gets -1.
        for (qsizetype i = chain.size() - 1; i >= 0; --i) {
            reached = reached < 0 ? -1 : reached + 1;
            depth.insert(chain.at(i), reached);
        }
    }
    QList<Category> kept;
    for (const Category &category : std::as_const(byId)) {
        // Every kept id has a depth by now; only positive ones reach the top.
        if (depth.value(category.id) > 0)
            kept.append(category);
    }
    // Parents before children; siblings by name, so the tree reads the same on every load.
    std::sort(kept.begin(), kept.end(), [&depth](const Category &a, const Category &b) {
        const int depthA = depth.value(a.id);
        const int depthB = depth.value(b.id);
        if (depthA != depthB)
            return depthA < depthB;
        const int byName = a.name.compare(b.name, Qt::CaseInsensitive);
        // The id breaks name ties, so the order is total and the same on every load.
        return byName != 0 ? byName < 0 : a.id < b.id;
    });
    return kept;
}

void CategoryItemModel::loadCategories(pdrRepository *repository)
{
    // The reset begins before the nodes are deleted, so views drop their indexes first.
    beginResetModel();
    releaseTree();
    QHash<int32_t, CategoryItem *> items;
    // Key 0 finds the root for every top category.
    items.insert(0, m_root.get());
    for (const Category &category : wellFormed(readCategories(repository))) {
        CategoryItem *item = createItem(category);
        m_items.append(item);
        items.insert(category.id, item);
        // Parents come before children in wellFormed()'s order, so the parent's node is already in
        // the hash.
        items.value(category.parentId)->appendChild(item);
    }
    // Runs inside the reset, so rows added by a subclass appear with the rest.
    treeBuilt();
    endResetModel();
}

void CategoryItemModel::releaseTree()
{
    qDeleteAll(m_items);
    m_items.clear();
    // A new root drops the old root's child list, which still pointed at the deleted nodes.
    m_root = std::make_unique<CategoryItem>(Category{0, QString(), -1});
}

CategoryItem *CategoryItemModel::createItem(const Category &category) const
{
    return new CategoryItem(category);
}

CategoryItem *CategoryItemModel::itemFromIndex(const QModelIndex &index) const
{
    // An index from another model gives null rather than a pointer of the wrong type.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<CategoryItem *>(index.internalPointer());
}

QModelIndex CategoryItemModel::indexOfItem(const CategoryItem *item) const
{
    // The root and any parentless node map to the invalid index, as the view's top level.
    if (!item || item == m_root.get() || !item->parent())
        return QModelIndex();
    return createIndex(item->row(), 0, const_cast<CategoryItem *>(item));
}

QModelIndex CategoryItemModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0)
        return QModelIndex();
    // An invalid parent stands for the root.
    const CategoryItem *parentItem = parent.isValid() ? itemFromIndex(parent) : m_root.get();
    CategoryItem *child = parentItem ? parentItem->child(row) : nullptr;
    return child ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex CategoryItemModel::parent(const QModelIndex &index) const
{
    const CategoryItem *item = itemFromIndex(index);
    return item ? indexOfItem(item->parent()) : QModelIndex();
}

int CategoryItemModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children.
    if (parent.column() > 0)
        return 0;
    const CategoryItem *item = parent.isValid() ? itemFromIndex(parent) : m_root.get();
    return item ? int(item->children().size()) : 0;
}

int CategoryItemModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant CategoryItemModel::data(const QModelIndex &index, int role) const
{
    const CategoryItem *item = itemFromIndex(index);
    if (!item)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return item->category().name;
    // The user role gives the id, which views can use to find the repository category.
    case Qt::UserRole:
        return item->category().id;
    default:
        return QVariant();
    }
}

QVariant CategoryItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return tr("Category");
    return QVariant();
}
