#pragma once

#include "categoryitemmodel.h"

class CheckableCategoryItem;

// The category tree with a check box on every row and a "(Select All)" row on top. Checking or
// unchecking a row carries the state down to its descendants and up to its ancestors.
class CheckableCategoryItemModel : public CategoryItemModel
{
    Q_OBJECT

public:
    using CategoryItemModel::CategoryItemModel;

    // Every category not fully checked, each before its descendants, "(Select All)" left out.
    QList<Category> uncheckedCategories() const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

protected:
    CategoryItem *createItem(const Category &category) const override;
    void treeBuilt() override;

private:
    void setState(CheckableCategoryItem *item, Qt::CheckState state);
    void setDescendants(CheckableCategoryItem *item, Qt::CheckState state);
    void updateAncestors(CheckableCategoryItem *item);
    CheckableCategoryItem *selectAllItem() const;
    bool isSelectAll(const CategoryItem *item) const;
    void collectUnchecked(const CategoryItem *item, QList<Category> &unchecked) const;
};
