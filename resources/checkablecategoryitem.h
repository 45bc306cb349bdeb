#pragma once

#include "categoryitem.h"

#include <Qt>

// A category node with a check box; checked when made.
class CheckableCategoryItem : public CategoryItem
{
public:
    using CategoryItem::CategoryItem;

    Qt::CheckState checkState() const { return m_checkState; }
    void setCheckState(Qt::CheckState state) { m_checkState = state; }

private:
    Qt::CheckState m_checkState = Qt::Checked;
};
