/*
 * A side panel that searches the clip art repository by text, optionally leaving out the
 * categories unchecked in a filter tree, and shows the hits as icons to drag or insert. Like the
 * browser dialog, it owns the repository handle. setRepository opens the handle named by the
 * settings, gives it to both models and closes the old one. showRepositoryState then disables the
 * search controls and replaces the list with an explanatory message when no handle opened. A
 * status line follows the model's loading flag and reports an empty result once a query finishes.
 */
#include "symbolsbrowser.h"

#include "app/config.h"
#include "platform/dialogs.h"
#include "resources/checkablecategoryitemmodel.h"
#include "resources/repositoryconnection.h"
#include "resources/searchableresourcemodel.h"
#include "resources/widgets/symbolinsertion.h"

#include <artbank.h>

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

SymbolsBrowser::SymbolsBrowser(QWidget *parent)
    : QWidget(parent)
    , m_categories(new CheckableCategoryItemModel(this))
    , m_symbols(new SearchableResourceModel(this))
{
    buildForm();
    // This binds on_lvSymbols_* and on_actInsert_triggered by the object names buildForm sets, so
    // it must follow buildForm; the search and filter widgets are connected by hand below.
    QMetaObject::connectSlotsByName(this);
    connect(m_txtSearch, &QLineEdit::returnPressed, this, &SymbolsBrowser::search);
    connect(m_btnSearch, &QToolButton::clicked, this, &SymbolsBrowser::search);
    // toggled keeps m_filtersEnabled and the group box's visibility in step with the button.
    connect(m_btnFilter, &QToolButton::toggled, this, &SymbolsBrowser::setFiltersEnabled);
    connect(m_symbols, &SearchableResourceModel::loadingChanged, this,
            &SymbolsBrowser::showSearchState);
    connect(&Config::instance(), &Config::resourceDBChanged, this, &SymbolsBrowser::setRepository);
    // The first open also shows the empty-state message when no repository is set or it fails to
    // open.
    setRepository();
}

SymbolsBrowser::~SymbolsBrowser()
{
    // The models let go of the handle before it is closed, the same order that setRepository
    // keeps.
    m_categories->loadCategories(nullptr);
    m_symbols->setRepository(nullptr);
    pdrClose(m_repository);
}

void SymbolsBrowser::buildForm()
{
    m_btnFilter = new QToolButton(this);
    m_btnFilter->setObjectName(QStringLiteral("btnFilter"));
    m_btnFilter->setIcon(QIcon(QStringLiteral(":/images/filter.png")));
    m_btnFilter->setToolTip(tr("Filters"));
    m_btnFilter->setCheckable(true);
    // The button starts checked exactly when m_filtersEnabled is set.
    m_btnFilter->setChecked(m_filtersEnabled);
    m_txtSearch = new QLineEdit(this);
    m_txtSearch->setObjectName(QStringLiteral("txtSearch"));
    m_txtSearch->setPlaceholderText(tr("Search..."));
    m_txtSearch->setClearButtonEnabled(true);
    m_btnSearch = new QToolButton(this);
    m_btnSearch->setObjectName(QStringLiteral("btnSearch"));
    m_btnSearch->setIcon(QIcon(QStringLiteral(":/images/search.png")));
    m_btnSearch->setToolTip(tr("Search"));
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(m_btnFilter);
    searchRow->addWidget(m_txtSearch, 1);
    searchRow->addWidget(m_btnSearch);

    m_gbFilters = new QGroupBox(tr("Filters"), this);
    m_gbFilters->setObjectName(QStringLiteral("gbFilters"));
    m_lblCategories = new QLabel(tr("Search these categories..."), m_gbFilters);
    m_lblCategories->setObjectName(QStringLiteral("lblCategories"));
    m_tvCategories = new QTreeView(m_gbFilters);
    m_tvCategories->setObjectName(QStringLiteral("tvCategories"));
    m_tvCategories->setModel(m_categories);
    m_tvCategories->header()->hide();
    auto *filterLayout = new QVBoxLayout(m_gbFilters);
    filterLayout->addWidget(m_lblCategories);
    filterLayout->addWidget(m_tvCategories, 1);

    m_lvSymbols = new QListView(this);
    m_lvSymbols->setObjectName(QStringLiteral("lvSymbols"));
    m_lvSymbols->setViewMode(QListView::IconMode);
    m_lvSymbols->setResizeMode(QListView::Adjust);
    m_lvSymbols->setMovement(QListView::Static);
    m_lvSymbols->setIconSize(QSize(64, 64));
    m_lvSymbols->setUniformItemSizes(true);
    m_lvSymbols->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lvSymbols->setDragEnabled(true);
    m_lvSymbols->setAcceptDrops(false);
    m_lvSymbols->setDragDropMode(QAbstractItemView::DragOnly);
    m_lvSymbols->setModel(m_symbols);
    m_lvSymbols->setContextMenuPolicy(Qt::CustomContextMenu);
    m_actInsert = new QAction(tr("Insert to canvas"), this);
    m_actInsert->setObjectName(QStringLiteral("actInsert"));
    m_actInsert->setToolTip(tr("Insert to canvas"));

    m_splitFilterSymbols = new QSplitter(Qt::Vertical, this);
    m_splitFilterSymbols->setObjectName(QStringLiteral("splitFilterSymbols"));
    m_splitFilterSymbols->addWidget(m_gbFilters);
    m_splitFilterSymbols->addWidget(m_lvSymbols);
    m_splitFilterSymbols->setStretchFactor(1, 1);

    m_emptyState = new QLabel(this);
    m_emptyState->setObjectName(QStringLiteral("lblEmptyState"));
    // Plain text, so a repository path from the settings shows exactly as typed and is never read
    // as markup.
    m_emptyState->setTextFormat(Qt::PlainText);
    m_emptyState->setWordWrap(true);
    m_emptyState->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_emptyState->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Expanding vertically lets the message fill the place of the hidden splitter; both take
    // stretch 1 in the layout.
    m_emptyState->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_emptyState->hide();

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(searchRow);
    layout->addWidget(m_splitFilterSymbols, 1);
    layout->addWidget(m_emptyState, 1);
    layout->addWidget(m_status);
}

