#pragma once

#include "category.h"

#include <QAbstractItemModel>
#include <QList>

#include <memory>

class CategoryItem;
struct pdrRepository;

// The category tree of a repository, one column headed "Category". Only categories whose parent
// chain reaches a top category are shown: orphans, cycles and ids of 0 or below are left out.
// The user role gives a category's id.
class CategoryItemModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit CategoryItemModel(QObject *parent = nullptr);
    ~CategoryItemModel() override;

    // Rebuilds the tree from the repository; a null handle leaves the tree empty.
    void loadCategories(pdrRepository *repository);

    CategoryItem *itemFromIndex(const QModelIndex &index) const;
    QModelIndex indexOfItem(const CategoryItem *item) const;

    QModelIndex index(int row, int column,
                      const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Keeps only the categories whose parent chain reaches the top without a cycle, in an order
    // where every parent comes before its children.
    static QList<Category> wellFormed(const QList<Category> &categories);

protected:
    virtual CategoryItem *createItem(const Category &category) const;
    // Called inside the reset, after the tree is built, so subclasses can add rows of their own.
    virtual void treeBuilt() {}
    CategoryItem *rootItem() const { return m_root.get(); }
    // Takes ownership of a node added by a subclass.
    void adoptItem(CategoryItem *item) { m_items.append(item); }

private:
    void releaseTree();

    std::unique_ptr<CategoryItem> m_root;
    QList<CategoryItem *> m_items; // every node but the root; owned
};
