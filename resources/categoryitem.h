#pragma once

#include "category.h"

#include <QList>

// One node of the category tree: its category, its parent node and its children in row order.
// The model owns every node; a node does not delete its children.
class CategoryItem
{
public:
    explicit CategoryItem(const Category &category)
        : m_category(category)
    {}
    virtual ~CategoryItem() = default;

    const Category &category() const { return m_category; }
    CategoryItem *parent() const { return m_parent; }
    const QList<CategoryItem *> &children() const { return m_children; }
    CategoryItem *child(int row) const;
    int row() const;

    void appendChild(CategoryItem *child);
    void insertChild(int row, CategoryItem *child);

private:
    Category m_category;
    CategoryItem *m_parent = nullptr;
    QList<CategoryItem *> m_children;
};
