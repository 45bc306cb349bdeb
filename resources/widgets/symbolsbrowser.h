#pragma once

#include <QWidget>

class CheckableCategoryItemModel;
class QAction;
class QGraphicsItem;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QSplitter;
class QToolButton;
class QTreeView;
class SearchableResourceModel;
struct pdrRepository;

// The clip art panel: searches the repository named by the settings by keywords, within the
// categories ticked in the filter tree, and inserts the symbol that is activated (double-click
// or Return) or chosen with the context menu; symbols can also be dragged onto a poster. When no
// repository is set or it cannot be opened, the panel says so in place of the list. A
// self-contained widget that the item palette hosts.
class SymbolsBrowser : public QWidget
{
    Q_OBJECT

public:
    explicit SymbolsBrowser(QWidget *parent = nullptr);
    ~SymbolsBrowser() override;

    bool filtersEnabled() const { return m_filtersEnabled; }
    bool hasRepository() const { return m_repository; }

Q_SIGNALS:
    void symbolCreated(QGraphicsItem *item);

public Q_SLOTS:
    // Reopens the repository named by the settings (the argument is not used).
    void setRepository(const QString &path = QString());
    // Searches the words of the search field; with the filters shown, only in ticked
    // categories, with them hidden in every category.
    void search();
    void setFiltersEnabled(bool enabled);

private Q_SLOTS:
    void on_lvSymbols_activated(const QModelIndex &index);
    void on_lvSymbols_customContextMenuRequested(const QPoint &position);
    void on_actInsert_triggered();

private:
    void buildForm();
    void showRepositoryState(const QString &path);
    void showSearchState(bool loading);
    void insertSymbol(int row);

    pdrRepository *m_repository = nullptr;
    CheckableCategoryItemModel *m_categories = nullptr;
    SearchableResourceModel *m_symbols = nullptr;
    bool m_filtersEnabled = true;

    QToolButton *m_btnFilter = nullptr;
    QLineEdit *m_txtSearch = nullptr;
    QToolButton *m_btnSearch = nullptr;
    QGroupBox *m_gbFilters = nullptr;
    QSplitter *m_splitFilterSymbols = nullptr;
    QLabel *m_lblCategories = nullptr;
    QTreeView *m_tvCategories = nullptr;
    QListView *m_lvSymbols = nullptr;
    QAction *m_actInsert = nullptr;
    QLabel *m_emptyState = nullptr;
    QLabel *m_status = nullptr;
};
