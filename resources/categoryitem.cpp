/*
 * Keeps a node's child list and parent link in step: inserting sets the child's parent, and row()
 * searches the parent's list.
 */
#include "categoryitem.h"

CategoryItem *CategoryItem::child(int row) const
{
    // An out-of-range row gives null rather than failing an assertion.
    return row >= 0 && row < m_children.size() ? m_children.at(row) : nullptr;
}

int CategoryItem::row() const
{
    // The root, having no parent, reports row 0; the search is linear in the number of siblings.
    return m_parent ? int(m_parent->m_children.indexOf(this)) : 0;
}

void CategoryItem::appendChild(CategoryItem *child)
{
    insertChild(int(m_children.size()), child);
}

void CategoryItem::insertChild(int row, CategoryItem *child)
{
    child->m_parent = this;
    m_children.insert(row, child);
}
