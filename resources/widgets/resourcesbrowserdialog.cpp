/*
 * A dialog with categories or tags on the left, resources as icons in the middle and the selected
 * resource's properties on the right. It owns the repository handle and shares it with three
 * models. setRepository opens the handle named by the settings, passes it to every model, then
 * closes the old one, and the destructor hands the models a null handle before closing. Activating
 * a category or tag starts a browse in the resource model. Activating a resource, or using the
 * insert action, turns its row into a symbol through SymbolInsertion and emits itemCreated. A
 * status label reports a handle that failed to open, or a running query.
 */
#include "resourcesbrowserdialog.h"

#include "app/config.h"
#include "platform/dialogs.h"
#include "resources/categoryitemmodel.h"
#include "resources/repositoryconnection.h"
#include "resources/searchableresourcemodel.h"
#include "resources/tagitemmodel.h"
#include "resources/widgets/resourcepropertypanel.h"
#include "resources/widgets/resourcesmodelformdelegate.h"
#include "resources/widgets/symbolinsertion.h"

#include <artbank.h>

#include <QAction>
#include <QComboBox>
#include <QDataWidgetMapper>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>

ResourcesBrowserDialog::ResourcesBrowserDialog(QWidget *parent)
    : QDialog(parent)
    , m_categories(new CategoryItemModel(this))
    , m_tags(new TagItemModel(this))
    , m_resources(new SearchableResourceModel(this))
    , m_mapper(new QDataWidgetMapper(this))
{
    setWindowTitle(tr("Resources Browser"));
    m_resources->setTextVisible(true);
    buildForm();
    // This must run after buildForm, because it binds the on_<objectName>_<signal> slots to the
    // children by the object names buildForm sets.
    QMetaObject::connectSlotsByName(this);
    connect(&Config::instance(), &Config::resourceDBChanged, this,
            &ResourcesBrowserDialog::setRepository);
    // Opening once here gives the models a handle before the dialog is first shown; later changes
    // arrive through resourceDBChanged.
    setRepository();
}

ResourcesBrowserDialog::~ResourcesBrowserDialog()
{
    // The models let go of the handle before it is closed.
    m_categories->loadCategories(nullptr);
    m_tags->setRepository(nullptr);
    m_resources->setRepository(nullptr);
    pdrClose(m_repository);
}

void ResourcesBrowserDialog::buildForm()
{
    m_actInsert = new QAction(tr("Insert to canvas"), this);
    m_actInsert->setObjectName(QStringLiteral("actInsert"));
    m_actInsert->setToolTip(tr("Insert to canvas"));

    m_cmbBrowseType = new QComboBox(this);
    m_cmbBrowseType->setObjectName(QStringLiteral("cmbBrowseType"));
    // The order matters: index 1 is Tags, which on_cmbBrowseType_currentIndexChanged maps to the
    // tag list page.
    m_cmbBrowseType->addItems({tr("Categories"), tr("Tags")});

    m_tvCategories = new QTreeView(this);
    m_tvCategories->setObjectName(QStringLiteral("tvCategories"));
    m_tvCategories->setModel(m_categories);
    m_tvCategories->header()->hide();
    m_lvTags = new QListView(this);
    m_lvTags->setObjectName(QStringLiteral("lvTags"));
    m_lvTags->setModel(m_tags);
    m_lvTags->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_swBrowseViews = new QStackedWidget(this);
    m_swBrowseViews->setObjectName(QStringLiteral("swBrowseViews"));
    // The page order follows the combo box: the category tree is page 0 and the tag list is page
    // 1.
    m_swBrowseViews->addWidget(m_tvCategories);
    m_swBrowseViews->addWidget(m_lvTags);

    auto *browsePanel = new QWidget(this);
    auto *browseLayout = new QVBoxLayout(browsePanel);
    browseLayout->setContentsMargins(0, 0, 0, 0);
    browseLayout->addWidget(m_cmbBrowseType);
    browseLayout->addWidget(m_swBrowseViews, 1);
    browseLayout->addWidget(new QLabel(tr("Double-click to browse..."), browsePanel));

    m_lvResources = new QListView(this);
    m_lvResources->setObjectName(QStringLiteral("lvResources"));
    m_lvResources->setViewMode(QListView::IconMode);
    m_lvResources->setResizeMode(QListView::Adjust);
    m_lvResources->setMovement(QListView::Static);
    m_lvResources->setIconSize(QSize(64, 64));
    m_lvResources->setGridSize(QSize(96, 96));
    m_lvResources->setWordWrap(true);
    m_lvResources->setUniformItemSizes(true);
    m_lvResources->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lvResources->setDragEnabled(true);
    m_lvResources->setAcceptDrops(false);
    m_lvResources->setDragDropMode(QAbstractItemView::DragOnly);
    m_lvResources->setContextMenuPolicy(Qt::CustomContextMenu);
    m_lvResources->setModel(m_resources);
    m_lvResources->addAction(m_actInsert);

    m_properties = new ResourcePropertyPanel(this);
    auto *propertyScroll = new QScrollArea(this);
    propertyScroll->setWidgetResizable(true);
    propertyScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    propertyScroll->setMinimumWidth(220);
    propertyScroll->setWidget(m_properties);

    m_mapper->setModel(m_resources);
    // The delegate only fills the labels and writes nothing back, so the mapper never changes the
    // model.
    m_mapper->setItemDelegate(new ResourcesModelFormDelegate(m_mapper));
    m_mapper->addMapping(m_properties->nameLabel(), ResourceModel::NameColumn);
    m_mapper->addMapping(m_properties->descriptionLabel(), ResourceModel::DescriptionColumn);
    m_mapper->addMapping(m_properties->sizeLabel(), ResourceModel::SizeColumn);
    m_mapper->addMapping(m_properties->categoriesLabel(), ResourceModel::CategoriesColumn);
    m_mapper->addMapping(m_properties->tagsLabel(), ResourceModel::TagsColumn);
    // Following the current row keeps the property sheet on whichever resource the mouse or
    // keyboard moved to.
    connect(m_lvResources->selectionModel(), &QItemSelectionModel::currentRowChanged, m_mapper,
            &QDataWidgetMapper::setCurrentModelIndex);
    // After a new query or repository the sheet must not go on showing a resource that is gone.
    connect(m_resources, &QAbstractItemModel::modelReset, m_properties,
            &ResourcePropertyPanel::clear);
    // updateStatus takes no argument: the signal's flag is dropped, and the slot reads isLoading
    // itself.
    connect(m_resources, &SearchableResourceModel::loadingChanged, this,
            &ResourcesBrowserDialog::updateStatus);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(browsePanel);
    splitter->addWidget(m_lvResources);
    splitter->addWidget(propertyScroll);
    splitter->setStretchFactor(1, 1);
    // These are starting widths. Index 1, the resource list, is the only pane given a stretch
    // factor.
    splitter->setSizes({200, 320, 240});

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    auto *buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(buttonBox);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(bottom);
    resize(760, 480);
}

