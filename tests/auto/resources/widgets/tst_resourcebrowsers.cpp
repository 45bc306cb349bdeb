/*
 * Qt Test cases drive ResourcesBrowserDialog and SymbolsBrowser against a small repository that
 * BrowserFixture writes and then names in Config, so every test builds its fixture before the
 * widget it checks. Tests look up the widgets' children by object name and emit the views'
 * activated and context-menu signals directly instead of clicking. They use waitForRows to let the
 * asynchronous resource lists settle before comparing tooltips, labels, created items or status
 * texts. Where a popup would appear, a DialogScript records the request and supplies any queued
 * menu choice, and the tests take each emitted item and delete it.
 */
#include "tests/support/fixturerepository.h"

#include "app/config.h"
#include "items/symbolitem.h"
#include "platform/dialogscript.h"
#include "resources/widgets/resourcesbrowserdialog.h"
#include "resources/widgets/symbolsbrowser.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <memory>
#include <vector>

namespace {

// Looks only at the direct children of parent, in column 0, comparing the display text, so nested
// categories such as Circles need their parent index; the first match wins and no match gives an
// invalid index.
QModelIndex rowNamed(const QAbstractItemModel *model, const QString &name,
                     const QModelIndex &parent = {})
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data().toString() == name)
            return index;
    }
    return {};
}

// Collects the tooltip of every top-level row and sorts them, so the comparison does not depend on
// the order in which rows arrive; the tests expect names with markup in escaped form, such as
// &lt;b&gt;, in this role.
QStringList toolTips(const QAbstractItemModel *model)
{
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names.append(model->index(row, 0).data(Qt::ToolTipRole).toString());
    names.sort();
    return names;
}

// Waits until a resource list has loaded `rows` rows and nothing more is on its way.
bool waitForRows(const QAbstractItemModel *model, int rows)
{
    // All three conditions must hold together, since a row count alone could match while a later
    // batch is still loading or fetchable; "loading" is read as a dynamic property of the model,
    // and after 10000 ms the wait returns false so the calling QVERIFY fails.
    return QTest::qWaitFor(
        [model, rows] {
            return model->rowCount() == rows && !model->property("loading").toBool()
                   && !model->canFetchMore({});
        },
        10000);
}

// A missing child aborts the whole run through qFatal, so a renamed widget is reported by its name
// instead of leading to a null pointer.
template<typename T>
T *child(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

// The two drawings an insertion must refuse.
const QByteArray BrokenSvg = "<svg xmlns='http://www.w3.org/2000/svg'><rect";
// This drawing parses but declares zero width, while BrokenSvg ends inside an unclosed element.
const QByteArray ZeroSizeSvg = "<svg xmlns='http://www.w3.org/2000/svg' width='0' height='10' "
                               "viewBox='0 0 0 10'/>";

// Shapes (Circles, Arrows), Signs; a tag shared by some resources; hostile and broken entries.
struct BrowserFixture
{
    // Builds Shapes with Circles and Arrows under it, the top-level Signs, the tags red and blue
    // (blue is never attached) and six resources; Signs ends up with four of them and red with
    // three, the row counts the tests wait for. The path goes to Config only after every entry is
    // written.
    BrowserFixture()
    {
        shapes = repository.category("Shapes");
        circles = repository.category("Circles", shapes);
        arrows = repository.category("Arrows", shapes);
        signs = repository.category("Signs");
        red = repository.tag("red");
        repository.tag("blue");
        add("Red circle", "A round thing", {circles}, {red});
        add("<b>Bold</b> arrow", "Points <i>right</i>", {arrows}, {red});
        add("Stop sign", "Octagon", {signs}, {});
        add("Red sign", "", {signs}, {red});
        add("Broken", "", {signs}, {}, BrokenSvg);
        add("Flat", "", {signs}, {}, ZeroSizeSvg);
        Config::instance().setResourceDB(repository.path());
    }

    // With no drawing given, the entry keeps its default svg, which is the drawing
    // insertionByEveryRoute expects in created symbols.
    void add(const QByteArray &name, const QByteArray &description,
             const QList<int32_t> &categories, const QList<int32_t> &tags,
             const QByteArray &svg = QByteArray())
    {
        FixtureRepository::Resource entry;
        entry.name = name;
        entry.description = description;
        entry.categoryIds = categories;
        entry.tagIds = tags;
        if (!svg.isEmpty())
            entry.svg = svg;
        repository.resource(entry);
    }

    FixtureRepository repository;
    int32_t shapes = 0;
    int32_t circles = 0;
    int32_t arrows = 0;
    int32_t signs = 0;
    int32_t red = 0;
};

} // namespace

