#pragma once

#include <QStyledItemDelegate>

// Fills the read-only labels of a resource's property sheet from a resource model: a list value
// (the categories) is joined with " | ". Nothing is ever written back.
class ResourcesModelFormDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override {}
};