void SymbolsBrowser::setRepository(const QString &)
{
    const QString path = Config::instance().resourceDB();
    pdrRepository *previous = m_repository;
    m_repository = RepositoryConnection::openVerified(path);
    m_categories->loadCategories(m_repository);
    m_symbols->setRepository(m_repository);
    pdrClose(previous);
    showRepositoryState(path);
}

void SymbolsBrowser::showRepositoryState(const QString &path)
{
    // A non-null handle is the only test of whether the repository can be used.
    const bool usable = m_repository;
    m_txtSearch->setEnabled(usable);
    m_btnSearch->setEnabled(usable);
    m_btnFilter->setEnabled(usable);
    m_txtSearch->setPlaceholderText(usable ? tr("Search...")
                                           : tr("Repository could not be opened"));
    // Either the splitter or the message is visible, never both.
    m_splitFilterSymbols->setVisible(usable);
    m_emptyState->setVisible(!usable);
    // A status left over from the old repository's query does not apply to the new one.
    m_status->hide();
    if (usable)
        m_emptyState->clear();
    else if (path.isEmpty())
        m_emptyState->setText(tr("No clip art library is set.\n\nChoose one under Tools > "
                                 "Options > General."));
    else
        m_emptyState->setText(tr("The clip art library could not be opened:\n%1\n\nChoose "
                                 "another one under Tools > Options > General.")
                                  .arg(QDir::toNativeSeparators(path)));
}

void SymbolsBrowser::showSearchState(bool loading)
{
    // A finished query that found nothing says so, instead of leaving an empty list.
    const bool nothingFound = !loading && m_symbols->searchMethod() != ResourceQuery::None
                              && m_symbols->rowCount() == 0;
    if (loading)
        m_status->setText(tr("Searching..."));
    else if (nothingFound)
        m_status->setText(tr("No clip art found."));
    // The status is visible only while loading or after an empty result; in any other case the old
    // text stays, but hidden.
    m_status->setVisible(loading || nothingFound);
}

void SymbolsBrowser::search()
{
    // With the filter box turned off, every category is searched, whatever is unchecked in the
    // tree.
    const QList<Category> excluded
        = m_filtersEnabled ? m_categories->uncheckedCategories() : QList<Category>();
    m_symbols->search(m_txtSearch->text(), excluded);
    // Empty text runs no query and leaves nothing to report.
    if (!m_symbols->isLoading())
        m_status->hide();
}

void SymbolsBrowser::setFiltersEnabled(bool enabled)
{
    m_filtersEnabled = enabled;
    m_gbFilters->setVisible(enabled);
    // A direct call with a different state checks the button, which re-enters once through toggled
    // and then stops here because the states match.
    if (m_btnFilter->isChecked() != enabled)
        m_btnFilter->setChecked(enabled);
}

void SymbolsBrowser::on_lvSymbols_activated(const QModelIndex &index)
{
    if (index.isValid())
        insertSymbol(index.row());
}

void SymbolsBrowser::on_lvSymbols_customContextMenuRequested(const QPoint &position)
{
    // The menu acts on the symbol under the pointer; over an empty area it offers nothing.
    const QModelIndex index = m_lvSymbols->indexAt(position);
    // Making the symbol under the pointer current lets the insert action, which reads the
    // selection, act on it.
    if (index.isValid())
        m_lvSymbols->setCurrentIndex(index);
    // Over an empty area the action stays off, even if an earlier symbol is still selected.
    m_actInsert->setEnabled(index.isValid() && SymbolInsertion::selectedRow(m_lvSymbols) >= 0);
    QMenu menu(this);
    menu.addAction(m_actInsert);
    Dialogs::execMenu(&menu, m_lvSymbols->viewport()->mapToGlobal(position));
}

void SymbolsBrowser::on_actInsert_triggered()
{
    const int row = SymbolInsertion::selectedRow(m_lvSymbols);
    if (row >= 0)
        insertSymbol(row);
}

// The caller of create owns the new item, so it passes on with symbolCreated; a null result emits
// nothing.
void SymbolsBrowser::insertSymbol(int row)
{
    if (QGraphicsItem *item = SymbolInsertion::create(*m_symbols, row))
        Q_EMIT symbolCreated(item);
}