class tst_ResourceBrowsers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dialogBrowsesCategoriesAndTags();
    void dialogShowsPropertiesAsPlainText();
    void dialogFollowsRepositorySetting();
    void dialogContextMenuOnEmptyArea();
    void insertionByEveryRoute();
    void insertionRefusesUnusableDrawings_data();
    void insertionRefusesUnusableDrawings();
    void symbolsBrowserSearchesTickedCategories();
    void symbolsBrowserWithFiltersHidden();
};

void tst_ResourceBrowsers::dialogBrowsesCategoriesAndTags()
{
    BrowserFixture fixture;
    ResourcesBrowserDialog dialog;
    QCOMPARE(dialog.windowTitle(), QString("Resources Browser"));
    QVERIFY(dialog.hasRepository());
    auto *categories = child<QTreeView>(&dialog, "tvCategories");
    auto *tags = child<QListView>(&dialog, "lvTags");
    auto *resources = child<QListView>(&dialog, "lvResources");
    // The resource list starts drags but accepts no drops.
    QVERIFY(!resources->acceptDrops());
    QVERIFY(resources->dragEnabled());

    const QModelIndex shapes = rowNamed(categories->model(), "Shapes");
    QVERIFY(shapes.isValid());
    // Activating a category starts loading its resources; Circles is found under the Shapes index
    // because rowNamed searches one level only.
    Q_EMIT categories->activated(rowNamed(categories->model(), "Circles", shapes));
    QVERIFY(waitForRows(resources->model(), 1));
    QCOMPARE(toolTips(resources->model()), QStringList{"Red circle"});

    auto *browseType = child<QComboBox>(&dialog, "cmbBrowseType");
    // Index 1 of the browse-type combo switches the stacked widget to the tag list.
    QCOMPARE(browseType->itemText(1), QString("Tags"));
    browseType->setCurrentIndex(1);
    QCOMPARE(child<QStackedWidget>(&dialog, "swBrowseViews")->currentWidget(), tags);
    // The tag list loads on demand, so fetchMore starts it and QTRY_VERIFY polls until the red tag
    // appears.
    tags->model()->fetchMore({});
    QTRY_VERIFY(rowNamed(tags->model(), "red").isValid());
    Q_EMIT tags->activated(rowNamed(tags->model(), "red"));
    // The red tag is attached to Red circle, the arrow and Red sign.
    QVERIFY(waitForRows(resources->model(), 3));
    QCOMPARE(toolTips(resources->model()),
             (QStringList{"&lt;b&gt;Bold&lt;/b&gt; arrow", "Red circle", "Red sign"}));
}

void tst_ResourceBrowsers::dialogShowsPropertiesAsPlainText()
{
    BrowserFixture fixture;
    ResourcesBrowserDialog dialog;
    auto *categories = child<QTreeView>(&dialog, "tvCategories");
    auto *resources = child<QListView>(&dialog, "lvResources");
    Q_EMIT categories->activated(
        rowNamed(categories->model(), "Arrows", rowNamed(categories->model(), "Shapes")));
    QVERIFY(waitForRows(resources->model(), 1));
    // Making a row current fills the property labels.
    resources->setCurrentIndex(resources->model()->index(0, 0));

    auto *name = child<QLabel>(&dialog, "lblName");
    // The label holds the raw name but uses plain-text format, so the markup shows literally
    // instead of as bold.
    QCOMPARE(name->text(), QString("<b>Bold</b> arrow"));
    QCOMPARE(name->textFormat(), Qt::PlainText);
    QCOMPARE(child<QLabel>(&dialog, "lblDescription")->text(), QString("Points <i>right</i>"));
    QCOMPARE(child<QLabel>(&dialog, "lblSize")->text(), QString("10 x 20"));
    QCOMPARE(child<QLabel>(&dialog, "lblCategories")->text(), QString("Arrows"));
    QCOMPARE(child<QLabel>(&dialog, "lblTags")->text(), QString("red"));

    // A new query empties the sheet instead of showing a resource that is no longer listed.
    Q_EMIT categories->activated(rowNamed(categories->model(), "Signs"));
    // Checked right after the emit, without waiting, so the labels are cleared at once rather than
    // when new rows arrive.
    QVERIFY(name->text().isEmpty());
    QVERIFY(child<QLabel>(&dialog, "lblTags")->text().isEmpty());
}

