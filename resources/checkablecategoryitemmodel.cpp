/*
 * Adds check boxes to the category tree, with a "(Select All)" row placed first under the root
 * after each load. Setting a check state cascades: down through every descendant, up to recompute
 * each ancestor, and onto the Select All row, whose own change sets every top row and its subtree.
 * Each change emits dataChanged for its row. createItem() and treeBuilt() make only checkable
 * nodes, which the static casts below rely on.
 */
#include "checkablecategoryitemmodel.h"

#include "checkablecategoryitem.h"

namespace {

// The "(Select All)" row's own category: no repository id can be 0, and its parent marks it.
constexpr int32_t SelectAllParentId = -2;

CheckableCategoryItem *checkable(CategoryItem *item)
{
    // Holds because every node but the root is made as a CheckableCategoryItem, and the root is
    // never cast.
    return static_cast<CheckableCategoryItem *>(item);
}

} // namespace

CategoryItem *CheckableCategoryItemModel::createItem(const Category &category) const
{
    return new CheckableCategoryItem(category);
}

void CheckableCategoryItemModel::treeBuilt()
{
    // Id 0 and parent SelectAllParentId; being a direct child of the root, it never goes through
    // the id lookup of loadCategories().
    auto *selectAll = new CheckableCategoryItem(Category{0, tr("(Select All)"), SelectAllParentId});
    adoptItem(selectAll);
    // Adopted so the next reset frees it; inserted at row 0 so it heads the list.
    rootItem()->insertChild(0, selectAll);
}

CheckableCategoryItem *CheckableCategoryItemModel::selectAllItem() const
{
    CategoryItem *first = rootItem()->child(0);
    // The parent id marker is checked, so a first row that is not Select All gives null.
    return first && first->category().parentId == SelectAllParentId ? checkable(first) : nullptr;
}

bool CheckableCategoryItemModel::isSelectAll(const CategoryItem *item) const
{
    return item && item == selectAllItem();
}

QVariant CheckableCategoryItemModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::CheckStateRole) {
        CategoryItem *item = itemFromIndex(index);
        // Given as an int, as views expect for the check state role.
        return item ? QVariant(int(checkable(item)->checkState())) : QVariant();
    }
    return CategoryItemModel::data(index, role);
}

Qt::ItemFlags CheckableCategoryItemModel::flags(const QModelIndex &index) const
{
    if (!itemFromIndex(index))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

bool CheckableCategoryItemModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole)
        return CategoryItemModel::setData(index, value, role);
    CategoryItem *item = itemFromIndex(index);
    if (!item)
        return false;
    const int state = value.toInt();
    // The clicked row takes the new state first, whatever its kind.
    setState(checkable(item), Qt::CheckState(state));
    // Select All sets every top row and its whole subtree to its own state.
    if (isSelectAll(item)) {
        for (CategoryItem *top : rootItem()->children()) {
            if (top == item)
                continue;
            setState(checkable(top), Qt::CheckState(state));
            setDescendants(checkable(top), Qt::CheckState(state));
        }
    } else if (state == Qt::Unchecked) {
        setDescendants(checkable(item), Qt::Unchecked);
        updateAncestors(checkable(item));
        // Any uncheck leaves Select All partially checked, whatever the other rows now hold.
        if (CheckableCategoryItem *selectAll = selectAllItem())
            setState(selectAll, Qt::PartiallyChecked);
    } else if (state == Qt::Checked) {
        setDescendants(checkable(item), Qt::Checked);
        updateAncestors(checkable(item));
        CheckableCategoryItem *selectAll = selectAllItem();
        // Select All becomes checked only when no category anywhere is left unchecked; otherwise
        // it keeps its state.
        if (selectAll && uncheckedCategories().isEmpty())
            setState(selectAll, Qt::Checked);
    }
    return true;
}

void CheckableCategoryItemModel::setState(CheckableCategoryItem *item, Qt::CheckState state)
{
    item->setCheckState(state);
    const QModelIndex index = indexOfItem(item);
    // One signal per row changed, the subtree included.
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
}

void CheckableCategoryItemModel::setDescendants(CheckableCategoryItem *item, Qt::CheckState state)
{
    for (CategoryItem *child : item->children()) {
        setState(checkable(child), state);
        // Depth first, so a whole subtree takes the state.
        setDescendants(checkable(child), state);
    }
}

void CheckableCategoryItemModel::updateAncestors(CheckableCategoryItem *item)
{
    // Walks up to, but not including, the root, which has no check box.
    for (CategoryItem *ancestor = item->parent(); ancestor && ancestor != rootItem();
         ancestor = ancestor->parent()) {
        // An ancestor reached from a child has at least one child, so constFirst() is safe here.
        const Qt::CheckState first = checkable(ancestor->children().constFirst())->checkState();
        bool allSame = true;
        for (CategoryItem *child : ancestor->children())
            allSame = allSame && checkable(child)->checkState() == first;
        // Children all checked give checked, all unchecked give unchecked; a mix, or all partially
        // checked, gives partially checked.
        const bool settled = allSame && first != Qt::PartiallyChecked;
        setState(checkable(ancestor), settled ? first : Qt::PartiallyChecked);
    }
}

QList<Category> CheckableCategoryItemModel::uncheckedCategories() const
{
    QList<Category> unchecked;
    for (const CategoryItem *top : rootItem()->children())
        collectUnchecked(top, unchecked);
    return unchecked;
}

void CheckableCategoryItemModel::collectUnchecked(const CategoryItem *item,
                                                  QList<Category> &unchecked) const
{
    // Partially checked counts as unchecked; the Select All row is never listed.
    if (!isSelectAll(item)
        && static_cast<const CheckableCategoryItem *>(item)->checkState() != Qt::Checked)
        unchecked.append(item->category());
    for (const CategoryItem *child : item->children())
        collectUnchecked(child, unchecked);
}
