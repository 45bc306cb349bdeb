/*
 * Builds the item palette: a column of checkable shelf buttons on the left and one shared list
 * view on the right. fillGroups creates every shelf and its builders during construction. The case
 * owns all builders in m_builders, while each shelf's model only keeps raw pointers to them.
 * Clicking a shelf either puts its own widget (the Clip Art symbols browser) beside the column or
 * points the shared list view at that shelf's model. Double-clicking an entry builds an item and
 * emits itemCreated, and a change of the default font redraws the Text shelf's thumbnails.
 */
#include "palette/pathitemcase.h"

#include "app/config.h"
#include "document/canvasitem.h"
#include "items/barcode/barcodesymbology.h"
#include "items/chart/chartstate.h"
#include "items/stockshapes.h"
#include "items/stocksmartshapes.h"
#include "items/stocktextstyles.h"
#include "palette/itembuilders.h"
#include "palette/pathitembuildermodel.h"
#include "palette/pathitemshelf.h"
#include "resources/widgets/symbolsbrowser.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QListView>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

QString imagePath(const char *name)
{
    // For example, imagePath("text") gives ":/PathItemCase/images/text.png" inside the Qt
    // resources.
    return QStringLiteral(":/PathItemCase/images/%1.png").arg(QLatin1String(name));
}

} // namespace

PathItemCase::PathItemCase(QWidget *parent)
    : QWidget(parent)
    , m_horizontalLayout(new QHBoxLayout(this))
    , m_verticalLayout(new QVBoxLayout)
    , m_listView(new QListView(this))
    , m_buttonGroup(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("PathItemCase"));
    setWindowTitle(tr("Form"));
    resize(191, 405);
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
    // The name "listView" is what connectSlotsByName matches to on_listView_doubleClicked, so
    // renaming the view silently disconnects double-clicks.
    m_listView->setObjectName(QStringLiteral("listView"));
    m_listView->setIconSize(QSize(64, 64));
    // In icon mode with Adjust, the entries are laid out again whenever the view's width changes;
    // uniform sizes keep that layout cheap.
    m_listView->setViewMode(QListView::IconMode);
    m_listView->setResizeMode(QListView::Adjust);
    m_listView->setUniformItemSizes(true);
    QSizePolicy listPolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    listPolicy.setVerticalStretch(1);
    m_listView->setSizePolicy(listPolicy);
    // The view is only a drag source: drops onto it are refused, and drags are offered as copies
    // so the palette entries stay put.
    m_listView->setAcceptDrops(false);
    m_listView->setDragEnabled(true);
    m_listView->setDefaultDropAction(Qt::CopyAction);
    // The button column is added before the list view, so it sits on the left.
    m_horizontalLayout->addLayout(m_verticalLayout);
    m_horizontalLayout->addWidget(m_listView);

    // fillGroups needs m_verticalLayout to exist, because addShelf adds to it. The spacer is added
    // afterwards so that it ends up below every button and pushes them to the top.
    fillGroups();
    m_verticalLayout->addItem(
        new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    connect(m_buttonGroup, &QButtonGroup::buttonClicked, this, &PathItemCase::onGroupButtonClicked);
    connect(&Config::instance(), &Config::defaultFontChanged, this,
            &PathItemCase::refreshStockTextThumbs);
    // This must come after the list view has been named. It is the only link from the view's
    // doubleClicked signal to on_listView_doubleClicked.
    QMetaObject::connectSlotsByName(this);
}

PathItemCase::~PathItemCase() = default;

PathItemShelf *PathItemCase::addShelf(const char *objectName, const QString &text,
                                      const QString &icon)
{
    // The shelf is a child of the case, so Qt deletes it with the case.
    auto shelf = new PathItemShelf(this);
    shelf->setObjectName(QLatin1String(objectName));
    shelf->setText(text);
    shelf->setIcon(QIcon(icon));
    m_verticalLayout->addWidget(shelf);
    // A QButtonGroup is exclusive by default, so only one shelf is checked at a time.
    m_buttonGroup->addButton(shelf);
    return shelf;
}

void PathItemCase::addEntry(PathItemShelf *shelf, std::unique_ptr<ItemBuilder> builder)
{
    // The model receives the raw pointer before the unique_ptr moves into m_builders. Moving a
    // unique_ptr leaves the object where it is, so the pointer stays valid for as long as the case
    // lives.
    shelf->items()->appendBuilder(builder.get());
    m_builders.push_back(std::move(builder));
}