void tst_ResourceBrowsers::dialogFollowsRepositorySetting()
{
    BrowserFixture fixture;
    // A second repository with one category, one tag and no resources, to switch to while the
    // dialog is open.
    FixtureRepository other;
    other.category("Only");
    other.tag("lonely");
    ResourcesBrowserDialog dialog;
    auto *categories = child<QTreeView>(&dialog, "tvCategories");
    auto *tags = child<QListView>(&dialog, "lvTags");
    auto *resources = child<QListView>(&dialog, "lvResources");
    Q_EMIT categories->activated(rowNamed(categories->model(), "Signs"));
    QVERIFY(waitForRows(resources->model(), 4));

    // Changing the setting alone reloads the open dialog: the single new category is there at once
    // and the old resource rows are gone.
    Config::instance().setResourceDB(other.path());
    QVERIFY(dialog.hasRepository());
    QCOMPARE(categories->model()->rowCount(), 1);
    QCOMPARE(resources->model()->rowCount(), 0);
    // Tags are fetched on demand again after the switch.
    tags->model()->fetchMore({});
    QTRY_COMPARE(tags->model()->rowCount(), 1);

    // A file that is no repository leaves every list empty, with nothing left to fetch.
    Config::instance().setResourceDB(other.folder() + "/missing.db");
    QVERIFY(!dialog.hasRepository());
    QCOMPARE(categories->model()->rowCount(), 0);
    // No fetch remains pending, so the tag view does not keep asking a repository that failed to
    // open for rows.
    QVERIFY(!tags->model()->canFetchMore({}));
    QCOMPARE(child<QLabel>(&dialog, "lblStatus")->text(),
             QString("Repository could not be opened"));
}

void tst_ResourceBrowsers::dialogContextMenuOnEmptyArea()
{
    BrowserFixture fixture;
    ResourcesBrowserDialog dialog;
    // No category has been activated, so the list is empty and the point (5, 5) hits no row.
    auto *resources = child<QListView>(&dialog, "lvResources");
    auto *insert = child<QAction>(&dialog, "actInsert");
    QCOMPARE(insert->text(), QString("Insert to canvas"));
    QSignalSpy created(&dialog, &ResourcesBrowserDialog::itemCreated);
    // Queues actInsert as the answer to the next menu, so the test can see whether choosing the
    // disabled command still creates an item.
    DialogScript script;
    script.queueMenuEntry(QStringLiteral("actInsert"));
    Q_EMIT resources->customContextMenuRequested(QPoint(5, 5));
    QCOMPARE(script.requests().size(), 1);
    QCOMPARE(script.requests().constFirst().text, QStringLiteral("actInsert"));
    // With nothing under the pointer the command is disabled and choosing it creates no item.
    QVERIFY(!insert->isEnabled());
    QCOMPARE(created.count(), 0);
}

// Unlike rowNamed this matches the tooltip, so a name with markup must be given in its escaped
// form.
static QModelIndex resourceNamed(QListView *list, const QString &name)
{
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        if (index.data(Qt::ToolTipRole).toString() == name)
            return index;
    }
    return {};
}

