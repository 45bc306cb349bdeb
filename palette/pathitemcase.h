#pragma once

#include "items/itembuilder.h"

#include <QWidget>

#include <memory>
#include <vector>

class PathItemShelf;
class QAbstractButton;
class QButtonGroup;
class QGraphicsItem;
class QHBoxLayout;
class QListView;
class QModelIndex;
class QVBoxLayout;

// The item palette: a column of group buttons beside the entries of the chosen group. A
// double-click on an entry builds its item and hands it on through itemCreated; an entry
// dragged onto a poster is built there by the view. The Clip Art group shows the symbols
// browser, whose symbols reach itemCreated the same way.
class PathItemCase : public QWidget
{
    Q_OBJECT

public:
    explicit PathItemCase(QWidget *parent = nullptr);
    ~PathItemCase() override;

    QListView *listView() const { return m_listView; }
    PathItemShelf *shelf(const QString &objectName) const;

Q_SIGNALS:
    void itemCreated(QGraphicsItem *item);

public Q_SLOTS:
    void onGroupButtonClicked(QAbstractButton *button);
    void on_listView_doubleClicked(const QModelIndex &index);
    void refreshStockTextThumbs();

private:
    PathItemShelf *addShelf(const char *objectName, const QString &text, const QString &icon);
    void addEntry(PathItemShelf *shelf, std::unique_ptr<ItemBuilder> builder);
    void fillGroups();

    QHBoxLayout *m_horizontalLayout;
    QVBoxLayout *m_verticalLayout;
    QListView *m_listView;
    QButtonGroup *m_buttonGroup;
    PathItemShelf *m_currentShelf = nullptr;
    PathItemShelf *m_textShelf = nullptr;
    // The entries of every group; the shelves' models and the drag data only point to them.
    std::vector<std::unique_ptr<ItemBuilder>> m_builders;
};