void ResourcesBrowserDialog::setRepository(const QString &)
{
    pdrRepository *previous = m_repository;
    // A null handle is passed on to the models as well, and updateStatus then reports the failure.
    m_repository = RepositoryConnection::openVerified(Config::instance().resourceDB());
    // Every model takes the new handle (or none) before the previous one is closed.
    m_categories->loadCategories(m_repository);
    m_tags->setRepository(m_repository);
    m_resources->setRepository(m_repository);
    pdrClose(previous);
    updateStatus();
}

void ResourcesBrowserDialog::updateStatus()
{
    // A missing handle takes precedence over a running query when choosing the text.
    if (!m_repository)
        m_status->setText(tr("Repository could not be opened"));
    else if (m_resources->isLoading())
        m_status->setText(tr("Searching..."));
    else
        m_status->clear();
}

void ResourcesBrowserDialog::on_cmbBrowseType_currentIndexChanged(int index)
{
    // Any index other than 1, including -1 when the combo box is emptied, shows the category tree.
    m_swBrowseViews->setCurrentIndex(index == 1 ? 1 : 0);
}

void ResourcesBrowserDialog::on_tvCategories_activated(const QModelIndex &index)
{
    // Both browse lists give the id in the user role; TagItemModel returns Tag::id there.
    if (index.isValid())
        m_resources->browseCategory(index.data(Qt::UserRole).toInt());
}

void ResourcesBrowserDialog::on_lvTags_activated(const QModelIndex &index)
{
    if (index.isValid())
        m_resources->browseTag(index.data(Qt::UserRole).toInt());
}

// Activating a resource inserts it directly, through the same path as the menu action.
void ResourcesBrowserDialog::on_lvResources_activated(const QModelIndex &index)
{
    if (index.isValid())
        insertResource(index.row());
}

void ResourcesBrowserDialog::on_actInsert_triggered()
{
    const int row = SymbolInsertion::selectedRow(m_lvResources);
    if (row >= 0)
        insertResource(row);
}

void ResourcesBrowserDialog::on_lvResources_customContextMenuRequested(const QPoint &position)
{
    // The enabled state is refreshed each time the menu opens, so the action is off when nothing
    // is selected.
    m_actInsert->setEnabled(SymbolInsertion::selectedRow(m_lvResources) >= 0);
    QMenu menu(this);
    menu.addAction(m_actInsert);
    Dialogs::execMenu(&menu, m_lvResources->viewport()->mapToGlobal(position));
}

// The caller of create owns the new item, so it passes on with itemCreated; a null result emits
// nothing.
void ResourcesBrowserDialog::insertResource(int row)
{
    if (QGraphicsItem *item = SymbolInsertion::create(*m_resources, row))
        Q_EMIT itemCreated(item);
}