void tst_ResourceBrowsers::insertionByEveryRoute()
{
    BrowserFixture fixture;
    // The default drawing of a resource entry, which the Signs entries without their own drawing
    // carry.
    const QByteArray drawing = FixtureRepository::Resource().svg;
    ResourcesBrowserDialog dialog;
    // Each emitted item goes into a unique_ptr, so the test deletes it when the vector goes out of
    // scope.
    std::vector<std::unique_ptr<QGraphicsItem>> created;
    connect(&dialog, &ResourcesBrowserDialog::itemCreated, this,
            [&created](QGraphicsItem *item) { created.emplace_back(item); });
    auto *categories = child<QTreeView>(&dialog, "tvCategories");
    auto *resources = child<QListView>(&dialog, "lvResources");
    Q_EMIT categories->activated(rowNamed(categories->model(), "Signs"));
    QVERIFY(waitForRows(resources->model(), 4));
    const QModelIndex stop = resourceNamed(resources, "Stop sign");

    // Activation (double-click or Return) and the context menu's command.
    Q_EMIT resources->activated(stop);
    // Two routes, one item each: activation inserts directly, while the action inserts the current
    // index, which is why the current index is set before triggering it.
    resources->setCurrentIndex(stop);
    child<QAction>(&dialog, "actInsert")->trigger();
    QCOMPARE(created.size(), size_t(2));
    for (const std::unique_ptr<QGraphicsItem> &item : created) {
        auto *symbol = dynamic_cast<SymbolItem *>(item.get());
        QVERIFY(symbol);
        // Each created symbol carries the resource's drawing unchanged and is not locked.
        QCOMPARE(symbol->svgData(), drawing);
        QVERIFY(!symbol->isLocked());
    }

    // The symbols browser inserts the symbol it activates.
    SymbolsBrowser browser;
    std::vector<std::unique_ptr<QGraphicsItem>> symbols;
    connect(&browser, &SymbolsBrowser::symbolCreated, this,
            [&symbols](QGraphicsItem *item) { symbols.emplace_back(item); });
    auto *search = child<QLineEdit>(&browser, "txtSearch");
    // Lower-case text still finds Stop sign; search() is called directly here rather than through
    // the Return key.
    search->setText("stop");
    browser.search();
    auto *list = child<QListView>(&browser, "lvSymbols");
    QVERIFY(waitForRows(list->model(), 1));
    Q_EMIT list->activated(list->model()->index(0, 0));
    // Its context menu offers the symbol under the pointer.
    {
        DialogScript script;
        script.queueMenuEntry(QStringLiteral("actInsert"));
        // The pointer is placed at the centre of the first row's rectangle so the menu acts on
        // that symbol; the surrounding block limits the script to this one menu.
        Q_EMIT list->customContextMenuRequested(
            list->visualRect(list->model()->index(0, 0)).center());
        QCOMPARE(script.requests().size(), 1);
    }
    // One symbol from activation and one from the menu command.
    QCOMPARE(symbols.size(), size_t(2));
    for (const std::unique_ptr<QGraphicsItem> &item : symbols)
        QVERIFY(dynamic_cast<SymbolItem *>(item.get()));

    // Dragging carries a copy of the drawing.
    std::unique_ptr<QMimeData> data(list->model()->mimeData({list->model()->index(0, 0)}));
    // mimeData returns a new object that the caller owns, held above by the unique_ptr; it must
    // carry the resource-list format.
    QVERIFY(data && data->hasFormat("application/tz-resourceitemlist"));
}

void tst_ResourceBrowsers::insertionRefusesUnusableDrawings_data()
{
    QTest::addColumn<QString>("name");
    // Each row names one of the two fixture entries holding BrokenSvg or ZeroSizeSvg.
    QTest::newRow("does not load") << "Broken";
    QTest::newRow("zero size") << "Flat";
}

void tst_ResourceBrowsers::insertionRefusesUnusableDrawings()
{
    QFETCH(QString, name);
    BrowserFixture fixture;
    // Created before the dialog, so it records the critical message box that the refused insertion
    // raises.
    DialogScript script;
    ResourcesBrowserDialog dialog;
    int created = 0;
    // Any item that is still emitted is counted and deleted, so the failure is reported without
    // leaking it.
    connect(&dialog, &ResourcesBrowserDialog::itemCreated, this, [&created](QGraphicsItem *item) {
        ++created;
        delete item;
    });
    auto *categories = child<QTreeView>(&dialog, "tvCategories");
    auto *resources = child<QListView>(&dialog, "lvResources");
    Q_EMIT categories->activated(rowNamed(categories->model(), "Signs"));
    QVERIFY(waitForRows(resources->model(), 4));
    QModelIndex target;
    // Keeps the last matching row; the fixture's names are unique, so there is at most one.
    for (int row = 0; row < resources->model()->rowCount(); ++row) {
        if (resources->model()->index(row, 0).data(Qt::ToolTipRole).toString() == name)
            target = resources->model()->index(row, 0);
    }
    QVERIFY(target.isValid());
    Q_EMIT resources->activated(target);
    QCOMPARE(created, 0);
    QCOMPARE(script.requests().size(), 1);
    // Both kinds of unusable drawing raise the same critical message with the same title and text.
    QCOMPARE(script.requests().at(0).kind, Dialogs::Kind::Critical);
    QCOMPARE(script.requests().at(0).title, QString("SVG File Load"));
    QCOMPARE(script.requests().at(0).text, QString("Could not load image data"));
}