void PathItemCase::fillGroups()
{
    // The Text shelf is kept so that refreshStockTextThumbs can reach its model later.
    m_textShelf = addShelf("btnText", tr("Text"), imagePath("text"));
    for (const StockTextStyle &style : stockTextStyles())
        addEntry(m_textShelf, std::make_unique<StockTextBuilder>(style));

    PathItemShelf *clipArt = addShelf("btnClipArt", tr("Clip Art"), imagePath("clip-art"));
    // The browser starts without a parent and hidden. The shelf owns it through setUi, and it only
    // enters the layout when its shelf is first clicked.
    auto symbols = new SymbolsBrowser;
    symbols->setObjectName(QStringLiteral("symbolsBrowser"));
    symbols->hide();
    // Symbols from the browser are forwarded signal-to-signal, so they reach itemCreated without
    // passing through any builder.
    connect(symbols, &SymbolsBrowser::symbolCreated, this, &PathItemCase::itemCreated);
    clipArt->setUi(symbols);

    PathItemShelf *lines = addShelf("btnLine", tr("Line"), imagePath("line-item"));
    for (const QString &name : StockSmartShapes::names())
        addEntry(lines, std::make_unique<LineBuilder>(name));

    PathItemShelf *shapes = addShelf("btnShape", tr("Shape"), imagePath("shape"));
    for (const QString &name : StockShapes::names())
        addEntry(shapes, std::make_unique<ShapeBuilder>(name));

    PathItemShelf *image = addShelf("btnImage", tr("Image"), imagePath("image-drawer"));
    auto picture = std::make_unique<PictureBuilder>(this);
    picture->setToolTip(tr("Image"));
    picture->setIcon(QIcon(imagePath("image")));
    addEntry(image, std::move(picture));

    PathItemShelf *barcodes = addShelf("btnBarcode", tr("Barcode"), imagePath("barcode"));
    for (const BarcodeSymbology &symbology : BarcodeSymbology::all()) {
        auto builder = std::make_unique<BarcodeBuilder>(symbology.number, this);
        builder->setToolTip(symbology.name);
        addEntry(barcodes, std::move(builder));
    }

    PathItemShelf *charts = addShelf("btnChart", tr("Chart"), imagePath("chart-item"));
    // QT_TR_NOOP only marks the names for translation; tr(name) below translates them at use, in
    // this class's context.
    const std::pair<int, const char *> chartTypes[] = {{ChartState::Line, QT_TR_NOOP("Line")},
                                                       {ChartState::Bar, QT_TR_NOOP("Bar")},
                                                       {ChartState::Column, QT_TR_NOOP("Column")},
                                                       {ChartState::Pie, QT_TR_NOOP("Pie")}};
    for (const auto &[type, name] : chartTypes) {
        auto builder = std::make_unique<ChartBuilder>(type, this);
        builder->setToolTip(tr(name));
        builder->setLabel(tr(name));
        addEntry(charts, std::move(builder));
    }

    PathItemShelf *calendars = addShelf("btnCalendar", tr("Calendar"), imagePath("calendar"));
    const std::pair<int, const char *> calendarTypes[]
        = {{0, QT_TR_NOOP("Year")}, {1, QT_TR_NOOP("Month")}, {2, QT_TR_NOOP("Week")}};
    for (const auto &[type, name] : calendarTypes) {
        auto builder = std::make_unique<CalendarBuilder>(type, this);
        builder->setToolTip(tr(name));
        builder->setLabel(tr(name));
        addEntry(calendars, std::move(builder));
    }
}

PathItemShelf *PathItemCase::shelf(const QString &objectName) const
{
    // Returns null when no child shelf has that object name; the names are the ones given in
    // fillGroups, such as "btnText".
    return findChild<PathItemShelf *>(objectName);
}

void PathItemCase::onGroupButtonClicked(QAbstractButton *button)
{
    // Buttons that are not shelves are ignored, and the current shelf stays as it is.
    auto next = qobject_cast<PathItemShelf *>(button);
    if (!next)
        return;
    // Only the previous shelf's own widget is hidden here; the list view is handled by the branch
    // for the next shelf.
    if (m_currentShelf && m_currentShelf->ui())
        m_currentShelf->ui()->hide();
    if (QWidget *ui = next->ui()) {
        // E.g. going from Text to Clip Art hides the list view and adds the browser to the row
        // with stretch 1. Going back shows the list view again with the Text model.
        m_listView->hide();
        m_horizontalLayout->addWidget(ui, 1);
        ui->show();
    } else if (next->items()) {
        m_listView->show();
        // The previous model is only detached from the view, not deleted; it still belongs to its
        // shelf.
        m_listView->setModel(next->items());
    }
    m_currentShelf = next;
}

void PathItemCase::on_listView_doubleClicked(const QModelIndex &index)
{
    // Before any shelf has been clicked the view has no model, so the cast yields null and the
    // double-click does nothing.
    auto model = qobject_cast<PathItemBuilderModel *>(m_listView->model());
    ItemBuilder *builder = model ? model->builder(index.row()) : nullptr;
    if (!builder)
        return;
    // A builder may return no item, in which case nothing is emitted; only the graphics item is
    // handed on.
    if (CanvasItem *item = builder->build())
        Q_EMIT itemCreated(item->graphicsItem());
}

void PathItemCase::refreshStockTextThumbs()
{
    // Only the Text shelf's thumbnails are redrawn. The viewport is repainted afterwards because
    // refreshIcon emits no change signal.
    PathItemBuilderModel *model = m_textShelf->items();
    for (int row = 0; row < model->rowCount(); ++row)
        model->refreshIcon(row);
    m_listView->viewport()->update();
}
