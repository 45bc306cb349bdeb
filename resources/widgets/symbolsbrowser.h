#pragma once

#include <QWidget>

class CheckableCategoryItemModel;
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
// categories ticked in the filter tree, and inserts the symbol that is activated. A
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

private:
    void buildForm();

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
    QLabel *m_status = nullptr;
};