void tst_ResourceBrowsers::symbolsBrowserSearchesTickedCategories()
{
    BrowserFixture fixture;
    SymbolsBrowser browser;
    QVERIFY(browser.hasRepository());
    // Filters start enabled, with the filter button checked to match.
    QVERIFY(browser.filtersEnabled());
    QVERIFY(child<QToolButton>(&browser, "btnFilter")->isChecked());
    auto *categories = child<QTreeView>(&browser, "tvCategories");
    auto *symbols = child<QListView>(&browser, "lvSymbols");
    auto *search = child<QLineEdit>(&browser, "txtSearch");
    QCOMPARE(search->placeholderText(), QString("Search..."));

    // Unchecking Signs through the model's check state takes its resources out of the search.
    QVERIFY(categories->model()->setData(rowNamed(categories->model(), "Signs"), Qt::Unchecked,
                                         Qt::CheckStateRole));
    // Return in the search field runs the search. The arrow has no "red" in its name or
    // description, so it is found through its red tag, while Red sign is left out with Signs.
    search->setText("red");
    QTest::keyClick(search, Qt::Key_Return);
    QVERIFY(waitForRows(symbols->model(), 2));
    QCOMPARE(toolTips(symbols->model()),
             (QStringList{"&lt;b&gt;Bold&lt;/b&gt; arrow", "Red circle"}));

    // The search button runs the same search.
    QVERIFY(categories->model()->setData(categories->model()->index(0, 0), Qt::Checked,
                                         Qt::CheckStateRole));
    // Row 0 of the tree is checked again and the search button runs the same text, which now
    // returns three rows.
    child<QToolButton>(&browser, "btnSearch")->click();
    QVERIFY(waitForRows(symbols->model(), 3));

    // A search that finds nothing says so.
    search->setText("zebra");
    QTest::keyClick(search, Qt::Key_Return);
    // The list must reach zero rows with loading finished before the status label is checked.
    QVERIFY(waitForRows(symbols->model(), 0));
    auto *status = child<QLabel>(&browser, "lblStatus");
    QCOMPARE(status->text(), QString("No clip art found."));
    QVERIFY(status->isVisibleTo(&browser));
    // Searching again with an empty field hides the status label at once, without waiting for
    // rows.
    search->clear();
    QTest::keyClick(search, Qt::Key_Return);
    QVERIFY(!status->isVisibleTo(&browser));
}

void tst_ResourceBrowsers::symbolsBrowserWithFiltersHidden()
{
    BrowserFixture fixture;
    SymbolsBrowser browser;
    // The browser is shown so that isVisible on the filter group reflects the toggle; on a window
    // never shown it would be false anyway.
    browser.show();
    auto *categories = child<QTreeView>(&browser, "tvCategories");
    auto *symbols = child<QListView>(&browser, "lvSymbols");
    QVERIFY(categories->model()->setData(rowNamed(categories->model(), "Signs"), Qt::Unchecked,
                                         Qt::CheckStateRole));
    // Clicking the filter button turns filtering off and hides the filter group.
    child<QToolButton>(&browser, "btnFilter")->click();
    QVERIFY(!browser.filtersEnabled());
    QVERIFY(!child<QGroupBox>(&browser, "gbFilters")->isVisible());

    // Hidden filters exclude nothing the user cannot see.
    child<QLineEdit>(&browser, "txtSearch")->setText("red");
    browser.search();
    // Three rows means Red sign is found although Signs stays unchecked, so hidden filters no
    // longer restrict the search.
    QVERIFY(waitForRows(symbols->model(), 3));
}

// QTEST_MAIN creates the application object the widgets need before running the slots.
QTEST_MAIN(tst_ResourceBrowsers)
#include "tst_resourcebrowsers.moc"
