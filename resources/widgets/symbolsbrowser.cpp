#include "symbolsbrowser.h"

#include "app/config.h"
#include "resources/checkablecategoryitemmodel.h"
#include "resources/repositoryconnection.h"
#include "resources/searchableresourcemodel.h"
#include "resources/widgets/symbolinsertion.h"

#include <artbank.h>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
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
    QMetaObject::connectSlotsByName(this);
    connect(m_txtSearch, &QLineEdit::returnPressed, this, &SymbolsBrowser::search);
    connect(m_btnSearch, &QToolButton::clicked, this, &SymbolsBrowser::search);
    connect(m_btnFilter, &QToolButton::toggled, this, &SymbolsBrowser::setFiltersEnabled);
    connect(m_symbols, &SearchableResourceModel::loadingChanged, this, [this](bool loading) {
        m_status->setText(loading ? tr("Searching...") : QString());
        m_status->setVisible(loading);
    });
    connect(&Config::instance(), &Config::resourceDBChanged, this, &SymbolsBrowser::setRepository);
    setRepository();
}

SymbolsBrowser::~SymbolsBrowser()
{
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

    m_splitFilterSymbols = new QSplitter(Qt::Vertical, this);
    m_splitFilterSymbols->setObjectName(QStringLiteral("splitFilterSymbols"));
    m_splitFilterSymbols->addWidget(m_gbFilters);
    m_splitFilterSymbols->addWidget(m_lvSymbols);
    m_splitFilterSymbols->setStretchFactor(1, 1);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(searchRow);
    layout->addWidget(m_splitFilterSymbols, 1);
    layout->addWidget(m_status);
}

void SymbolsBrowser::setRepository(const QString &)
{
    pdrRepository *previous = m_repository;
    m_repository = RepositoryConnection::openVerified(Config::instance().resourceDB());
    m_categories->loadCategories(m_repository);
    m_symbols->setRepository(m_repository);
    pdrClose(previous);
    m_txtSearch->setEnabled(m_repository);
    m_btnSearch->setEnabled(m_repository);
    m_txtSearch->setPlaceholderText(m_repository ? tr("Search...")
                                                 : tr("Repository could not be opened"));
}

void SymbolsBrowser::search()
{
    const QList<Category> excluded
        = m_filtersEnabled ? m_categories->uncheckedCategories() : QList<Category>();
    m_symbols->search(m_txtSearch->text(), excluded);
}

void SymbolsBrowser::setFiltersEnabled(bool enabled)
{
    m_filtersEnabled = enabled;
    m_gbFilters->setVisible(enabled);
    if (m_btnFilter->isChecked() != enabled)
        m_btnFilter->setChecked(enabled);
}

void SymbolsBrowser::on_lvSymbols_activated(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    if (QGraphicsItem *item = SymbolInsertion::create(*m_symbols, index.row()))
        Q_EMIT symbolCreated(item);
}
